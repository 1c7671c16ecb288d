#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace mossleaf {

class FolderAccessService;
class OneDriveViewModel;

// The sync sheet: choose or disconnect the sync folder, sync all notes, read the last summary or
// error and settle conflicts. It holds no state of its own; it shows the view model and its
// folder access service and redraws when either changes. Closing it ends nothing.
class OneDriveSettingsView : public QDialog
{
    Q_OBJECT

public:
    static constexpr int sheetWidth = 480;
    static constexpr int sheetHeight = 420;
    static constexpr int conflictListMaximumHeight = 160;

    explicit OneDriveSettingsView(OneDriveViewModel *viewModel, QWidget *parent = nullptr);

private:
    QWidget *buildFolderSection();
    QWidget *buildSyncSection();
    QWidget *buildConflictsSection();
    void refresh();
    void rebuildConflictRows();

    OneDriveViewModel *m_viewModel;
    FolderAccessService *m_folderAccessService;
    QWidget *m_warningRow = nullptr;
    QWidget *m_pathRow = nullptr;
    QLabel *m_path = nullptr;
    QLabel *m_noFolder = nullptr;
    QPushButton *m_chooseButton = nullptr;
    QPushButton *m_disconnectButton = nullptr;
    QWidget *m_syncSection = nullptr;
    QLabel *m_summary = nullptr;
    QProgressBar *m_spinner = nullptr;
    QLabel *m_syncingLabel = nullptr;
    QPushButton *m_syncButton = nullptr;
    QWidget *m_conflictsSection = nullptr;
    QLabel *m_conflictsHeading = nullptr;
    QVBoxLayout *m_conflictRows = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace mossleaf
