#pragma once

#include <QString>
#include <QTextCharFormat>

namespace mossleaf {

// Cuts the line a search result shows: a window of the note's text around the first place the
// query occurs, with the occurrence as its own run to be drawn highlighted.
class SearchSnippetBuilder
{
public:
    // Three runs in reading order; only `match` carries the highlight. A snippet without an
    // occurrence has everything in `head` and an empty match.
    struct Snippet
    {
        QString head;
        QString match;
        QString tail;

        QString text() const { return head + match + tail; }
        bool operator==(const Snippet &) const = default;
    };

    static constexpr int defaultRadius = 40;
    static constexpr int fallbackLength = 100;

    // Case- and diacritic-insensitive; radius counts user-perceived characters on each side
    // (a negative radius counts as 0). Never empty for a non-empty text.
    static Snippet highlightedSnippet(const QString &text, const QString &query,
                                      int radius = defaultRadius);

    // The look of the matched run: translucent yellow behind the palette's text colour.
    static QTextCharFormat highlightFormat();

    SearchSnippetBuilder() = delete;
};

} // namespace mossleaf
