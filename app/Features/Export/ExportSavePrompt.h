#pragma once

#include "Features/Export/ExportFormat.h"

#include <QString>

#include <functional>
#include <optional>

namespace mossleaf {

// Asks the user where to write an export. The question does not block: the answer comes later,
// on the GUI thread, exactly once.
class ExportSavePrompt
{
public:
    using Answer = std::function<void(std::optional<QString> path)>;

    virtual ~ExportSavePrompt() = default;

    // suggestedName carries the format's extension; nullopt for a cancelled question.
    virtual void ask(const QString &suggestedName, ExportFormat format, Answer answer) = 0;
};

} // namespace mossleaf
