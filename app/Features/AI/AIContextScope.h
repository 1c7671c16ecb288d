#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// Which text of the note a task works on.
enum class AIContextScope { selectionOnly, fullDocument, codeBlockOnly };

QString toString(AIContextScope value);
std::optional<AIContextScope> aiContextScopeFromString(QStringView text);
QList<AIContextScope> allAIContextScopes();
QString title(AIContextScope value);

} // namespace mossleaf
