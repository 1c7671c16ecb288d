#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>

namespace mossleaf {

// Decodes a payload object whose fields are all required texts, each into its target.
class StringPayloadReader
{
public:
    using Field = std::pair<QStringView, QString *>;

    // Throws JSONCodingError when the JSON is not an object, a field is missing or null, or a
    // field's value is not a string. Other keys are ignored.
    static void read(const QByteArray &json, std::initializer_list<Field> fields);
};

} // namespace mossleaf
