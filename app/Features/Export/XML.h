#pragma once

#include <QString>

namespace mossleaf {

// Escaping of every text and attribute value the DOCX writer puts into its XML.
class XML
{
public:
    XML() = delete;

    // Replaces "&", "<", ">", the double quote and the apostrophe by their entities, and drops
    // what XML 1.0 forbids in a document (controls other than tab, line feed and carriage
    // return, U+FFFE, U+FFFF, unpaired surrogates), so any text gives a well-formed part.
    static QString escape(const QString &text);
};

} // namespace mossleaf
