#include "Document/JSONValue.h"

#include <utility>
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

// Spelled out rather than defaulted (clang 14 recurses without end when it defaults this through
// QMap's constrained operator==), and iterative so that deep values cannot exhaust the stack.
bool JSONValue::operator==(const JSONValue &other) const
{
    std::vector<std::pair<const JSONValue *, const JSONValue *>> pending{{this, &other}};
    while (!pending.empty()) {
        const auto [left, right] = pending.back();
        pending.pop_back();
        if (left->kind() != right->kind())
            return false;
        switch (left->kind()) {
        case Kind::string:
            if (*left->string() != *right->string())
                return false;
            break;
        case Kind::number:
            if (*left->number() != *right->number())
                return false;
            break;
        case Kind::boolean:
            if (*left->boolean() != *right->boolean())
                return false;
            break;
        case Kind::object: {
            const JSONObject &leftObject = *left->object();
            const JSONObject &rightObject = *right->object();
            if (leftObject.size() != rightObject.size())
                return false;
            for (auto l = leftObject.cbegin(), r = rightObject.cbegin(); l != leftObject.cend();
                 ++l, ++r) {
                if (l.key() != r.key())
                    return false;
                pending.emplace_back(&l.value(), &r.value());
            }
            break;
        }
        case Kind::array: {
            const JSONArray &leftArray = *left->array();
            const JSONArray &rightArray = *right->array();
            if (leftArray.size() != rightArray.size())
                return false;
            for (qsizetype index = 0; index < leftArray.size(); ++index)
                pending.emplace_back(&leftArray[index], &rightArray[index]);
            break;
        }
        case Kind::null:
            break;
        }
    }
    return true;
}

} // namespace mossleaf
