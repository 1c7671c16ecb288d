#pragma once

#include "Features/Editor/Bridge/EditorSelectionState.h"

#include <QString>

#include <optional>

namespace mossleaf {

// The texts of the pane's status bar and zoom label; numbers are plain, without grouping.
class PaneStatusText
{
public:
    // "선택 영역 12자 · 3단어" for a non-empty selection, else the whole note's counts.
    static QString selectionStats(const EditorSelectionState &selection, qsizetype characterCount,
                                  qsizetype wordCount);
    // "줄 3, 열 7".
    static QString caretPosition(const EditorSelectionState &selection);
    // "코드 블록 · swift" while the caret is in a code block.
    static std::optional<QString> codeBlock(const EditorSelectionState &selection);
    // "저장 중…", "저장되지 않은 변경 사항" or "저장됨", in that precedence.
    static QString saveState(bool isSaving, bool hasUnsavedChanges);
    // "110%".
    static QString zoom(int percent);
    // User-perceived characters.
    static qsizetype graphemeCount(const QString &text);

    PaneStatusText() = delete;
};

} // namespace mossleaf
