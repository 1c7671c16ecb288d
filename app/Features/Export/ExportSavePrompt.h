#pragma once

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

    // suggestedName carries the format's extension; contentType is the one MIME type offered.
    // The answer is nullopt for a cancelled question.
    virtual void ask(const QString &suggestedName, const QString &contentType, Answer answer) = 0;
};

} // namespace mossleaf
