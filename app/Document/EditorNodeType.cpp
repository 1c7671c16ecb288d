/*
 * Maps each declared node kind to its raw string and back through one constant table, so both
 * directions share a single list of pairs.
 */
#include "Document/EditorNodeType.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// There are 24 pairs, one for each of the 24 enumerators, and each raw string is spelled exactly
// as its enumerator, e.g. heading1 is "heading1".
constexpr RawStringTable<EditorNodeType, 24> rawStrings({{
    {EditorNodeType::doc, u"doc"},
    {EditorNodeType::paragraph, u"paragraph"},
    {EditorNodeType::heading1, u"heading1"},
    {EditorNodeType::heading2, u"heading2"},
    {EditorNodeType::heading3, u"heading3"},
    {EditorNodeType::heading4, u"heading4"},
    {EditorNodeType::heading5, u"heading5"},
    {EditorNodeType::heading6, u"heading6"},
    {EditorNodeType::bulletList, u"bulletList"},
    {EditorNodeType::orderedList, u"orderedList"},
    {EditorNodeType::checklist, u"checklist"},
    {EditorNodeType::listItem, u"listItem"},
    {EditorNodeType::blockquote, u"blockquote"},
    {EditorNodeType::codeBlock, u"codeBlock"},
    {EditorNodeType::table, u"table"},
    {EditorNodeType::tableRow, u"tableRow"},
    {EditorNodeType::tableCell, u"tableCell"},
    {EditorNodeType::tableHeaderCell, u"tableHeaderCell"},
    {EditorNodeType::horizontalRule, u"horizontalRule"},
    {EditorNodeType::details, u"details"},
    {EditorNodeType::detailsSummary, u"detailsSummary"},
    {EditorNodeType::detailsContent, u"detailsContent"},
    {EditorNodeType::image, u"image"},
    {EditorNodeType::fileAttachment, u"fileAttachment"},
}});

} // namespace

QString toString(EditorNodeType type)
{
    // Gives the raw string that stored documents and the editor page use, such as "bulletList" for
    // bulletList.
    return rawStrings.toString(type);
}

std::optional<EditorNodeType> editorNodeTypeFromString(QStringView text)
{
    // "codeBlock" gives codeBlock, while "codeblock" gives no value.
    return rawStrings.fromString(text);
}

} // namespace mossleaf
