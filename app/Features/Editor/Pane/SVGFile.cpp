/*
 * Loads and saves diagram SVG text as UTF-8 with a 50 MB cap on reads. failRead and failWrite turn
 * every failure into a MossleafError whose message puts the Korean operation text before the
 * reason.
 */
#include "Features/Editor/Pane/SVGFile.h"

#include "Foundation/MossleafError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace mossleaf {
namespace {

[[noreturn]] void failRead(const QString &reason)
{
    throw MossleafError(QStringLiteral("SVG를 불러오지 못했습니다: ") + reason);
}

[[noreturn]] void failWrite(const QString &reason)
{
    throw MossleafError(QStringLiteral("SVG로 저장하지 못했습니다: ") + reason);
}

} // namespace

QString SVGFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        failRead(QStringLiteral("파일을 열 수 없습니다."));
    // The size check refuses a large file before any of it is read.
    if (file.size() > maximumBytes)
        failRead(QStringLiteral("파일이 50MB보다 큽니다."));
    // Read one byte past the limit, so a file that grows meanwhile is still refused.
    const QByteArray bytes = file.read(maximumBytes + 1);
    if (file.error() != QFileDevice::NoError)
        failRead(QStringLiteral("파일을 읽을 수 없습니다."));
    if (bytes.size() > maximumBytes)
        failRead(QStringLiteral("파일이 50MB보다 큽니다."));
    // Decoding the whole buffer in one stateless call makes any invalid or truncated UTF-8
    // sequence set hasError.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        failRead(QStringLiteral("UTF-8 텍스트 파일이 아닙니다."));
    return text;
}

void SVGFile::write(const QString &path, const QString &svgText)
{
    // QSaveFile replaces the target only on commit, so a failed or short write leaves the old file
    // in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        failWrite(QStringLiteral("파일을 만들 수 없습니다."));
    const QByteArray bytes = svgText.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        failWrite(QStringLiteral("파일을 쓸 수 없습니다."));
}

} // namespace mossleaf
