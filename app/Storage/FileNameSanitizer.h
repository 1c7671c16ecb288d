#pragma once

#include <QString>

namespace mossleaf {

// Turns any text (a note title, an attachment identifier or file name) into a name usable for
// one file-system entry. Never adds or removes an extension. The same text always gives the same
// name, so a file saved under a sanitised name is found again by sanitising the same text.
class FileNameSanitizer
{
public:
    // At most 150 user-perceived characters and at most 200 UTF-8 bytes, so that a long Korean
    // title plus an extension stays within the 255-byte file name limit.
    static constexpr int maximumCharacters = 150;
    static constexpr int maximumUtf8Bytes = 200;

    // Returns fallback unchanged (not sanitised) when nothing usable is left of text.
    static QString sanitize(const QString &text,
                            const QString &fallback = QStringLiteral("제목 없음"));
};

} // namespace mossleaf
