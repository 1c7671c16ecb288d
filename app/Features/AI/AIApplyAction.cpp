/*
 * Maps each way of applying an AI answer to its stored raw string, its user-visible title and the
 * editor command that carries the answer. Only the raw strings go through the shared table. Titles
 * and commands come from switches that cover every enumerator.
 */
#include "Features/AI/AIApplyAction.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// The table owns the raw strings, so toString, aiApplyActionFromString and allAIApplyActions
// cannot disagree about the spelling or the set of cases.
constexpr RawStringTable<AIApplyAction, 5> table({{
    {AIApplyAction::replaceSelection, u"replaceSelection"},
    {AIApplyAction::insertBelowSelection, u"insertBelowSelection"},
    {AIApplyAction::insertAtEnd, u"insertAtEnd"},
    {AIApplyAction::newNote, u"newNote"},
    {AIApplyAction::panelOnly, u"panelOnly"},
}});

} // namespace

QString toString(AIApplyAction value)
{
    return table.toString(value);
}

std::optional<AIApplyAction> aiApplyActionFromString(QStringView text)
{
    return table.fromString(text);
}

QList<AIApplyAction> allAIApplyActions()
{
    return table.allCases();
}

QString title(AIApplyAction value)
{
    switch (value) {
    case AIApplyAction::replaceSelection:
        return QStringLiteral("선택 영역 교체");
    case AIApplyAction::insertBelowSelection:
        return QStringLiteral("선택 영역 아래 삽입");
    case AIApplyAction::insertAtEnd:
        return QStringLiteral("문서 끝에 삽입");
    case AIApplyAction::newNote:
        return QStringLiteral("새 메모로 생성");
    case AIApplyAction::panelOnly:
        return QStringLiteral("패널에만 표시");
    }
    // Every enumerator returns above, so this is reached only for a value outside the enum.
    Q_UNREACHABLE();
}

bool modifiesDocument(AIApplyAction value)
{
    // Derived from editorCommand, so newNote and panelOnly report false and the three editing
    // actions report true.
    return !editorCommand(value).isEmpty();
}

QString editorCommand(AIApplyAction value)
{
    switch (value) {
    case AIApplyAction::replaceSelection:
        return QStringLiteral("replaceSelectionWithText");
    case AIApplyAction::insertBelowSelection:
        return QStringLiteral("insertTextBelowSelection");
    case AIApplyAction::insertAtEnd:
        return QStringLiteral("insertTextAtEnd");
    case AIApplyAction::newNote:
    case AIApplyAction::panelOnly:
        // A new note and panel-only display send nothing to the open editor, so no command name is
        // returned.
        return QString();
    }
    Q_UNREACHABLE();
}

} // namespace mossleaf
