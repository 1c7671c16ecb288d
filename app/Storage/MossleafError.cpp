/*
 * Exception holding a message plus a UTF-8 copy that what() returns.
 */
#include "Storage/MossleafError.h"

namespace mossleaf {

MossleafError::MossleafError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

const char *MossleafError::what() const noexcept
{
    return m_utf8.constData();
}

} // namespace mossleaf
