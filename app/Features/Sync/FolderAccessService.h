#pragma once

#include "Services/KeychainService.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace mossleaf {

class SyncFolderPicker;

// Keeps the one sync folder the user picked usable across launches: a bookmark of it (path,
// device, inode) in the keyring, restored at start-up. Access to a folder means it is a
// writable directory; when the saved or picked folder is not, needsReselection asks the user to
// pick again. Lives on the GUI thread.
class FolderAccessService : public QObject
{
    Q_OBJECT

public:
    using WritableDirectoryChecker = std::function<bool(const QString &path)>;

    static inline const QString bookmarkAccount = QStringLiteral("oneDriveFolderBookmark");

    FolderAccessService(KeychainService keychain, std::shared_ptr<SyncFolderPicker> picker,
                        WritableDirectoryChecker checker = isWritableDirectory,
                        QObject *parent = nullptr);

    const std::optional<QString> &folderURL() const { return m_folderURL; }
    bool needsReselection() const { return m_needsReselection; }

    // Reads the keyring off the GUI thread and emits restoreFinished when done. A pick or clear
    // made meanwhile wins: the restore then changes nothing.
    void restoreSavedFolder();
    // Shows the picker; the folder when it was put to use.
    std::optional<QString> chooseFolder();
    void clear();
    // A sync found the folder gone: the user must pick it again.
    void reportFolderUnusable();

    static bool isWritableDirectory(const QString &path);

Q_SIGNALS:
    void changed();
    void restoreFinished();

private:
    // The folder's absolute path.
    QString saveBookmark(const QString &path);
    void setState(std::optional<QString> folderURL, bool needsReselection);

    KeychainService m_keychain;
    std::shared_ptr<SyncFolderPicker> m_picker;
    WritableDirectoryChecker m_checker;
    std::optional<QString> m_folderURL;
    bool m_needsReselection = false;
    // Counts picks and clears, so a restore that ends after one of them is dropped.
    quint64 m_generation = 0;
};

} // namespace mossleaf
