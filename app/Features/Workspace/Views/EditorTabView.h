#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace mossleaf {

// One tab of the tab strip: draws the title, the close glyph and the active and hovered marks,
// and catches every pointer event aimed at the tab. A left press selects the tab, or closes it
// in the close zone while the glyph shows; a middle click closes it anywhere; a sideways drag
// reports target positions for reordering. It knows nothing of notes: the strip binds the
// callbacks to the tab's note.
class EditorTabView : public QWidget
{
    Q_OBJECT

public:
    // The rightmost part of the tab that closes it while the close glyph shows.
    static constexpr double closeZoneWidth = 30;
    static constexpr int horizontalInset = 10;
    static constexpr int titleGlyphSpacing = 6;
    static constexpr int glyphFrame = 16;
    static constexpr int glyphSide = 8;
    static constexpr int cornerRadius = 7;
    static constexpr int activeBarHeight = 2;

    explicit EditorTabView(QWidget *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int tabCount() const { return m_tabCount; }
    void setTabCount(int count) { m_tabCount = count; }
    // The strip's tab width, which need not be a whole number of pixels.
    double tabWidth() const { return m_tabWidth; }
    void setTabWidth(double width) { m_tabWidth = width; }
    // A sideways drag shorter than this reports nothing.
    double dragThreshold() const { return m_tabWidth / 3; }
    const QString &title() const { return m_title; }
    // Plain text: shown, offered as tooltip and read out exactly as given.
    void setTitle(const QString &title);
    bool showsClose() const { return m_showsClose; }
    void setShowsClose(bool showsClose);
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered);

    // Where the title is drawn; the same whether or not the close glyph shows.
    QRectF titleRect() const;
    QRectF closeGlyphRect() const;

    // The secondary text colour of the strip: an inactive title, the glyphs.
    static QColor secondaryColor(const QPalette &palette);

    std::function<void()> onSelect;
    std::function<void()> onClose;
    std::function<void(bool entered)> onHoverChanged;
    std::function<void(int target)> onDragToTarget;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static void call(const std::function<void()> &callback);

    int m_index = 0;
    int m_tabCount = 1;
    double m_tabWidth = 150;
    QString m_title;
    bool m_showsClose = false;
    bool m_isActive = false;
    bool m_isHovered = false;
    // Set together by a left press and cleared by its release; the press point is in window
    // coordinates, since the tab itself moves while it is dragged.
    std::optional<QPointF> m_dragStartPoint;
    std::optional<int> m_dragOriginIndex;
    bool m_dragIsMoving = false;
};

} // namespace mossleaf
