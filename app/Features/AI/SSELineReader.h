#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace mossleaf {

// Cuts a byte stream into text lines ending at LF, CR LF or CR, whatever the chunking. A line is
// decoded only when whole; one that is not UTF-8 is dropped, and one longer than the limit is
// dropped while it arrives, so it is never held whole.
class SSELineReader
{
public:
    static constexpr qsizetype maximumLineBytes = 1024 * 1024;

    // The lines the bytes complete.
    QList<QString> feed(const QByteArray &bytes);
    // The last line when the stream ended without a line end.
    QList<QString> finish();

private:
    void endLine(QList<QString> &lines);

    QByteArray m_line;
    bool m_overlong = false;
    bool m_afterCarriageReturn = false;
};

} // namespace mossleaf
