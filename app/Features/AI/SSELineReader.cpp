/*
 * Splits incoming event-stream bytes into whole lines. The unfinished tail of each chunk is held
 * in m_line between feed calls. A trailing CR is remembered so that its LF at the start of the
 * next chunk is not read as a second, empty line. finish flushes whatever remains when the stream
 * ends.
 */
#include "Features/AI/SSELineReader.h"

#include <QStringDecoder>

namespace mossleaf {

QList<QString> SSELineReader::feed(const QByteArray &bytes)
{
    QList<QString> lines;
    qsizetype start = 0;
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const char byte = bytes[index];
        if (byte != '\n' && byte != '\r')
            continue;
        // The LF of a CR LF split across two chunks ends no second line.
        const bool secondHalf = byte == '\n' && index == 0 && m_afterCarriageReturn;
        if (!secondHalf) {
            m_line.append(bytes.constData() + start, index - start);
            // An empty line is still emitted as an empty string, since blank lines separate events
            // in an event stream.
            endLine(lines);
        }
        if (byte == '\r' && index + 1 < bytes.size() && bytes[index + 1] == '\n')
            ++index;
        start = index + 1;
    }
    m_afterCarriageReturn = !bytes.isEmpty() && bytes.back() == '\r';
    // Once the line is overlong, its further bytes are discarded instead of buffered.
    if (!m_overlong)
        m_line.append(bytes.constData() + start, bytes.size() - start);
    if (m_line.size() > maximumLineBytes) {
        m_overlong = true;
        m_line.clear();
    }
    return lines;
}

QList<QString> SSELineReader::finish()
{
    QList<QString> lines;
    // An overlong line goes through endLine only to reset its state; it is still dropped.
    if (!m_line.isEmpty() || m_overlong)
        endLine(lines);
    return lines;
}

void SSELineReader::endLine(QList<QString> &lines)
{
    if (!m_overlong && m_line.size() <= maximumLineBytes) {
        // A fresh stateless decoder is used per line, so an invalid sequence in one line cannot
        // affect the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder.decode(m_line);
        if (!decoder.hasError())
            lines.append(line);
    }
    m_line.clear();
    m_overlong = false;
}

} // namespace mossleaf
