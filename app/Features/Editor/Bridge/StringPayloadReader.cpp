/*
 * Reads a flat JSON object, writing each listed key's string through its target pointer and
 * skipping every other member, then throws if any listed key never appeared.
 */
#include "Features/Editor/Bridge/StringPayloadReader.h"

#include "Document/JSONCodingError.h"
#include "Document/JSONReader.h"

#include <QVarLengthArray>

namespace mossleaf {

void StringPayloadReader::read(const QByteArray &json, std::initializer_list<Field> fields)
{
    JSONReader reader(json);
    // One flag per field, in the list's order; up to 8 fields fit in inline storage.
    QVarLengthArray<bool, 8> found(qsizetype(fields.size()), false);
    QString key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        qsizetype index = 0;
        for (const auto &[name, target] : fields) {
            if (name == key) {
                *target = reader.readString();
                found[index] = true;
                break;
            }
            ++index;
        }
        // index equals the field count only when no name matched, and the unread value must then
        // be skipped to keep the reader in step.
        if (index == qsizetype(fields.size()))
            reader.skipValue();
    }
    reader.finish();
    qsizetype index = 0;
    for (const auto &[name, target] : fields) {
        if (!found[index++])
            throw JSONCodingError::dataCorrupted(QStringLiteral("Missing key ") + name.toString());
    }
}

} // namespace mossleaf
