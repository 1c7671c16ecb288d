#pragma once

#include <QString>

namespace mossleaf {

// What the user can do with a written export file. Failures are not reported.
class ExportFollowUps
{
public:
    virtual ~ExportFollowUps() = default;

    // Shows the file selected in the file manager.
    virtual void reveal(const QString &path) = 0;
    virtual void open(const QString &path) = 0;
    // Starts an e-mail with the file attached, when the system offers a way.
    virtual void email(const QString &path) = 0;
};

} // namespace mossleaf
