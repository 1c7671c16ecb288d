#pragma once

#include "Features/Export/ExportFollowUps.h"

#include <QObject>

namespace mossleaf {

// The follow-ups of the Linux desktop: the file manager's FileManager1 service shows the file
// (else the folder opens), the default application opens it, and xdg-email attaches it to a
// new message. Nothing is reported; a missing service or program does nothing more.
class ExportFollowUpActions : public QObject, public ExportFollowUps
{
    Q_OBJECT

public:
    explicit ExportFollowUpActions(QObject *parent = nullptr);

    void reveal(const QString &path) override;
    void open(const QString &path) override;
    void email(const QString &path) override;
};

} // namespace mossleaf
