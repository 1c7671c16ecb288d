#include "Features/Export/RTFExporter.h"

#include "Features/Export/RTFWriter.h"
#include "Storage/AppError.h"

#include <QImage>
#include <QTextDocument>
#include <QUrl>

namespace mossleaf {

namespace {

// Reads only images given inline as data: URLs. QTextDocument would otherwise open any file
// path the page names, so relative, file: and remote references stay unread.
class DataURLTextDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource || name.scheme() != QLatin1String("data"))
            return {};
        const QByteArray encoded = name.toEncoded(QUrl::FullyEncoded);
        const qsizetype comma = encoded.indexOf(',');
        if (comma < 0)
            return {};
        const QByteArray header = encoded.mid(5, comma - 5);
        const QByteArray payload = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
        const QImage image = QImage::fromData(
            header.endsWith(";base64") ? QByteArray::fromBase64(payload) : payload);
        if (image.isNull())
            return {};
        return image;
    }
};

struct ImportedPage
{
    QByteArray rtf;
    QList<QByteArray> pngImages;
};

ImportedPage import(const QString &html)
{
    // A lone surrogate has no character to write; converting it would hide the fault.
    if (!QStringView(html).isValidUtf16())
        throw AppError::exportFailed(QStringLiteral("RTF"));
    DataURLTextDocument document;
    document.setHtml(html);
    const RTFWriter writer(document);
    return {writer.rtf(), writer.pngImages()};
}

} // namespace

QByteArray RTFExporter::rtfData(const QString &html)
{
    return import(html).rtf;
}

ExportPackage RTFExporter::rtfdPackage(const QString &html)
{
    const ImportedPage page = import(html);
    ExportPackage package;
    package.files.insert(QStringLiteral("TXT.rtf"), page.rtf);
    for (qsizetype index = 0; index < page.pngImages.size(); ++index)
        package.files.insert(QStringLiteral("image%1.png").arg(index + 1), page.pngImages[index]);
    return package;
}

} // namespace mossleaf
