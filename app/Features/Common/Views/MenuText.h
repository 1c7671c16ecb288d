#pragma once

#include <QString>

namespace mossleaf {

// Menu and button texts read "&" as a mnemonic mark; user text must show it as typed.
class MenuText
{
public:
    MenuText() = delete;

    static QString verbatim(QString text);
};

} // namespace mossleaf
