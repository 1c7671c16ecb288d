/*
 * Mirrors OpenTabsViewModel as a strip of EditorTabView widgets on a row inside a scroll area.
 * Model list changes are gathered into one syncTabs per event-loop turn, which creates or deletes
 * widgets and then calls layoutTabs to size them, sliding tabs already shown with one shared
 * animation. Tab callbacks lead to selectTab, closeTab, updateHover and dragTab. These change the
 * model or the active note, and a new active note is reported through activeNoteIDChanged. Font
 * changes recompute the bar height, and palette changes redraw the new-tab icon.
 */
#include "Features/Workspace/Views/EditorTabBarView.h"

#include "Features/Workspace/OpenTabsViewModel.h"
#include "Features/Workspace/Views/EditorTabView.h"
#include "Features/Workspace/Views/SymbolIcon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace mossleaf {

namespace {

constexpr int newTabSymbolSide = 12;

// Each edge moves linearly. For example, at progress 0.25 a width going from 100 to 200 is 125.
QRect interpolated(const QRect &from, const QRect &to, double progress)
{
    const auto mix = [progress](int a, int b) { return int(std::lround(a + (b - a) * progress)); };
    return QRect(QPoint(mix(from.left(), to.left()), mix(from.top(), to.top())),
                 QSize(mix(from.width(), to.width()), mix(from.height(), to.height())));
}

} // namespace

EditorTabBarView::EditorTabBarView(OpenTabsViewModel *tabsViewModel, std::function<void()> onNewTab,
                                   QWidget *parent)
    : QWidget(parent), m_tabsViewModel(tabsViewModel), m_onNewTab(std::move(onNewTab)),
      m_scrollArea(new QScrollArea(this)), m_row(new QWidget)
{
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // With both scroll bars hidden, the row moves only through the wheel filter and scrollToTab.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_row);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    m_scrollArea->viewport()->installEventFilter(this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea, 1);
    // Without a callback m_newTabButton stays null, and every later use checks for that.
    if (m_onNewTab) {
        m_newTabButton = new QToolButton(this);
        m_newTabButton->setAutoRaise(true);
        m_newTabButton->setFocusPolicy(Qt::NoFocus);
        m_newTabButton->setIconSize(QSize(newTabSymbolSide, newTabSymbolSide));
        m_newTabButton->setToolTip(QStringLiteral("새 탭 (Ctrl+T)"));
        m_newTabButton->setAccessibleName(QStringLiteral("새 탭"));
        connect(m_newTabButton, &QToolButton::clicked, this, [this] { m_onNewTab(); });
        layout->addWidget(m_newTabButton);
        updateNewTabIcon();
    }

    m_moveAnimation.setDuration(animationMs);
    m_moveAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    m_moveAnimation.setStartValue(0.0);
    m_moveAnimation.setEndValue(1.0);
    // One eased progress value from 0 to 1 places every pending move at the same fraction between
    // its from and to rectangles.
    connect(&m_moveAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &progress) {
                for (const Move &move : std::as_const(m_moves))
                    move.tab->setGeometry(interpolated(move.from, move.to, progress.toDouble()));
            });
    // The scroll animation drives the horizontal scroll bar's value property.
    m_scrollAnimation.setTargetObject(m_scrollArea->horizontalScrollBar());
    m_scrollAnimation.setPropertyName("value");
    m_scrollAnimation.setDuration(animationMs);
    m_scrollAnimation.setEasingCurve(QEasingCurve::InOutQuad);

    // List changes are deferred, while title changes apply at once because they neither create nor
    // remove widgets.
    connect(m_tabsViewModel, &OpenTabsViewModel::openNoteIDsChanged, this,
            &EditorTabBarView::scheduleSync);
    connect(m_tabsViewModel, &OpenTabsViewModel::titlesChanged, this,
            &EditorTabBarView::applyTitles);
    // The height is fixed before the first sync, so the first layout already uses the final bar
    // height.
    updateBarHeight();
    syncTabs();
}

void EditorTabBarView::setActiveNoteID(const std::optional<QUuid> &noteID)
{
    // Passing the current note again neither restyles nor re-scrolls.
    if (noteID == m_activeNoteID)
        return;
    m_activeNoteID = noteID;
    applyTabStates();
    if (noteID)
        scrollToTab(*noteID);
}

double EditorTabBarView::tabWidth(int count, double availableWidth)
{
    // An empty row returns early, which avoids dividing by zero.
    if (count <= 0)
        return maxTabWidth;
    // For 3 tabs in 500 px, (500 - 2) / 3 = 166, which is in range. For 10 tabs, (500 - 9) / 10 =
    // 49.1 is raised to 96, so the row becomes wider than the view and scrolls.
    const double raw = (availableWidth - tabSpacing * (count - 1)) / count;
    return std::min(maxTabWidth, std::max(minTabWidth, raw));
}

void EditorTabBarView::paintEvent(QPaintEvent *)
{
    // The strip paints its own background because the viewport and the row do not fill theirs.
    QPainter(this).fillRect(rect(), palette().color(QPalette::Window));
}

