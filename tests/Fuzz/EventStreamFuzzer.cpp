// libFuzzer target for the AI answer stream's line reader and event-line parser: random bytes in
// random chunks must give the same lines and pieces as the whole input at once, and never crash.
#include "Features/AI/OpenAIClient.h"
#include "Features/AI/SSELineReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace mossleaf;

namespace {

QList<QString> piecesOf(const QList<QString> &lines)
{
    QList<QString> pieces;
    for (const QString &line : lines) {
        if (const std::optional<SSEFragment> fragment = OpenAIClient::parseSSELine(line))
            pieces.append(fragment->kind == SSEFragment::Kind::done ? QStringLiteral("[DONE]")
                                                                    : fragment->text);
    }
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte seeds the chunk sizes; the rest is the stream.
    unsigned seed = data[0];
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    SSELineReader whole;
    QList<QString> wholeLines = whole.feed(stream);
    wholeLines += whole.finish();

    SSELineReader chunked;
    QList<QString> chunkedLines;
    for (qsizetype start = 0; start < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype length = 1 + qsizetype((seed >> 16) % 7);
        chunkedLines += chunked.feed(stream.mid(start, length));
        start += length;
    }
    chunkedLines += chunked.finish();

    if (wholeLines != chunkedLines || piecesOf(wholeLines) != piecesOf(chunkedLines))
        std::abort();
    return 0;
}
