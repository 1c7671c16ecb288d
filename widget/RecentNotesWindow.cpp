/*
 * Hosts the view in a frameless tool window kept below others, and reads snapshots through the
 * provider. reload fills m_entry, re-arms the single-shot timer for the timeline's reload time,
 * and calls render, which hands the entry to the view. The folder watcher's changed signal and the
 * timer both lead back to reload. Press, move and release together tell clicks, which open the
 * link under the pointer through the opener, from drags, which move the window. The size family
 * and position are saved in settings under the group kind().
 */
#include "RecentNotesWindow.h"

#include "CompositorCheck.h"
#include "LinkOpener.h"
#include "RecentNotesWidgetView.h"
#include "SnapshotFolderWatcher.h"
#include "WidgetLog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QStyleHints>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace mossleaf {

namespace {

const QString familyKey = QStringLiteral("family");
const QString positionKey = QStringLiteral("position");

// A new settings object each time; every caller opens the kind() group on it.
QSettings widgetSettings()
{
    return QSettings(QStringLiteral("Mossleaf"), QStringLiteral("Mossleaf"));
}

} // namespace

QString RecentNotesWindow::kind()
{
    return QStringLiteral("MossleafRecentNotes");
}

RecentNotesWindow::RecentNotesWindow(const QString &snapshotFolder,
                                     std::unique_ptr<LinkOpener> opener,
                                     std::optional<WidgetFamily> family, bool isPreview)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint),
      m_provider(snapshotFolder), m_opener(std::move(opener)), m_isPreview(isPreview),
      m_view(new RecentNotesWidgetView(this))
{
    setObjectName(kind());
    setWindowTitle(QStringLiteral("최근 메모"));
    // Translucent only while a compositor runs; without one, paintEvent fills the whole rectangle
    // opaquely.
    m_translucent = CompositorCheck::isCompositing();
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    QSettings settings = widgetSettings();
    settings.beginGroup(kind());
    // The family from the command line wins, then the saved string if it parses, else medium.
    m_family = family.value_or(widgetFamilyFromString(settings.value(familyKey).toString())
                                   .value_or(WidgetFamily::medium));
    if (settings.contains(positionKey))
        move(settings.value(positionKey).toPoint());
    setFixedSize(windowSize(m_family));

    m_reloadTimer.setSingleShot(true);
    connect(&m_reloadTimer, &QTimer::timeout, this, &RecentNotesWindow::reload);
    // A preview has no watcher, and reload never starts the timer in a preview, so the
    // constructor's reload is its only read.
    if (!m_isPreview) {
        m_watcher = new SnapshotFolderWatcher(snapshotFolder, this);
        connect(m_watcher, &SnapshotFolderWatcher::changed, this, &RecentNotesWindow::reload);
    }
    reload();
}

RecentNotesWindow::~RecentNotesWindow() = default;

void RecentNotesWindow::setFamily(WidgetFamily family)
{
    // Saved at once, so the next start uses it unless the command line names a family.
    m_family = family;
    QSettings settings = widgetSettings();
    settings.beginGroup(kind());
    settings.setValue(familyKey, toString(family));
    setFixedSize(windowSize(family));
    render();
}

void RecentNotesWindow::reload()
{
    if (m_isPreview) {
        m_entry = m_provider.snapshot(true);
        render();
        return;
    }
    const RecentNotesTimeline timeline = m_provider.timeline();
    // The provider's timeline always holds exactly one entry, so constFirst has an element.
    m_entry = timeline.entries.constFirst();
    const double wait = timeline.reloadAfter.secondsSince(Date::now());
    // Converts seconds to milliseconds, rounding up, and clamps to 0 to 1e9 so the int cannot
    // overflow. For example, 899.9996 s gives 900000 ms; a reload time already past gives 0, which
    // fires at once.
    m_reloadTimer.start(int(std::clamp(std::ceil(wait * 1000), 0.0, 1e9)));
    if (m_entry.notes)
        qCInfo(widgetLog).noquote() << "reloaded:" << m_entry.notes->size() << "notes";
    else
        qCInfo(widgetLog).noquote() << "reloaded: no snapshot";
    render();
}

void RecentNotesWindow::render()
{
    m_view->setEntry(m_family, m_entry, Date::now());
}

void RecentNotesWindow::paintEvent(QPaintEvent *)
{
    // Logged once per window, on the first paint only.
    if (!m_painted) {
        m_painted = true;
        qCInfo(widgetLog) << "first paint";
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = palette().color(QPalette::Window);
    if (!m_translucent) {
        painter.fillRect(rect(), background);
        return;
    }
    // Semi-transparent window colour in a rectangle with 16-pixel rounded corners; the corners
    // outside it stay clear.
    background.setAlphaF(0.88f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

void RecentNotesWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Window coordinates of the press; each press starts out as a click.
    m_pressPosition = event->position().toPoint();
    m_dragging = false;
}

void RecentNotesWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressPosition)
        return;
    // Each drag step moves the window by this offset, which brings the pointer back near the press
    // point, so the offset is the travel since the last step.
    const QPoint offset = event->position().toPoint() - *m_pressPosition;
    // A move stays a click until its Manhattan length reaches the platform's drag distance; once
    // dragging, every move shifts the window.
    if (!m_dragging && offset.manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    move(pos() + offset);
}

void RecentNotesWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressPosition)
        return;
    const bool click = !m_dragging;
    m_pressPosition.reset();
    m_dragging = false;
    // A released drag opens nothing.
    if (!click)
        return;
    // The press point is mapped from window to view coordinates; a click outside every link does
    // nothing.
    if (const std::optional<QUrl> link =
            m_view->linkAt(m_view->mapFrom(this, event->position().toPoint()))) {
        m_opener->open(*link);
    }
}

void RecentNotesWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const std::array<std::pair<WidgetFamily, QString>, 3> sizes{{
        {WidgetFamily::small, QStringLiteral("작게")},
        {WidgetFamily::medium, QStringLiteral("중간")},
        {WidgetFamily::large, QStringLiteral("크게")},
    }};
    for (const auto &[family, label] : sizes) {
        QAction *action =
            menu.addAction(label, this, [this, family = family] { setFamily(family); });
        action->setCheckable(true);
        action->setChecked(family == m_family);
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("닫기"), this, &QWidget::close);
    // exec blocks until the menu closes, so the stack-held menu and its actions outlive every
    // choice.
    menu.exec(event->globalPos());
}

void RecentNotesWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Moves while hidden, such as the constructor's restore, are not written back.
    if (!isVisible())
        return;
    QSettings settings = widgetSettings();
    settings.beginGroup(kind());
    settings.setValue(positionKey, pos());
}

} // namespace mossleaf
