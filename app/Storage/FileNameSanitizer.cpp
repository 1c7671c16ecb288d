#include "Storage/FileNameSanitizer.h"

#include "Foundation/Graphemes.h"

#include <QStringView>
#include <algorithm>

namespace mossleaf {

namespace {

bool isForbidden(QChar character)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return forbidden.contains(character);
}

QString withoutControlCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const QChar::Category category = QChar::category(codePoint);
        if (category != QChar::Other_Control && category != QChar::Other_Format) {
            result.append(text.at(i));
            if (pair)
                result.append(text.at(i + 1));
        }
        if (pair)
            ++i;
    }
    return result;
}

// The longest prefix that ends on a grapheme boundary and stays within both limits.
QString graphemePrefix(const QString &text, int maximumCharacters, int maximumUtf8Bytes)
{
    qsizetype end = 0;
    qsizetype bytes = 0;
    int characters = 0;
    for (const qsizetype next : Graphemes::boundaries(text)) {
        if (characters == maximumCharacters)
            break;
        bytes += QStringView(text).sliced(end, next - end).toUtf8().size();
        if (bytes > maximumUtf8Bytes)
            break;
        end = next;
        ++characters;
    }
    return text.left(end);
}

} // namespace

QString FileNameSanitizer::sanitize(const QString &text, const QString &fallback)
{
    QString name = text;
    for (QChar &character : name) {
        if (isForbidden(character))
            character = u'-';
    }
    name = withoutControlCharacters(name);
    // The control characters are gone, so what Qt trims is exactly the separators (category Z).
    QStringView view = QStringView(name).trimmed();
    while (view.startsWith(u'.'))
        view = view.sliced(1);
    // Nothing but dashes is no name, though dashes at the ends of a name stay.
    if (std::all_of(view.begin(), view.end(), [](QChar character) { return character == u'-'; }))
        return fallback;
    const QString result = graphemePrefix(view.toString(), maximumCharacters, maximumUtf8Bytes);
    // A single cluster longer than the byte limit leaves nothing to use.
    return result.isEmpty() ? fallback : result;
}

} // namespace mossleaf
