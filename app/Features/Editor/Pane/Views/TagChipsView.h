#pragma once

#include "Storage/Tag.h"

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QMenu;

namespace mossleaf {

class EditorViewModel;
class TagChip;
class ToolbarIconButton;

// The strip of the open note's tags: a chip per tag that detaches it, and a menu that attaches
// another tag or opens the new-tag alert. It shows the pane's tags and acts only through the
// pane's state.
class TagChipsView : public QWidget
{
    Q_OBJECT

public:
    TagChipsView(EditorViewModel &viewModel, QList<Tag> availableTags, QWidget *parent = nullptr);

    void setAvailableTags(const QList<Tag> &tags) { m_availableTags = tags; }
    // Opens the new-tag alert with what was typed last.
    void showNewTagAlert();

    QList<TagChip *> chips() const { return m_chips; }
    ToolbarIconButton *addButton() const { return m_addButton; }
    QMenu *addMenu() const { return m_addMenu; }
    // Only while the alert is open.
    QDialog *newTagAlert() const { return m_alert; }
    QLineEdit *newTagField() const { return m_field; }
    QPushButton *addTagButton() const { return m_addTagButton; }
    const QString &newTagName() const { return m_newTagName; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void tintAddButton();
    void refresh();
    void fillMenu();
    void addNewTag();

    EditorViewModel &m_viewModel;
    QList<Tag> m_availableTags;
    QList<Tag> m_shownTags;
    QList<TagChip *> m_chips;
    QHBoxLayout *m_layout = nullptr;
    ToolbarIconButton *m_addButton = nullptr;
    QMenu *m_addMenu = nullptr;
    QString m_newTagName;
    QPointer<QDialog> m_alert;
    QPointer<QLineEdit> m_field;
    QPointer<QPushButton> m_addTagButton;
};

} // namespace mossleaf
