#pragma once

#include <QHash>
#include <QList>
#include <QPropertyAnimation>
#include <QRect>
#include <QUuid>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QToolButton;

namespace mossleaf {

class EditorTabView;
class OpenTabsViewModel;

// The row of tabs above the editor panes: one tab per open note in the model's order, the
// active one marked, the close glyph on the active and the hovered tab, and an optional
// new-tab button that stays at the right end. Pressing a tab makes its note active, closing
// hands activity to the tab the model names, and dragging a tab sideways reorders the tabs.
// The strip hides itself, taking no space, while no tab is open.
//
// The active note is the note list's selection, held outside: the strip takes it in through
// setActiveNoteID and reports its own changes through activeNoteIDChanged.
class EditorTabBarView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double minTabWidth = 96;
    static constexpr double maxTabWidth = 220;
    static constexpr int tabSpacing = 1;
    static constexpr int newTabButtonWidth = 36;
    // At the reference caption size; the bar grows and shrinks with the font.
    static constexpr int baseBarHeight = 34;
    static constexpr double referencePointSize = 10;
    static constexpr int animationMs = 150;

    // The model must outlive the strip. Without a new-tab action the strip has no new-tab
    // button.
    explicit EditorTabBarView(OpenTabsViewModel *tabsViewModel, std::function<void()> onNewTab = {},
                              QWidget *parent = nullptr);

    const std::optional<QUuid> &activeNoteID() const { return m_activeNoteID; }
    // Marks the note's tab; when the note changed and has a tab, scrolls that tab to the middle.
    void setActiveNoteID(const std::optional<QUuid> &noteID);
    const std::optional<QUuid> &hoveredID() const { return m_hoveredID; }
    int barHeight() const { return m_barHeight; }

    // The width of each tab when count tabs and their gaps share the available width: between
    // minTabWidth and maxTabWidth, so a long row scrolls and a short one ends early.
    static double tabWidth(int count, double availableWidth);

    EditorTabView *tab(const QUuid &noteID) const { return m_tabs.value(noteID); }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QToolButton *newTabButton() const { return m_newTabButton; }

Q_SIGNALS:
    // A tab was selected or closed: the note to show, also when it did not change.
    void activeNoteIDChanged(const std::optional<QUuid> &noteID);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // A mouse wheel turned up or down scrolls the row sideways.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Brings the tabs in line with the model once per event-loop turn, so the two steps of a
    // move leave a dragged tab's widget, and its mouse grab, in place.
    void scheduleSync();
    void syncTabs();
    EditorTabView *makeTab(const QUuid &noteID);
    void applyTitles();
    void applyTabStates();
    void layoutTabs(bool animated);
    QRect targetGeometry(int index, double width) const;
    void scrollToTab(const QUuid &noteID);
    void updateBarHeight();
    void updateNewTabIcon();

    void selectTab(const QUuid &noteID);
    void closeTab(const QUuid &noteID);
    void updateHover(bool entered, const QUuid &noteID);
    void dragTab(const QUuid &noteID, int target);
    void writeActiveNoteID(const std::optional<QUuid> &noteID);

    struct Move
    {
        EditorTabView *tab;
        QRect from;
        QRect to;
    };

    OpenTabsViewModel *m_tabsViewModel;
    std::function<void()> m_onNewTab;
    std::optional<QUuid> m_activeNoteID;
    std::optional<QUuid> m_hoveredID;
    int m_barHeight = baseBarHeight;
    double m_tabWidth = maxTabWidth;
    bool m_syncPending = false;
    QScrollArea *m_scrollArea;
    QWidget *m_row;
    QToolButton *m_newTabButton = nullptr;
    QHash<QUuid, EditorTabView *> m_tabs;
    QList<Move> m_moves;
    QVariantAnimation m_moveAnimation;
    QPropertyAnimation m_scrollAnimation;
};

} // namespace mossleaf
