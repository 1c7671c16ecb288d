/*
 * Derives a note's display title and one-line preview, and converts a note to and from its JSON
 * record. toJson writes each field under its own name, with identifiers as text, dates as seconds
 * since 1970, the body as Base64 and the three enums as their raw strings. fromJson reads the same
 * keys back through JsonRecordReader, so the two must agree on key names and encodings.
 */
#include "Storage/Note.h"

#include "Foundation/Graphemes.h"
#include "Foundation/UuidText.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

namespace {

constexpr qsizetype previewLength = 120;

} // namespace

QString Note::displayTitle() const
{
    // QString::trimmed strips exactly the white space and line breaks (category Z, tab,
    // U+000A..U+000D, U+0085) that count as blank here.
    if (title.trimmed().isEmpty())
        return QStringLiteral("제목 없음");
    return title;
}

QString Note::previewText() const
{
    // Line breaks become spaces before trimming, so several lines read as one: "  Milk\nEggs "
    // gives "Milk Eggs".
    QString line = plainText;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line = line.trimmed();
    const qsizetype cut = Graphemes::endOf(line, previewLength);
    // A result of -1 keeps the whole line with no ellipsis; any other result is the cut position
    // in code units.
    if (cut == -1)
        return line;
    return line.left(cut) + QChar(0x2026);
}

QJsonObject Note::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), UuidText::toText(id)},
        {QStringLiteral("title"), title},
        {QStringLiteral("documentJSON"), QString::fromLatin1(documentJSON.toBase64())},
        {QStringLiteral("plainText"), plainText},
        {QStringLiteral("createdAt"), createdAt.secondsSince1970()},
        {QStringLiteral("updatedAt"), updatedAt.secondsSince1970()},
        {QStringLiteral("isFavorite"), isFavorite},
        {QStringLiteral("isPinned"), isPinned},
        {QStringLiteral("source"), toString(source)},
        {QStringLiteral("contentHash"), contentHash},
        {QStringLiteral("syncState"), toString(syncState)},
        {QStringLiteral("kind"), toString(kind)},
    };
    // Absent optionals are left out rather than written as null, which the optional readers accept
    // either way.
    if (folderID)
        object.insert(QStringLiteral("folderID"), UuidText::toText(*folderID));
    if (deletedAt)
        object.insert(QStringLiteral("deletedAt"), deletedAt->secondsSince1970());
    return object;
}

Note Note::fromJson(const QJsonObject &object)
{
    const JsonRecordReader reader(object);
    Note note;
    // Each read throws DecodingError on a missing or mistyped key, so no partly filled note is
    // returned; the id and dates defaulted by Note's initializers are all overwritten.
    note.id = reader.uuid(QStringLiteral("id"));
    note.folderID = reader.optionalUuid(QStringLiteral("folderID"));
    note.title = reader.string(QStringLiteral("title"));
    note.documentJSON = reader.bytes(QStringLiteral("documentJSON"));
    note.plainText = reader.string(QStringLiteral("plainText"));
    note.createdAt = reader.date(QStringLiteral("createdAt"));
    note.updatedAt = reader.date(QStringLiteral("updatedAt"));
    note.deletedAt = reader.optionalDate(QStringLiteral("deletedAt"));
    note.isFavorite = reader.boolean(QStringLiteral("isFavorite"));
    note.isPinned = reader.boolean(QStringLiteral("isPinned"));
    note.source = reader.enumeration(QStringLiteral("source"), &noteSourceFromString);
    note.contentHash = reader.string(QStringLiteral("contentHash"));
    note.syncState = reader.enumeration(QStringLiteral("syncState"), &syncStateFromString);
    note.kind = reader.enumeration(QStringLiteral("kind"), &noteKindFromString);
    return note;
}

} // namespace mossleaf
