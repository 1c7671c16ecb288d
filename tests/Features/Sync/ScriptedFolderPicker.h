#pragma once

#include "Features/Sync/SyncFolderPicker.h"

namespace mossleaf {

// Answers the folder panel with a set path, or as cancelled when none is set.
class ScriptedFolderPicker : public SyncFolderPicker
{
public:
    std::optional<QString> pickFolder(const QString &message, const QString &prompt) override
    {
        lastMessage = message;
        lastPrompt = prompt;
        return answer;
    }

    std::optional<QString> answer;
    QString lastMessage;
    QString lastPrompt;
};

} // namespace mossleaf
