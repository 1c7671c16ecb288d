#pragma once

#include "Features/Export/ExportSavePrompt.h"

#include <QPointer>

class QWidget;

namespace mossleaf {

// The save question as a window-modal file dialog over the given window: the name with its
// extension, a filter of the one content type, a confirmation before replacing a file.
class ExportSaveDialog : public ExportSavePrompt
{
public:
    explicit ExportSaveDialog(QWidget *window);

    void ask(const QString &suggestedName, const QString &contentType, Answer answer) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace mossleaf
