#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace mossleaf {

class JSONValue;
using JSONObject = QMap<QString, JSONValue>;
using JSONArray = QList<JSONValue>;

// Any JSON value held as an attribute. Every number is a double: there is no integer case.
class JSONValue
{
public:
    enum class Kind { string, number, boolean, object, array, null };
    using Storage = std::variant<QString, double, bool, JSONObject, JSONArray, std::nullptr_t>;

    JSONValue() : m_value(nullptr) {}
    JSONValue(std::nullptr_t) : m_value(nullptr) {}
    JSONValue(QString text) : m_value(std::move(text)) {}
    JSONValue(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}
    JSONValue(double number) : m_value(number) {}
    JSONValue(int number) : m_value(double(number)) {}
    JSONValue(qint64 number) : m_value(double(number)) {}
    JSONValue(bool flag) : m_value(flag) {}
    JSONValue(JSONObject object) : m_value(std::move(object)) {}
    JSONValue(JSONArray array) : m_value(std::move(array)) {}
    JSONValue(const JSONValue &other) = default;
    JSONValue(JSONValue &&other) noexcept = default;
    JSONValue &operator=(const JSONValue &other) = default;
    JSONValue &operator=(JSONValue &&other) noexcept = default;
    // Iterative, so that dropping a deeply nested value cannot exhaust the stack.
    ~JSONValue();

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::null; }

    // Each accessor gives the payload only when the value is of that kind.
    const QString *string() const { return std::get_if<QString>(&m_value); }
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    const JSONObject *object() const { return std::get_if<JSONObject>(&m_value); }
    const JSONArray *array() const { return std::get_if<JSONArray>(&m_value); }

    bool operator==(const JSONValue &other) const;

private:
    Storage m_value;
};

} // namespace mossleaf
