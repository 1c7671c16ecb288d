#include "Services/WidgetDeepLink.h"

#include "Foundation/UuidText.h"

#include <QRegularExpression>

namespace mossleaf {

namespace {

struct URLParts
{
    QString scheme;
    std::optional<QString> host;
    QString path;
};

// Splits a URL the way RFC 3986 reads it, keeping the letter case of every part.
std::optional<URLParts> splitURL(const QString &url)
{
    static const QRegularExpression pattern(
        QStringLiteral(
            "\\A([A-Za-z][A-Za-z0-9+.\\-]*):(?://([^/?#]*))?([^?#]*)(?:\\?[^#]*)?(?:#.*)?\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(url);
    if (!match.hasMatch())
        return std::nullopt;

    URLParts parts;
    parts.scheme = match.captured(1);
    if (match.capturedStart(2) != -1) {
        QString authority = match.captured(2);
        authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
        // A port follows the last colon unless the host is a bracketed IPv6 address.
        const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
        if (colon != -1 && colon > authority.lastIndexOf(QLatin1Char(']')))
            authority.truncate(colon);
        if (!authority.isEmpty())
            parts.host = QUrl::fromPercentEncoding(authority.toUtf8());
    }
    parts.path = QUrl::fromPercentEncoding(match.captured(3).toUtf8());
    return parts;
}

// The last non-empty segment; "/" for a path of slashes only.
QString lastPathComponent(const QString &path)
{
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return path.isEmpty() ? QString() : QStringLiteral("/");
    return segments.last();
}

} // namespace

QString WidgetDeepLink::scheme()
{
    return QStringLiteral("mossleaf");
}

QUrl WidgetDeepLink::openNoteURL(const QUuid &noteID)
{
    return QUrl(scheme() + QStringLiteral("://note/") + UuidText::toText(noteID));
}

QUrl WidgetDeepLink::newNoteURL()
{
    return QUrl(scheme() + QStringLiteral("://new"));
}

std::optional<WidgetDeepLink> WidgetDeepLink::fromURL(const QString &url)
{
    // Text that is no URL at all (spaces, control characters) is never a link.
    if (!QUrl(url, QUrl::StrictMode).isValid())
        return std::nullopt;
    const std::optional<URLParts> parts = splitURL(url);
    if (!parts || parts->scheme != scheme() || !parts->host)
        return std::nullopt;
    if (*parts->host == u"new")
        return newNote();
    if (*parts->host != u"note")
        return std::nullopt;
    const std::optional<QUuid> noteID = UuidText::fromText(lastPathComponent(parts->path));
    if (!noteID)
        return std::nullopt;
    return openNote(*noteID);
}

} // namespace mossleaf
