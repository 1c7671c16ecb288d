/*
 * Carries out the follow-ups on the Linux desktop, each started without waiting for a result.
 * Revealing asks the session bus's FileManager1 service to select the file and opens its folder
 * when that call fails. Opening and e-mailing hand the absolute path to the default application or
 * to xdg-email.
 */
#include "Features/Export/ExportFollowUpActions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace mossleaf {

ExportFollowUpActions::ExportFollowUpActions(QObject *parent) : QObject(parent) {}

void ExportFollowUpActions::reveal(const QString &path)
{
    const QFileInfo file(path);
    const QUrl fileUrl = QUrl::fromLocalFile(file.absoluteFilePath());
    const QUrl folderUrl = QUrl::fromLocalFile(file.absolutePath());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id; the id is sent empty.
    call << QStringList{fileUrl.toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous, so a slow or absent file manager never holds the window.
    auto *watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [folderUrl](QDBusPendingCallWatcher *w) {
                // An error, such as no file manager owning the name, falls back to opening the
                // folder. folderUrl is captured by value because the call returns before the
                // reply.
                if (w->isError())
                    QDesktopServices::openUrl(folderUrl);
                w->deleteLater();
            });
}

void ExportFollowUpActions::open(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void ExportFollowUpActions::email(const QString &path)
{
    // Without xdg-email on PATH, nothing happens and nothing is reported.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return;
    // An argument vector without a shell; the absolute path never starts with "-".
    QProcess::startDetached(program,
                            {QStringLiteral("--attach"), QFileInfo(path).absoluteFilePath()});
}

} // namespace mossleaf
