#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>
#include <variant>

namespace mossleaf {

// One statement parameter, bound by the rule of its type. Text is bound whole with its length,
// a NUL character inside it included; an empty blob stays a zero-length BLOB, never NULL.
class DatabaseValue
{
public:
    enum class Type { text, integer, real, blob, null };

    static DatabaseValue text(const QString &value) { return DatabaseValue(value); }
    static DatabaseValue integer(qint64 value) { return DatabaseValue(value); }
    static DatabaseValue real(double value) { return DatabaseValue(value); }
    static DatabaseValue blob(const QByteArray &value) { return DatabaseValue(value); }
    static DatabaseValue null() { return DatabaseValue(std::monostate()); }

    // The column encodings shared by every table: identifiers as their upper-case text, dates
    // as seconds since 1970, flags as 1 or 0, absent optionals as NULL.
    static DatabaseValue uuid(const QUuid &value);
    static DatabaseValue uuid(const std::optional<QUuid> &value);
    static DatabaseValue date(Date value) { return real(value.secondsSince1970()); }
    static DatabaseValue date(const std::optional<Date> &value);
    static DatabaseValue flag(bool value) { return integer(value ? 1 : 0); }
    static DatabaseValue optionalText(const std::optional<QString> &value);

    Type type() const { return static_cast<Type>(m_value.index()); }
    QString toText() const { return std::get<QString>(m_value); }
    qint64 toInteger() const { return std::get<qint64>(m_value); }
    double toReal() const { return std::get<double>(m_value); }
    QByteArray toBlob() const { return std::get<QByteArray>(m_value); }

    bool operator==(const DatabaseValue &) const = default;

private:
    using Value = std::variant<QString, qint64, double, QByteArray, std::monostate>;
    explicit DatabaseValue(Value value) : m_value(std::move(value)) {}

    Value m_value;
};

} // namespace mossleaf
