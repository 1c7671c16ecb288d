/*
 * Watches the snapshot folder, or its nearest existing parent while the folder is missing, and
 * turns bursts of folder changes into one changed signal. Each change restarts the single-shot
 * settle timer. On timeout the watch is moved first and changed is emitted after.
 */
#include "SnapshotFolderWatcher.h"

#include <QDir>
#include <QFileInfo>

namespace mossleaf {

SnapshotFolderWatcher::SnapshotFolderWatcher(QString folder, QObject *parent)
    : QObject(parent), m_folder(QDir::cleanPath(std::move(folder)))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    // start() with no argument restarts the 200 ms countdown, so only the last change in a burst
    // reaches the timeout.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // The folder may have appeared or gone: move the watch before anyone reads.
        watchNearestFolder();
        Q_EMIT changed();
    });
    watchNearestFolder();
}

QString SnapshotFolderWatcher::watchedFolder() const
{
    const QStringList folders = m_watcher.directories();
    return folders.isEmpty() ? QString() : folders.first();
}

void SnapshotFolderWatcher::watchNearestFolder()
{
    QString nearest = m_folder;
    // Climbs to parents until one exists, stopping at the root or an empty path. For example, a
    // missing a/b/c under an existing a gives a.
    while (!QFileInfo(nearest).isDir() && nearest != QDir::rootPath() && !nearest.isEmpty())
        nearest = QFileInfo(nearest).absolutePath();
    // The watch is already there, so nothing is removed or added.
    if (nearest == watchedFolder())
        return;
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_watcher.addPath(nearest);
}

} // namespace mossleaf
