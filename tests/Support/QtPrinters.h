#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable gtest failure output for Qt's string types.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}
