#pragma once

#include "Foundation/Date.h"
#include "Storage/DecodingError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringView>
#include <QUuid>
#include <optional>

namespace mossleaf {

// Reads the fields of a record's JSON form. Required readers throw DecodingError when the key
// is missing or its value has the wrong type; optional readers take a missing key or null as
// absent. Identifiers are their text form, dates seconds since 1970, bytes Base64 text.
class JsonRecordReader
{
public:
    explicit JsonRecordReader(const QJsonObject &object) : m_object(object) {}

    QString string(const QString &key) const;
    std::optional<QString> optionalString(const QString &key) const;
    QUuid uuid(const QString &key) const;
    std::optional<QUuid> optionalUuid(const QString &key) const;
    Date date(const QString &key) const;
    std::optional<Date> optionalDate(const QString &key) const;
    bool boolean(const QString &key) const;
    qint64 integer(const QString &key) const;
    QByteArray bytes(const QString &key) const;

    // A raw string that names no case is corrupted data.
    template <typename Enum>
    Enum enumeration(const QString &key, std::optional<Enum> (*fromString)(QStringView text)) const
    {
        const std::optional<Enum> value = fromString(string(key));
        if (!value)
            throw DecodingError(DecodingError::Kind::dataCorrupted, key);
        return *value;
    }

private:
    QJsonValue required(const QString &key) const;
    // A missing key or null.
    bool isAbsent(const QString &key) const;

    QJsonObject m_object;
};

} // namespace mossleaf
