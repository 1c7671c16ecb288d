#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// How an answer goes back into the note.
enum class AIApplyAction {
    replaceSelection,
    insertBelowSelection,
    insertAtEnd,
    newNote,
    panelOnly
};

QString toString(AIApplyAction value);
std::optional<AIApplyAction> aiApplyActionFromString(QStringView text);
QList<AIApplyAction> allAIApplyActions();
QString title(AIApplyAction value);
// The actions that change the open note; a revision is stored before them.
bool modifiesDocument(AIApplyAction value);
// The editor command that carries the answer, empty for the actions that send none.
QString editorCommand(AIApplyAction value);

} // namespace mossleaf
