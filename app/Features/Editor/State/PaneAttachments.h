#pragma once

#include "Storage/AttachmentStorage.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <exception>

namespace mossleaf {

struct OpenAttachmentPayload;
struct SaveAttachmentPayload;

// The attachments the editor page of a pane stores and opens: written off the GUI thread and
// never executable, opened only where that is safe.
class PaneAttachments : public QObject
{
    Q_OBJECT

public:
    explicit PaneAttachments(AttachmentStorage storage, QObject *parent = nullptr);

    void save(const SaveAttachmentPayload &attachment);
    void open(const OpenAttachmentPayload &attachment);

Q_SIGNALS:
    // A PDF attachment for the pane's preview sheet, by absolute path.
    void pdfPreviewRequested(const QString &path);
    // A file for the desktop to open.
    void openRequested(const QUrl &url);
    void failed(const QString &message, std::exception_ptr error);

private:
    const AttachmentStorage m_storage;
};

} // namespace mossleaf
