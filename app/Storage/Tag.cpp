/*
 * Turns a Tag into a JSON object and back, and hashes it consistently with its defaulted equality.
 */
#include "Storage/Tag.h"

#include "Foundation/UuidText.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

QJsonObject Tag::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), UuidText::toText(id)},
        {QStringLiteral("name"), name},
    };
    if (colorHex)
        object.insert(QStringLiteral("colorHex"), *colorHex);
    return object;
}

Tag Tag::fromJson(const QJsonObject &object)
{
    const JsonRecordReader reader(object);
    Tag tag;
    tag.id = reader.uuid(QStringLiteral("id"));
    tag.name = reader.string(QStringLiteral("name"));
    tag.colorHex = reader.optionalString(QStringLiteral("colorHex"));
    return tag;
}

size_t qHash(const Tag &tag, size_t seed) noexcept
{
    // The presence flag is hashed too, so an absent colour and an empty one, which compare
    // unequal, need not collide.
    return qHashMulti(seed, tag.id, tag.name, tag.colorHex.value_or(QString()),
                      tag.colorHex.has_value());
}

} // namespace mossleaf
