#include "Features/Export/ExportFileWriter.h"

#include "Storage/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace mossleaf {

namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw FileSystemError(FileSystemError::Kind::writeFailed, path, reason);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Unbuffered, so that a short write (a file size limit, a quota) shows in write()'s count;
    // buffered, QSaveFile commits a cut file as a success.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit())
        fail(path, file.errorString());
}

// A package path names a file inside the package, never outside it.
bool staysInside(const QString &relativePath)
{
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath))
        return false;
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    return std::none_of(parts.cbegin(), parts.cend(), [](const QString &part) {
        return part.isEmpty() || part == u"." || part == u"..";
    });
}

void fill(const QString &directory, const ExportPackage &package)
{
    const QDir root(directory);
    for (auto file = package.files.cbegin(); file != package.files.cend(); ++file) {
        if (!staysInside(file.key()))
            fail(file.key(), QString());
        const QString path = root.filePath(file.key());
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            fail(path, QString());
        writeFile(path, file.value());
    }
}

void removeEntry(const QString &path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void writePackage(const QString &path, const ExportPackage &package)
{
    const QFileInfo target(path);
    QTemporaryDir staging(target.absolutePath() + QLatin1String("/.") + target.fileName() +
                          QLatin1String("-XXXXXX"));
    if (!staging.isValid())
        fail(path, staging.errorString());
    fill(staging.path(), package);

    // The old entry steps aside under a name of its own until the new one is in place.
    QString setAside;
    if (target.exists() || target.isSymLink()) {
        QTemporaryDir reserve(target.absolutePath() + QLatin1String("/.") + target.fileName() +
                              QLatin1String("-old-XXXXXX"));
        if (!reserve.isValid())
            fail(path, reserve.errorString());
        setAside = reserve.path() + QLatin1String("/entry");
        if (!QDir().rename(path, setAside))
            fail(path, QString());
        reserve.setAutoRemove(false);
    }
    // A temporary folder is private to its owner; the package is not.
    QFile::setPermissions(staging.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther);
    if (!QDir().rename(staging.path(), path)) {
        if (!setAside.isEmpty())
            QDir().rename(setAside, path);
        fail(path, QString());
    }
    staging.setAutoRemove(false);
    if (!setAside.isEmpty())
        removeEntry(QFileInfo(setAside).absolutePath());
}

} // namespace

void ExportFileWriter::write(const QString &path, const ExportOutput &output)
{
    if (const auto *bytes = std::get_if<QByteArray>(&output))
        writeFile(path, *bytes);
    else
        writePackage(path, std::get<ExportPackage>(output));
}

} // namespace mossleaf
