#pragma once

#include "Features/Editor/State/CodeLanguageOption.h"

#include <QList>

namespace mossleaf {

// The languages a code block can be marked with, in the order the toolbar menu shows them.
class CodeLanguage
{
public:
    CodeLanguage() = delete;

    static const QList<CodeLanguageOption> &all();
};

} // namespace mossleaf
