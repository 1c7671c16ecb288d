/*
 * Holds the sync folder path and a needsReselection flag, and persists the folder as a
 * FolderBookmark in the keychain. restoreSavedFolder reads the keychain on a worker thread and
 * applies the result back on this object's thread. chooseFolder and clear change state directly
 * and bump m_generation, so a restore still in flight discards its result. Every change goes
 * through setState, which emits changed only when the path or the flag actually differs.
 */
#include "Features/Sync/FolderAccessService.h"

#include "Features/Sync/FolderBookmark.h"
#include "Features/Sync/SyncFolderPicker.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <unistd.h>

namespace mossleaf {

namespace {

// What the worker hands back. No data and no failure means no bookmark is saved, and the state is
// then left untouched.
struct KeychainRead
{
    std::optional<QByteArray> data;
    bool failed = false;
};

} // namespace

FolderAccessService::FolderAccessService(KeychainService keychain,
                                         std::shared_ptr<SyncFolderPicker> picker,
                                         WritableDirectoryChecker checker, QObject *parent)
    : QObject(parent), m_keychain(std::move(keychain)), m_picker(std::move(picker)),
      m_checker(std::move(checker))
{
}

bool FolderAccessService::isWritableDirectory(const QString &path)
{
    return QFileInfo(path).isDir() &&
           ::access(QFile::encodeName(path).constData(), R_OK | W_OK | X_OK) == 0;
}

void FolderAccessService::restoreSavedFolder()
{
    // Taken before the read and compared after it, to detect a pick or clear made in between.
    const quint64 generation = m_generation;
    // The keychain is copied into the task, so the worker thread never touches the member.
    QtConcurrent::run([keychain = m_keychain] {
        KeychainRead result;
        try {
            result.data = keychain.read(bookmarkAccount);
        } catch (const std::exception &) {
            result.failed = true;
        }
        return result;
    }).then(this, [this, generation](const KeychainRead &read) {
        if (generation == m_generation) {
            if (read.failed) {
                // A failed read keeps the current path but asks the user to pick again.
                setState(m_folderURL, true);
            } else if (read.data) {
                const std::optional<FolderBookmark> bookmark = FolderBookmark::fromData(*read.data);
                const std::optional<FolderBookmark::Resolution> resolution =
                    bookmark ? bookmark->resolve() : std::nullopt;
                if (!resolution || !m_checker(resolution->path)) {
                    setState(m_folderURL, true);
                } else {
                    // The existing flag is kept because reportFolderUnusable does not bump the
                    // generation, so its request survives a restore.
                    setState(resolution->path, m_needsReselection);
                    // A stale bookmark is rewritten with the folder's current device and inode, so
                    // the next launch resolves it as fresh.
                    if (resolution->isStale) {
                        try {
                            saveBookmark(resolution->path);
                        } catch (const std::exception &) {
                            // The old bookmark stays; the folder is in use either way.
                        }
                    }
                }
            }
        }
        // This is emitted even when the result was dropped or nothing was saved, so a waiter
        // always hears back.
        Q_EMIT restoreFinished();
    });
}

std::optional<QString> FolderAccessService::chooseFolder()
{
    const std::optional<QString> path = m_picker->pickFolder(
        QStringLiteral("OneDrive 동기화에 사용할 폴더를 선택하세요."), QStringLiteral("선택"));
    if (!path)
        return std::nullopt;
    // The generation is bumped only after a folder is actually picked, so a cancelled picker
    // leaves a pending restore valid.
    ++m_generation;
    QString folder;
    try {
        folder = saveBookmark(*path);
    } catch (const std::exception &) {
        setState(m_folderURL, true);
        return std::nullopt;
    }
    // The check runs on the absolute path that was saved, not on the picker's raw path.
    if (!m_checker(folder)) {
        setState(m_folderURL, true);
        return std::nullopt;
    }
    setState(folder, false);
    return folder;
}

void FolderAccessService::clear()
{
    // Bumped before the state is cleared, so a restore that finishes later cannot bring the folder
    // back in this run.
    ++m_generation;
    setState(std::nullopt, false);
    try {
        m_keychain.remove(bookmarkAccount);
    } catch (const std::exception &) {
        // The folder is forgotten in this run either way; a stale item only restores it later.
    }
}

void FolderAccessService::reportFolderUnusable()
{
    setState(m_folderURL, true);
}

QString FolderAccessService::saveBookmark(const QString &path)
{
    const FolderBookmark bookmark = FolderBookmark::create(path);
    m_keychain.save(bookmark.data(), bookmarkAccount);
    return bookmark.path;
}

void FolderAccessService::setState(std::optional<QString> folderURL, bool needsReselection)
{
    if (folderURL == m_folderURL && needsReselection == m_needsReselection)
        return;
    m_folderURL = std::move(folderURL);
    m_needsReselection = needsReselection;
    Q_EMIT changed();
}

} // namespace mossleaf