void EditorTabBarView::resizeEvent(QResizeEvent *)
{
    layoutTabs(false);
}

void EditorTabBarView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateBarHeight();
    else if (event->type() == QEvent::PaletteChange)
        updateNewTabIcon();
    QWidget::changeEvent(event);
}

bool EditorTabBarView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        // Only mostly vertical turns are turned sideways, with the vertical delta moved to x;
        // horizontal turns pass through. Returning true keeps the scroll area from also handling
        // the original event.
        if (std::abs(delta.y()) > std::abs(delta.x())) {
            QWheelEvent sideways(wheel->position(), wheel->globalPosition(), wheel->pixelDelta(),
                                 QPoint(delta.y(), 0), wheel->buttons(), wheel->modifiers(),
                                 wheel->phase(), wheel->inverted());
            QCoreApplication::sendEvent(m_scrollArea->horizontalScrollBar(), &sideways);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditorTabBarView::scheduleSync()
{
    // Several model signals in one turn, such as the two that moveTab emits, lead to a single
    // sync.
    if (m_syncPending)
        return;
    m_syncPending = true;
    QMetaObject::invokeMethod(this, &EditorTabBarView::syncTabs, Qt::QueuedConnection);
}

void EditorTabBarView::syncTabs()
{
    // The flag is cleared first, so a change made during the sync schedules another one.
    m_syncPending = false;
    const QList<QUuid> &noteIDs = m_tabsViewModel->openNoteIDs();
    const QSet<QUuid> open(noteIDs.begin(), noteIDs.end());
    for (auto it = m_tabs.begin(); it != m_tabs.end();) {
        if (open.contains(it.key())) {
            ++it;
            continue;
        }
        // A tab may be closing from inside its own event handler.
        it.value()->hide();
        it.value()->deleteLater();
        // Widgets for notes that are no longer open are dropped from the map straight away.
        it = m_tabs.erase(it);
    }
    // New tabs are collected here and shown only after layoutTabs has placed them.
    QSet<EditorTabView *> created;
    const int count = int(noteIDs.size());
    for (int index = 0; index < count; ++index) {
        EditorTabView *tab = m_tabs.value(noteIDs.at(index));
        if (!tab) {
            tab = makeTab(noteIDs.at(index));
            created.insert(tab);
        }
        // Every tab is told its position and the tab count.
        tab->setIndex(index);
        tab->setTabCount(count);
    }
    applyTitles();
    applyTabStates();
    // New tabs appear in place, being hidden while laid out; only the tabs already shown slide.
    layoutTabs(true);
    // These tabs were hidden during layout, so they skip the animation and appear at their target.
    for (EditorTabView *tab : std::as_const(created))
        tab->show();
    // Shown again only inside a parent, never as a window of its own.
    if (count == 0)
        hide();
    else if (parentWidget())
        show();
}

EditorTabView *EditorTabBarView::makeTab(const QUuid &noteID)
{
    // As children of the row, tabs scroll with it and are deleted with it.
    auto *tab = new EditorTabView(m_row);
    // The callbacks capture the note, not the index, so they stay correct after tabs are
    // reordered.
    tab->onSelect = [this, noteID] { selectTab(noteID); };
    tab->onClose = [this, noteID] { closeTab(noteID); };
    tab->onHoverChanged = [this, noteID](bool entered) { updateHover(entered, noteID); };
    tab->onDragToTarget = [this, noteID](int target) { dragTab(noteID, target); };
    m_tabs.insert(noteID, tab);
    return tab;
}

void EditorTabBarView::applyTitles()
{
    const QHash<QUuid, QString> &titles = m_tabsViewModel->titles();
    for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it)
        it.value()->setTitle(titles.value(it.key(), QStringLiteral("제목 없음")));
}

void EditorTabBarView::applyTabStates()
{
    for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it) {
        const bool active = m_activeNoteID == it.key();
        const bool hovered = m_hoveredID == it.key();
        it.value()->setActive(active);
        it.value()->setHovered(hovered);
        // The close glyph appears only on the active tab and the hovered tab.
        it.value()->setShowsClose(active || hovered);
    }
}

