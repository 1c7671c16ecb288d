#pragma once

#include <QString>
#include <QtGlobal>

namespace mossleaf {

// One entry of the code-block language menu: the identifier the editor page receives and the
// name the menu shows.
struct CodeLanguageOption
{
    QString value;
    QString label;

    // Options sharing a value are still different options when their labels differ.
    const QString &id() const { return value; }

    bool operator==(const CodeLanguageOption &) const = default;
};

size_t qHash(const CodeLanguageOption &option, size_t seed = 0) noexcept;

} // namespace mossleaf
