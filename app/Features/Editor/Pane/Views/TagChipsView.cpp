/*
 * The tag strip over an EditorViewModel. Chips are rebuilt from the model's note tags whenever it
 * signals changed, and every add or remove goes to the model instead of touching the chips. The
 * add button's menu is refilled each time it opens from the available tags not yet attached,
 * ending with an entry that opens the new-tag dialog. The name typed there is kept in m_newTagName
 * across openings until addNewTag hands it to the model and clears it.
 */
#include "Features/Editor/Pane/Views/TagChipsView.h"

#include "Features/Common/Views/MenuText.h"
#include "Features/Editor/Pane/Views/TagChip.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace mossleaf {

TagChipsView::TagChipsView(EditorViewModel &viewModel, QList<Tag> availableTags, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_availableTags(std::move(availableTags))
{
    m_addButton = new ToolbarIconButton(QStringLiteral("tag.circle"), QStringLiteral("태그 추가"));
    m_addMenu = new QMenu(this);
    m_addButton->setMenu(m_addMenu);
    m_addButton->setPopupMode(QToolButton::InstantPopup);
    // Applied once here; changeEvent applies it again whenever this widget's palette changes.
    tintAddButton();
    connect(m_addMenu, &QMenu::aboutToShow, this, &TagChipsView::fillMenu);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(16, 0, 16, 8);
    m_layout->setSpacing(6);
    m_layout->addWidget(m_addButton);
    m_layout->addStretch();
    connect(&m_viewModel, &EditorViewModel::changed, this, &TagChipsView::refresh);
    refresh();
}

void TagChipsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tintAddButton();
}

void TagChipsView::tintAddButton()
{
    // The menu's symbol is drawn in the secondary text colour.
    QPalette secondary = palette();
    secondary.setColor(QPalette::ButtonText, secondary.color(QPalette::PlaceholderText));
    m_addButton->setPalette(secondary);
}

void TagChipsView::refresh()
{
    const QList<Tag> &tags = m_viewModel.noteTags();
    // Comparing with the last shown list skips the rebuild when the model changed something other
    // than the tags.
    if (tags == m_shownTags)
        return;
    m_shownTags = tags;
    // A chip may be removing itself from its own click.
    for (TagChip *chip : std::as_const(m_chips)) {
        m_layout->removeWidget(chip);
        chip->hide();
        // hide() takes the chip off screen at once, while the deletion waits for the event loop.
        chip->deleteLater();
    }
    m_chips.clear();
    for (const Tag &tag : tags) {
        auto *chip = new TagChip(tag, this);
        connect(chip, &TagChip::removeRequested, this,
                [this](const Tag &removed) { m_viewModel.removeTag(removed); });
        // Inserting at index m_chips.size() places each chip after the earlier ones and ahead of
        // the add button and stretch; the third chip goes in at index 2.
        m_layout->insertWidget(int(m_chips.size()), chip);
        m_chips.append(chip);
    }
}

void TagChipsView::fillMenu()
{
    m_addMenu->clear();
    const QList<Tag> &attached = m_viewModel.noteTags();
    bool offered = false;
    for (const Tag &tag : std::as_const(m_availableTags)) {
        // Matching is by id only, so a tag counts as attached even if its other fields differ.
        const bool isAttached =
            std::any_of(attached.begin(), attached.end(),
                        [&tag](const Tag &other) { return other.id == tag.id; });
        if (isAttached)
            continue;
        // The tag is captured by value, so the action keeps working after setAvailableTags
        // replaces the list.
        m_addMenu->addAction(MenuText::verbatim(tag.name), this,
                             [this, tag] { m_viewModel.addTag(tag); });
        offered = true;
    }
    if (offered)
        m_addMenu->addSeparator();
    m_addMenu->addAction(QStringLiteral("새 태그 만들기…"), this, &TagChipsView::showNewTagAlert);
}

void TagChipsView::showNewTagAlert()
{
    // While a dialog is open, further calls do nothing. The QPointer turns null once the finished
    // dialog is deleted, which allows the next one.
    if (m_alert)
        return;
    auto *alert = new QDialog(this);
    alert->setWindowTitle(QStringLiteral("새 태그"));
    alert->setWindowModality(Qt::WindowModal);
    // Deleting the dialog on finished frees the dialog, its field and its buttons after either
    // accept or reject, and the QPointer members then read null.
    connect(alert, &QDialog::finished, alert, &QObject::deleteLater);
    auto *title = new QLabel(QStringLiteral("새 태그"));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    m_field = new QLineEdit(m_newTagName);
    m_field->setPlaceholderText(QStringLiteral("태그 이름"));
    m_field->setMinimumWidth(220);
    // Each user edit is saved, so a cancelled dialog reopens with the same text.
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_newTagName = text; });
    auto *cancel = new QPushButton(QStringLiteral("취소"));
    // Only Add is the default button, so Enter in the field adds the tag.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, alert, &QDialog::reject);
    m_addTagButton = new QPushButton(QStringLiteral("추가"));
    m_addTagButton->setDefault(true);
    connect(m_addTagButton, &QPushButton::clicked, this, &TagChipsView::addNewTag);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_addTagButton);
    auto *layout = new QVBoxLayout(alert);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(m_field);
    layout->addLayout(buttons);
    m_alert = alert;
    alert->open();
}

void TagChipsView::addNewTag()
{
    // Taking the name clears it, so the next dialog opens empty. The dialog is accepted before the
    // model call, and no check for an empty name is made here.
    const QString name = std::exchange(m_newTagName, QString());
    m_alert->accept();
    m_viewModel.createAndAddTag(name);
}

} // namespace mossleaf
