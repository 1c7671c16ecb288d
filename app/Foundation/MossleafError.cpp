/*
 * An exception that carries a message for the user, with a UTF-8 copy that backs what().
 */
#include "Foundation/MossleafError.h"

namespace mossleaf {

MossleafError::MossleafError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

const char *MossleafError::what() const noexcept
{
    return m_utf8.constData();
}

QString MossleafError::messageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const MossleafError *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

} // namespace mossleaf
