#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStyle>

class QStyleOptionViewItem;

namespace mossleaf {

// The fonts, colours and spacing shared by the note rows and the search-hit rows.
class NoteRowStyle
{
public:
    static constexpr int verticalPadding = 4;
    static constexpr int horizontalPadding = 8;
    static constexpr int lineSpacing = 4;

    explicit NoteRowStyle(const QStyleOptionViewItem &option);

    QFont headline;
    QFont subheadline;
    QFont caption;
    QColor primary;
    QColor secondary;
    QColor tertiary;

    int headlineHeight() const;
    int subheadlineHeight() const;
    int captionHeight() const;
    // Fills the row's background for its selection state.
    static void paintBackground(QPainter *painter, const QStyleOptionViewItem &option);
};

} // namespace mossleaf
