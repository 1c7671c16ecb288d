/*
 * Turns a WidgetSnapshot into compact JSON and back, and keeps the file in a per-user folder.
 * write runs ensureFolder, then encode, which may throw on an out-of-range date, and only then
 * opens the file. QSaveFile's commit then replaces the old file, so a failure at any step leaves
 * the previous file whole. Reading is strict: any missing field, wrong type, or malformed id or
 * date makes the whole snapshot absent rather than partial. Both directions check dates against
 * one pattern, so what encode writes, decode accepts.
 */
#include "Services/WidgetSnapshotStore.h"

#include "Foundation/UuidText.h"
#include "Services/WidgetSnapshotStoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

namespace mossleaf {

namespace {

// Internet date-time with whole seconds; fractional seconds make the date (and the file) invalid.
const QRegularExpression &internetDateTimePattern()
{
    // Anchored with \A and \z, so trailing text fails. A time ending in Z or +09:00 matches; one
    // ending in .5Z does not.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(?:Z|[+-][0-9]{2}:[0-9]{2})\\z"));
    return pattern;
}

QString encodeDate(Date date)
{
    // Four-digit years only: anything outside cannot be written in the file's date form.
    constexpr double earliest = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr double latest = 253402300799.0;   // 9999-12-31T23:59:59Z
    const double seconds = date.secondsSince1970();
    // The bounds are the first and last second of four-digit years. NaN and infinities fail
    // isfinite before any comparison. floor lets a fractional value within the last second
    // through.
    if (!std::isfinite(seconds) || seconds < earliest || std::floor(seconds) > latest)
        throw WidgetSnapshotStoreError::encodingFailed();
    const QString text = date.toIso8601();
    // A text that fails here would also fail decodeDate, so the writer refuses it rather than
    // produce a file the reader rejects.
    if (!internetDateTimePattern().match(text).hasMatch())
        throw WidgetSnapshotStoreError::encodingFailed();
    return text;
}

std::optional<Date> decodeDate(const QJsonValue &value)
{
    // A non-string or off-pattern text is absent before any parsing. fromIso8601's own result
    // decides the rest.
    if (!value.isString() || !internetDateTimePattern().match(value.toString()).hasMatch())
        return std::nullopt;
    return Date::fromIso8601(value.toString());
}

QByteArray encode(const WidgetSnapshot &snapshot)
{
    QJsonArray notes;
    for (const WidgetNoteSummary &note : snapshot.notes) {
        notes.append(QJsonObject{
            {QStringLiteral("id"), UuidText::toText(note.id)},
            {QStringLiteral("title"), note.title},
            {QStringLiteral("preview"), note.preview},
            {QStringLiteral("updatedAt"), encodeDate(note.updatedAt)},
            {QStringLiteral("isFavorite"), note.isFavorite},
            {QStringLiteral("isPinned"), note.isPinned},
        });
    }
    const QJsonObject root{
        {QStringLiteral("generatedAt"), encodeDate(snapshot.generatedAt)},
        {QStringLiteral("notes"), notes},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<WidgetNoteSummary> decodeNote(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue preview = object.value(QStringLiteral("preview"));
    const QJsonValue isFavorite = object.value(QStringLiteral("isFavorite"));
    const QJsonValue isPinned = object.value(QStringLiteral("isPinned"));
    // A missing key yields an undefined QJsonValue, so these type tests also reject absent fields.
    if (!id.isString() || !title.isString() || !preview.isString() || !isFavorite.isBool() ||
        !isPinned.isBool()) {
        return std::nullopt;
    }
    const std::optional<QUuid> uuid = UuidText::fromText(id.toString());
    const std::optional<Date> updatedAt = decodeDate(object.value(QStringLiteral("updatedAt")));
    if (!uuid || !updatedAt)
        return std::nullopt;
    return WidgetNoteSummary{*uuid,      title.toString(),    preview.toString(),
                             *updatedAt, isFavorite.toBool(), isPinned.toBool()};
}

std::optional<WidgetSnapshot> decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A parse error and a top-level array both give absent.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const std::optional<Date> generatedAt = decodeDate(root.value(QStringLiteral("generatedAt")));
    const QJsonValue notes = root.value(QStringLiteral("notes"));
    if (!generatedAt || !notes.isArray())
        return std::nullopt;

    WidgetSnapshot snapshot{*generatedAt, {}};
    const QJsonArray noteArray = notes.toArray();
    snapshot.notes.reserve(noteArray.size());
    for (const QJsonValue &value : noteArray) {
        std::optional<WidgetNoteSummary> note = decodeNote(value);
        // One bad note discards the whole snapshot, so the widget never receives a partial list.
        if (!note)
            return std::nullopt;
        snapshot.notes.append(std::move(*note));
    }
    return snapshot;
}

// The snapshot folder is private to the user; parents are made with the usual rights.
void ensureFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // An existing folder is used as it is; its rights are left unchanged.
    if (info.isDir())
        return;
    QDir parent = info.absoluteDir();
    // mkpath creates any missing ancestors. The owner-only rights passed to mkdir apply to the
    // last folder alone.
    const bool made =
        parent.mkpath(QStringLiteral(".")) &&
        parent.mkdir(info.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Another writer may have made it in the meantime; only its absence is an error.
    if (!made && !QFileInfo(folder).isDir())
        throw WidgetSnapshotStoreError::folderUnavailable(folder);
}

} // namespace

QString WidgetSnapshotStore::folderName()
{
    return QStringLiteral("MossleafWidget");
}

QString WidgetSnapshotStore::fileName()
{
    return QStringLiteral("recent-notes.json");
}

QString WidgetSnapshotStore::directoryURL()
{
    const QString dataLocation =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty result flows on: write then throws folderUnavailable with an empty path, and read
    // returns absent.
    if (dataLocation.isEmpty())
        return QString();
    return QDir(dataLocation).absoluteFilePath(folderName());
}

void WidgetSnapshotStore::write(const WidgetSnapshot &snapshot, const QString &folder)
{
    if (folder.isEmpty())
        throw WidgetSnapshotStoreError::folderUnavailable(QString());
    ensureFolder(folder);
    const QByteArray bytes = encode(snapshot);

    const QString path = QDir(folder).absoluteFilePath(fileName());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw WidgetSnapshotStoreError::fileNotWritten(path, file.errorString());
    // A failed permission change, a short write or a failed commit throws. An uncommitted
    // QSaveFile is discarded on destruction, so the old file is never replaced by part of the new
    // one.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        throw WidgetSnapshotStoreError::fileNotWritten(path, file.errorString());
    }
}

std::optional<WidgetSnapshot> WidgetSnapshotStore::read(const QString &folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    QFile file(QDir(folder).absoluteFilePath(fileName()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open gives absent instead of decoding partial bytes.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decode(bytes);
}

} // namespace mossleaf
