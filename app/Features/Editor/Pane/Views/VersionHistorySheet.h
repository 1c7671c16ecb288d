#pragma once

#include "Storage/NoteRevision.h"

#include <QDialog>
#include <QList>
#include <QUuid>
#include <optional>
#include <utility>

class QDateTime;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace mossleaf {

class EditorViewModel;
class RevisionDiffView;

// The pane's version history: its note's revisions, the line diff of the selected one against
// the note as the pane holds it, and restoring that revision. Opened window-modal with open();
// it lists the revisions afresh when shown and closes once a restore has finished, whether or
// not it succeeded (the pane shows the failure). Escape closes it without restoring.
class VersionHistorySheet : public QDialog
{
    Q_OBJECT

public:
    explicit VersionHistorySheet(EditorViewModel &viewModel, QWidget *parent = nullptr);

    static QString reasonLabel(NoteRevisionReason reason);
    // Date and time with seconds, in the locale's own order and the local time zone.
    static QString dateText(const QDateTime &dateTime, const QLocale &locale);

    QListWidget *revisionList() const { return m_list; }
    // Shown in place of the list while the note has no revision.
    QWidget *emptyListPlaceholder() const { return m_emptyList; }
    // Shown in place of the diff while no listed revision is selected.
    QWidget *detailPlaceholder() const { return m_noSelection; }
    // The diff of the selected revision; nullptr without one.
    RevisionDiffView *diffView() const { return m_diff; }
    QPushButton *restoreButton() const { return m_restoreButton; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeSidebar();
    QWidget *makeDetail();
    void refreshList();
    void refreshDetail();
    std::optional<NoteRevision> selectedRevision() const;
    // The revision's text and the note's, as the diff compares them.
    std::pair<QString, QString> comparedTexts(const NoteRevision &revision) const;
    void restore();

    EditorViewModel &m_viewModel;
    QListWidget *m_list = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QWidget *m_emptyList = nullptr;
    QStackedWidget *m_detailStack = nullptr;
    QWidget *m_noSelection = nullptr;
    QWidget *m_detail = nullptr;
    QPushButton *m_restoreButton = nullptr;
    RevisionDiffView *m_diff = nullptr;
    bool m_loadStarted = false;
    // The identifiers the list shows, in order.
    QList<QUuid> m_listed;
    std::optional<QUuid> m_selectedID;
    // The revision the diff and the restore button were built for.
    std::optional<NoteRevision> m_shownRevision;
};

} // namespace mossleaf
