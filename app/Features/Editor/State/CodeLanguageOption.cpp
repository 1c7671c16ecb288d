/*
 * Hashes an option from both its value and its label, as equality compares both.
 */
#include "Features/Editor/State/CodeLanguageOption.h"

#include <QHashFunctions>

namespace mossleaf {

size_t qHash(const CodeLanguageOption &option, size_t seed) noexcept
{
    return qHashMulti(seed, option.value, option.label);
}

} // namespace mossleaf
