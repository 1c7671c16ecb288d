/*
 * Maps each declared mark kind to its raw string and back through one constant table, so both
 * directions share a single list of pairs.
 */
#include "Document/EditorMarkType.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// There are 14 pairs, one for each of the 14 enumerators. subscript_ maps to "subscript", without
// the underscore.
constexpr RawStringTable<EditorMarkType, 14> rawStrings({{
    {EditorMarkType::bold, u"bold"},
    {EditorMarkType::italic, u"italic"},
    {EditorMarkType::underline, u"underline"},
    {EditorMarkType::strike, u"strike"},
    {EditorMarkType::superscript, u"superscript"},
    {EditorMarkType::subscript_, u"subscript"},
    {EditorMarkType::textColor, u"textColor"},
    {EditorMarkType::highlight, u"highlight"},
    {EditorMarkType::fontSize, u"fontSize"},
    {EditorMarkType::fontFamily, u"fontFamily"},
    {EditorMarkType::monospace, u"monospace"},
    {EditorMarkType::roman, u"roman"},
    {EditorMarkType::link, u"link"},
    {EditorMarkType::code, u"code"},
}});

} // namespace

QString toString(EditorMarkType type)
{
    return rawStrings.toString(type);
}

std::optional<EditorMarkType> editorMarkTypeFromString(QStringView text)
{
    // "bold" gives bold, while "Bold" gives no value.
    return rawStrings.fromString(text);
}

} // namespace mossleaf
