/*
 * Converts the scopes of note text an AI task can use to their raw strings and back, and gives
 * each scope its user-visible title.
 */
#include "Features/AI/AIContextScope.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

constexpr RawStringTable<AIContextScope, 3> table({{
    {AIContextScope::selectionOnly, u"selectionOnly"},
    {AIContextScope::fullDocument, u"fullDocument"},
    {AIContextScope::codeBlockOnly, u"codeBlockOnly"},
}});

} // namespace

QString toString(AIContextScope value)
{
    return table.toString(value);
}

std::optional<AIContextScope> aiContextScopeFromString(QStringView text)
{
    return table.fromString(text);
}

QList<AIContextScope> allAIContextScopes()
{
    return table.allCases();
}

// Every enumerator returns a title, so Q_UNREACHABLE is reached only for a value outside the enum.
QString title(AIContextScope value)
{
    switch (value) {
    case AIContextScope::selectionOnly:
        return QStringLiteral("선택 영역만");
    case AIContextScope::fullDocument:
        return QStringLiteral("전체 문서");
    case AIContextScope::codeBlockOnly:
        return QStringLiteral("코드 블록만");
    }
    Q_UNREACHABLE();
}

} // namespace mossleaf
