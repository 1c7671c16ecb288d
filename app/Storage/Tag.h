#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// A user-named label; names are unique byte for byte, so "Work" and "work" may both exist.
struct Tag
{
    QUuid id = QUuid::createUuid();
    QString name;
    std::optional<QString> colorHex;

    // Keys are the field names; absent optionals are left out. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static Tag fromJson(const QJsonObject &object);

    bool operator==(const Tag &) const = default;
};

// Covers all three fields, like equality.
size_t qHash(const Tag &tag, size_t seed = 0) noexcept;

} // namespace mossleaf
