/*
 * Builds the Korean status-bar and zoom-label strings from plain numbers and the selection state.
 * For a selection it counts graphemes itself and words through EditorViewModel::countWords, while
 * the whole note's counts come from the caller.
 */
#include "Features/Editor/Pane/PaneStatusText.h"

#include "Features/Editor/State/EditorViewModel.h"

#include <QTextBoundaryFinder>

namespace mossleaf {
namespace {

QString counts(qsizetype characters, qsizetype words)
{
    return QString::number(characters) + QStringLiteral("자 · ") + QString::number(words) +
           QStringLiteral("단어");
}

} // namespace

QString PaneStatusText::selectionStats(const EditorSelectionState &selection,
                                       qsizetype characterCount, qsizetype wordCount)
{
    // A selection marked non-empty whose text is empty still falls back to the note's counts.
    if (!selection.empty && !selection.selectedText.isEmpty())
        return QStringLiteral("선택 영역 ") +
               counts(graphemeCount(selection.selectedText),
                      EditorViewModel::countWords(selection.selectedText));
    return counts(characterCount, wordCount);
}

QString PaneStatusText::caretPosition(const EditorSelectionState &selection)
{
    return QStringLiteral("줄 ") + QString::number(selection.line) + QStringLiteral(", 열 ") +
           QString::number(selection.column);
}

std::optional<QString> PaneStatusText::codeBlock(const EditorSelectionState &selection)
{
    // Without a language there is no code-block label at all.
    if (!selection.codeBlockLanguage)
        return std::nullopt;
    return QStringLiteral("코드 블록 · ") + *selection.codeBlockLanguage;
}

QString PaneStatusText::saveState(bool isSaving, bool hasUnsavedChanges)
{
    // Saving wins: when both flags are true, the saving text is shown.
    if (isSaving)
        return QStringLiteral("저장 중…");
    if (hasUnsavedChanges)
        return QStringLiteral("저장되지 않은 변경 사항");
    return QStringLiteral("저장됨");
}

QString PaneStatusText::zoom(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

qsizetype PaneStatusText::graphemeCount(const QString &text)
{
    // Each boundary after the start closes one grapheme cluster, so "ab" counts 2 and a letter
    // followed by a combining accent counts 1.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace mossleaf