void EditorTabBarView::layoutTabs(bool animated)
{
    const QList<QUuid> &noteIDs = m_tabsViewModel->openNoteIDs();
    const int count = int(noteIDs.size());
    // The new-tab button's width is kept out of the space the tabs share.
    const int reserved = m_newTabButton ? newTabButtonWidth : 0;
    m_tabWidth = tabWidth(count, width() - reserved);
    // With 3 tabs of width 166, the row is 3 * 166 + 2 * 1 = 500 px wide.
    const int rowWidth =
        count > 0 ? int(std::lround(count * m_tabWidth + (count - 1) * tabSpacing)) : 0;
    m_row->resize(rowWidth, m_barHeight);
    // A new layout stops any running slide. Because each move starts from the tab's current
    // geometry, a tab caught mid-slide continues from where it is.
    m_moveAnimation.stop();
    m_moves.clear();
    for (int index = 0; index < count; ++index) {
        EditorTabView *tab = m_tabs.value(noteIDs.at(index));
        if (!tab)
            continue; // Opened since the last sync, which is on its way.
        tab->setTabWidth(m_tabWidth);
        const QRect target = targetGeometry(index, m_tabWidth);
        // Only visible tabs that actually change place are animated. Hidden new tabs and
        // unanimated layouts jump straight to the target.
        if (animated && tab->isVisible() && tab->geometry() != target)
            m_moves.append({tab, tab->geometry(), target});
        else
            tab->setGeometry(target);
    }
    if (!m_moves.isEmpty())
        m_moveAnimation.start();
}

QRect EditorTabBarView::targetGeometry(int index, double width) const
{
    // Edges rounded from the exact positions, so the tabs fill the row without drift.
    const double left = index * (width + tabSpacing);
    // With width 166.33 and spacing 1, index 1 starts at 167.33, giving x = 167 and right = 334.
    // Index 0 ends at 166, so the gap stays 1 px.
    const int x = int(std::lround(left));
    const int right = int(std::lround(left + width));
    return QRect(x, 0, right - x, m_barHeight);
}

void EditorTabBarView::scrollToTab(const QUuid &noteID)
{
    const qsizetype index = m_tabsViewModel->openNoteIDs().indexOf(noteID);
    // A note that is open but has no widget yet is skipped until the next sync creates one.
    if (index < 0 || !m_tabs.contains(noteID))
        return;
    QScrollBar *bar = m_scrollArea->horizontalScrollBar();
    const QRect target = targetGeometry(int(index), m_tabWidth);
    // This value centres the tab in the viewport. It is clamped to the scroll range, so tabs near
    // either end scroll only as far as the row allows.
    const int centred = target.center().x() - m_scrollArea->viewport()->width() / 2;
    m_scrollAnimation.stop();
    m_scrollAnimation.setStartValue(bar->value());
    m_scrollAnimation.setEndValue(std::clamp(centred, bar->minimum(), bar->maximum()));
    m_scrollAnimation.start();
}

void EditorTabBarView::updateBarHeight()
{
    // pointSizeF() is -1 for a font sized in pixels, and QFontInfo then gives the size actually
    // used.
    const double points =
        font().pointSizeF() > 0 ? font().pointSizeF() : QFontInfo(font()).pointSizeF();
    const double scale = points / referencePointSize;
    // At 12 pt the scale is 1.2, and 34 * 1.2 = 40.8 rounds to 41. The result is never below 1.
    m_barHeight = std::max(1, int(std::lround(baseBarHeight * scale)));
    setFixedHeight(m_barHeight);
    if (m_newTabButton)
        m_newTabButton->setFixedSize(newTabButtonWidth, m_barHeight);
    layoutTabs(false);
}

void EditorTabBarView::updateNewTabIcon()
{
    if (!m_newTabButton)
        return;
    // The symbol is drawn in the tab's secondary colour at the screen's pixel ratio, and it is
    // redrawn when the palette changes.
    m_newTabButton->setIcon(SymbolIcon::pixmap(QStringLiteral("plus"), newTabSymbolSide,
                                               EditorTabView::secondaryColor(palette()),
                                               devicePixelRatioF()));
}

void EditorTabBarView::selectTab(const QUuid &noteID)
{
    writeActiveNoteID(noteID);
}

void EditorTabBarView::closeTab(const QUuid &noteID)
{
    // The model decides which note becomes active after the close, and that note is then written
    // and reported.
    writeActiveNoteID(m_tabsViewModel->close(noteID, m_activeNoteID));
}

void EditorTabBarView::updateHover(bool entered, const QUuid &noteID)
{
    // Enter always takes over the hover. Leave clears it only when it still belongs to the tab
    // being left.
    if (entered)
        m_hoveredID = noteID;
    else if (m_hoveredID == noteID)
        m_hoveredID.reset();
    else
        return; // A late leave of a tab the pointer has already left for another.
    applyTabStates();
}

void EditorTabBarView::dragTab(const QUuid &noteID, int target)
{
    const qsizetype from = m_tabsViewModel->openNoteIDs().indexOf(noteID);
    // A note that is not open, or a drop onto its own index, changes nothing. The model clamps
    // targets past either end.
    if (from < 0 || target == from)
        return;
    m_tabsViewModel->moveTab(int(from), target);
}

void EditorTabBarView::writeActiveNoteID(const std::optional<QUuid> &noteID)
{
    // The change is measured before assignment. The signal fires even when nothing changed, but
    // scrolling happens only on a real change to a note.
    const bool changed = noteID != m_activeNoteID;
    m_activeNoteID = noteID;
    applyTabStates();
    Q_EMIT activeNoteIDChanged(noteID);
    if (changed && noteID)
        scrollToTab(*noteID);
}

} // namespace mossleaf
