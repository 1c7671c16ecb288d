/*
 * Resolves the application's fixed names and data locations afresh on each call, creating missing
 * folders on the way. It also reads or creates the installation identifier in QSettings. Folder
 * failures are thrown as DirectoryError; an empty path means the data location itself could not be
 * found.
 */
#include "App/AppConfig.h"

#include "Foundation/UuidText.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

namespace mossleaf {

namespace {

QString directoryErrorMessage(const QString &path)
{
    // The empty path stands for an unknown data location rather than a folder that failed.
    if (path.isEmpty())
        return QStringLiteral("데이터 폴더의 위치를 찾을 수 없습니다.");
    return QStringLiteral("데이터 폴더를 만들 수 없습니다 (") + path + QStringLiteral(").");
}

// Only existence counts: a plain file standing at the path is returned as it is.
QString existingOrCreatedDirectory(const QString &path)
{
    // The && short-circuits, so mkpath, which also makes missing parents, runs only when nothing
    // exists at the path.
    if (!QFileInfo::exists(path) && !QDir().mkpath(path))
        throw AppConfig::DirectoryError(path);
    return path;
}

} // namespace

AppConfig::DirectoryError::DirectoryError(QString path)
    : MossleafError(directoryErrorMessage(path)), m_path(std::move(path))
{
}

QString AppConfig::appName()
{
    return QStringLiteral("Mossleaf");
}

QString AppConfig::bundleIdentifier()
{
    return QStringLiteral("com.mossleaf.app");
}

QString AppConfig::appSupportFolderName()
{
    return appName();
}

QString AppConfig::databaseFileName()
{
    return QStringLiteral("Mossleaf.sqlite");
}

QString AppConfig::attachmentsFolderName()
{
    return QStringLiteral("Attachments");
}

QString AppConfig::deviceIDKey()
{
    return QStringLiteral("Mossleaf.deviceID");
}

QString AppConfig::applicationSupportDirectory()
{
    const QString dataLocation =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty writable location is thrown with an empty path, which selects the "cannot find"
    // message.
    if (dataLocation.isEmpty())
        throw DirectoryError(QString());
    // The data location is ensured first and its result discarded; only the application folder
    // inside it is returned.
    existingOrCreatedDirectory(dataLocation);
    return existingOrCreatedDirectory(QDir(dataLocation).absoluteFilePath(appSupportFolderName()));
}

QString AppConfig::databaseURL()
{
    // Only the path is joined here, but the call still creates the application folder and can
    // throw.
    return QDir(applicationSupportDirectory()).absoluteFilePath(databaseFileName());
}

QString AppConfig::attachmentsDirectory()
{
    return existingOrCreatedDirectory(
        QDir(applicationSupportDirectory()).absoluteFilePath(attachmentsFolderName()));
}

QString AppConfig::deviceID()
{
    // Settings are scoped explicitly with appName as both organisation and application.
    QSettings settings(appName(), appName());
    const QVariant stored = settings.value(deviceIDKey());
    // Any valid stored value is returned as a string, whatever its form.
    if (stored.isValid())
        return stored.toString();
    // Only on a read with nothing stored: a new UUID is made, written as text, and returned.
    const QString made = UuidText::toText(QUuid::createUuid());
    settings.setValue(deviceIDKey(), made);
    return made;
}

} // namespace mossleaf
