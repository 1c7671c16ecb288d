#include "Features/Editor/Bridge/JSONValue.h"

#include <vector>

namespace mossleaf {

JSONValue::~JSONValue()
{
    // Nested containers are moved onto heap worklists before their owners die, so every value
    // is destroyed holding an empty container and no destructor recurses.
    std::vector<JSONArray> arrays;
    std::vector<JSONObject> objects;
    auto takeContainer = [&](Storage &value) {
        if (JSONArray *array = std::get_if<JSONArray>(&value); array && !array->isEmpty())
            arrays.push_back(std::move(*array));
        else if (JSONObject *object = std::get_if<JSONObject>(&value); object && !object->isEmpty())
            objects.push_back(std::move(*object));
    };
    takeContainer(m_value);
    while (!arrays.empty() || !objects.empty()) {
        // A container still shared with a copy lives on there; dropping it here is shallow.
        if (!arrays.empty()) {
            JSONArray array = std::move(arrays.back());
            arrays.pop_back();
            if (array.isDetached()) {
                for (JSONValue &element : array)
                    takeContainer(element.m_value);
            }
        } else {
            JSONObject object = std::move(objects.back());
            objects.pop_back();
            if (object.isDetached()) {
                for (auto entry = object.begin(); entry != object.end(); ++entry)
                    takeContainer(entry.value().m_value);
            }
        }
    }
}

std::optional<double> JSONValue::number() const
{
    if (const double *value = std::get_if<double>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<bool> JSONValue::boolean() const
{
    if (const bool *value = std::get_if<bool>(&m_value))
        return *value;
    return std::nullopt;
}

// Spelled out rather than defaulted: clang 14 recurses without end when it defaults this through
// QMap's constrained operator==.
bool JSONValue::operator==(const JSONValue &other) const
{
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::string:
        return *string() == *other.string();
    case Kind::number:
        return std::get<double>(m_value) == std::get<double>(other.m_value);
    case Kind::boolean:
        return std::get<bool>(m_value) == std::get<bool>(other.m_value);
    case Kind::object:
        return *object() == *other.object();
    case Kind::array:
        return *array() == *other.array();
    case Kind::null:
        return true;
    }
    Q_UNREACHABLE();
}

} // namespace mossleaf
