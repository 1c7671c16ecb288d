/*
 * Stores attachment bytes that arrive as Base64 text under the base directory, with one folder per
 * sanitised attachment id, and finds them again by the same path. save decodes first, then creates
 * the folder and writes the file through QSaveFile. url rebuilds the path the same way and only
 * checks that it exists. Both the id and the file name go through FileNameSanitizer, so the same
 * pair always leads to the same path.
 */
#include "Storage/AttachmentStorage.h"

#include "Storage/AttachmentStorageError.h"
#include "Storage/FileNameSanitizer.h"
#include "Storage/FileSystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace mossleaf {

namespace {

QByteArray decodeBase64(const QString &text)
{
    // Padding is required: without the check, text such as "a" would decode to nothing and
    // leave an empty file in place of the attachment.
    if (text.size() % 4 != 0)
        throw AttachmentStorageError::invalidBase64();
    // The strict decoding refuses every character outside the alphabet, also one outside
    // Latin-1, which the conversion turns into "?".
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        throw AttachmentStorageError::invalidBase64();
    return decoded.decoded;
}

QString storedFileName(const QString &fileName)
{
    // Every file name that sanitises to nothing gets this one fixed fallback, so two such names
    // under one attachment id share one file.
    return FileNameSanitizer::sanitize(fileName, QStringLiteral("첨부파일"));
}

} // namespace

AttachmentStorage::AttachmentStorage(BaseDirectoryProvider baseDirectoryProvider)
    : m_baseDirectoryProvider(std::move(baseDirectoryProvider))
{
}

QString AttachmentStorage::save(const QString &attachmentId, const QString &fileName,
                                const QString &base64Data) const
{
    // Decoding comes before any file-system work, so invalid text throws without creating a
    // folder.
    const QByteArray bytes = decodeBase64(base64Data);
    const QString directory = attachmentDirectory(attachmentId);
    // mkpath also succeeds when the folder already exists, so saving again under the same id is
    // allowed.
    if (!QDir().mkpath(directory)) {
        throw FileSystemError(FileSystemError::Kind::createDirectoryFailed, directory, QString());
    }
    const QString path = QDir(directory).filePath(storedFileName(fileName));
    // QSaveFile writes to a temporary file and renames it over the target only on commit, so a
    // failed write leaves any earlier file of that name whole.
    QSaveFile file(path);
    // A short write counts as a failure too; an uncommitted QSaveFile discards its temporary file
    // when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSystemError(FileSystemError::Kind::writeFailed, path, file.errorString());
    return path;
}

QString AttachmentStorage::url(const QString &attachmentId, const QString &fileName) const
{
    // QFileInfo::exists is also true for a folder, so a folder with the sanitised file name passes
    // this check.
    const QString path = QDir(attachmentDirectory(attachmentId)).filePath(storedFileName(fileName));
    if (!QFileInfo::exists(path))
        throw AttachmentStorageError::notFound();
    return path;
}

QString AttachmentStorage::attachmentDirectory(const QString &attachmentId) const
{
    // An id with no usable name, such as "..." (leading dots removed) or "--" (only dashes), maps
    // to the folder "attachment".
    const QString name = FileNameSanitizer::sanitize(attachmentId, QStringLiteral("attachment"));
    return QDir(m_baseDirectoryProvider()).filePath(name);
}

} // namespace mossleaf
