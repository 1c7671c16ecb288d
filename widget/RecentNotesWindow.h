#pragma once

#include "RecentNotesProvider.h"
#include "WidgetFamily.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

namespace mossleaf {

class LinkOpener;
class RecentNotesWidgetView;
class SnapshotFolderWatcher;

// The widget's one window: frameless, below other windows, in one of three sizes. It reads the
// snapshot at start, after each change of the snapshot folder and when the timeline's reload
// time comes; a press that does not move opens the link under it, a drag moves the window. Its
// size and position are kept in the settings group named after the widget's kind.
class RecentNotesWindow : public QWidget
{
public:
    static QString kind();

    // family: as asked on the command line, else the remembered one, else medium. In a preview
    // the window shows the sample notes and reads no file.
    RecentNotesWindow(const QString &snapshotFolder, std::unique_ptr<LinkOpener> opener,
                      std::optional<WidgetFamily> family, bool isPreview);
    ~RecentNotesWindow() override;

    WidgetFamily family() const { return m_family; }
    void setFamily(WidgetFamily family);
    RecentNotesWidgetView *view() const { return m_view; }
    const RecentNotesEntry &entry() const { return m_entry; }
    // Reads the snapshot again (or takes the sample notes) and redraws; dates against now.
    void reload();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void render();

    RecentNotesProvider m_provider;
    std::unique_ptr<LinkOpener> m_opener;
    bool m_isPreview;
    WidgetFamily m_family;
    RecentNotesEntry m_entry;
    RecentNotesWidgetView *m_view;
    SnapshotFolderWatcher *m_watcher = nullptr;
    QTimer m_reloadTimer;
    bool m_translucent = false;
    bool m_painted = false;
    std::optional<QPoint> m_pressPosition;
    bool m_dragging = false;
};

} // namespace mossleaf
