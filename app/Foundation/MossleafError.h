#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace mossleaf {

// Base of every error the application reports to the user: message() is the Korean text shown
// as it is.
class MossleafError : public std::exception
{
public:
    explicit MossleafError(QString message);

    const QString &message() const { return m_message; }
    // The Korean message of the application's own errors, otherwise the error's description.
    static QString messageOf(const std::exception &error);
    const char *what() const noexcept override;

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace mossleaf
