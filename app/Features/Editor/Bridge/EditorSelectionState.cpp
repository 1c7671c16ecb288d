/*
 * Decodes the page's selectionChanged payload into an EditorSelectionState. It starts from the
 * struct's defaults and overwrites a field for each key it recognizes. Eight keys are required and
 * tracked as bits of one mask. The heading level and the six style strings are optional, where
 * null clears the field, and unknown keys are skipped. The decode throws unless the reader
 * finishes cleanly and every required bit is set.
 */
#include "Features/Editor/Bridge/EditorSelectionState.h"

#include "Document/JSONCodingError.h"
#include "Document/JSONReader.h"

namespace mossleaf {

namespace {

// One bit per required key. allRequired is (1 << 8) - 1 = 255, the eight low bits.
enum Required : unsigned {
    fromKey = 1u << 0,
    toKey = 1u << 1,
    emptyKey = 1u << 2,
    lineKey = 1u << 3,
    columnKey = 1u << 4,
    selectedTextKey = 1u << 5,
    activeMarksKey = 1u << 6,
    activeBlockTypeKey = 1u << 7,
    allRequired = (1u << 8) - 1,
};

// Null gives nullopt; any other value is read as a string.
std::optional<QString> readOptionalString(JSONReader &reader)
{
    if (reader.skipNull())
        return std::nullopt;
    return reader.readString();
}

} // namespace

EditorSelectionState EditorSelectionState::decode(const QByteArray &json)
{
    JSONReader reader(json);
    EditorSelectionState state;
    unsigned found = 0;
    QString key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == u"from") {
            state.from = reader.readInteger();
            found |= fromKey;
        } else if (key == u"to") {
            state.to = reader.readInteger();
            found |= toKey;
        } else if (key == u"empty") {
            state.empty = reader.readBool();
            found |= emptyKey;
        } else if (key == u"line") {
            state.line = reader.readInteger();
            found |= lineKey;
        } else if (key == u"column") {
            state.column = reader.readInteger();
            found |= columnKey;
        } else if (key == u"selectedText") {
            state.selectedText = reader.readString();
            found |= selectedTextKey;
        } else if (key == u"activeMarks") {
            // The list is cleared first, so a repeated key replaces the marks instead of appending
            // to them.
            state.activeMarks.clear();
            reader.beginArray();
            while (reader.nextElement())
                state.activeMarks.append(reader.readString());
            found |= activeMarksKey;
        } else if (key == u"activeBlockType") {
            state.activeBlockType = reader.readString();
            found |= activeBlockTypeKey;
        } else if (key == u"headingLevel") {
            // The level is reset before reading, so a null after an earlier number leaves the
            // level empty.
            state.headingLevel.reset();
            if (!reader.skipNull())
                state.headingLevel = reader.readInteger();
        } else if (key == u"codeBlockLanguage") {
            state.codeBlockLanguage = readOptionalString(reader);
        } else if (key == u"linkHref") {
            state.linkHref = readOptionalString(reader);
        } else if (key == u"textColor") {
            state.textColor = readOptionalString(reader);
        } else if (key == u"fontSize") {
            state.fontSize = readOptionalString(reader);
        } else if (key == u"fontFamily") {
            state.fontFamily = readOptionalString(reader);
        } else if (key == u"highlightColor") {
            state.highlightColor = readOptionalString(reader);
        } else {
            reader.skipValue();
        }
    }
    reader.finish();
    // A repeated key sets the same bit again and cannot make up for a missing one. Without
    // "column", found is 255 - 16 = 239 and the decode fails.
    if (found != allRequired)
        throw JSONCodingError::dataCorrupted(QStringLiteral("selectionChanged is incomplete"));
    return state;
}

} // namespace mossleaf
