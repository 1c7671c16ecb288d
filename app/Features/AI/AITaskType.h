#pragma once

#include "Features/AI/AIContextScope.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// What the user can ask the assistant for, in the order the panel lists them.
enum class AITaskType {
    summarize,
    polish,
    spellCheck,
    formalTone,
    concise,
    expand,
    translate,
    generateTitle,
    generateTOC,
    continueWriting,
    extractKeyPoints,
    convertToTable,
    explainSelection,
    explainCppCode,
    explainRustCode,
    findCodeErrors,
    refactorCode,
    generateComments,
    convertCppToRust,
    convertRustToCpp,
    custom,
};

QString toString(AITaskType value);
std::optional<AITaskType> aiTaskTypeFromString(QStringView text);
QList<AITaskType> allAITaskTypes();
QString title(AITaskType value);
// The text the model receives; empty for custom, whose prompt the user writes.
QString instruction(AITaskType value);
AIContextScope defaultScope(AITaskType value);

} // namespace mossleaf
