#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace mossleaf {

// Tells when the snapshot folder may hold a new file: the writer replaces the file by a rename,
// which changes the folder. Until the folder exists its nearest existing parent is watched.
// Changes in quick succession give one signal, 200 ms after the last.
class SnapshotFolderWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int settleMilliseconds = 200;

    explicit SnapshotFolderWatcher(QString folder, QObject *parent = nullptr);

    // The folder being watched now: the snapshot folder or its nearest existing parent.
    QString watchedFolder() const;

Q_SIGNALS:
    void changed();

private:
    void watchNearestFolder();

    QString m_folder;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

} // namespace mossleaf
