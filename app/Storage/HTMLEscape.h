#pragma once

#include <QString>

namespace mossleaf {

// Makes text safe in HTML element content and in double-quoted attribute values.
class HTMLEscape
{
public:
    // Escapes "&" (first, so an existing entity is escaped again), "<", ">" and the double
    // quote; the apostrophe and every other character pass unchanged.
    static QString escape(const QString &text);
};

} // namespace mossleaf
