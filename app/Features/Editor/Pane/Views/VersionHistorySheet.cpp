/*
 * Builds the version-history dialog for one editor pane: a splitter with the revision list on the
 * left and, on the right, a restore button over a RevisionDiffView of the selected revision. All
 * content comes from the EditorViewModel, and its changed signal and the first show drive
 * refreshList and refreshDetail. The list is rebuilt only when the revision identifiers change,
 * and the diff only when the selected revision changes. Each column is a QStackedWidget that swaps
 * in a placeholder while it has nothing to show. The selected identifier is kept apart from the
 * list widget, so it survives a rebuild of the rows.
 */
#include "Features/Editor/Pane/Views/VersionHistorySheet.h"

#include "Features/Editor/Pane/Views/RevisionDiffView.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/Toolbar/Views/ToolbarIcons.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>

namespace mossleaf {

namespace {

QFont scaled(QFont font, qreal factor)
{
    // Works on a copy and returns it; a factor of 1.2 turns a 10-point font into 12 points.
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

QColor secondaryColor(const QWidget *widget)
{
    // The palette's placeholder colour serves as the dim secondary colour for symbols and dates;
    // it is read at call time, so it follows the current palette.
    return widget->palette().color(QPalette::PlaceholderText);
}

QLabel *plainLabel(const QString &text)
{
    auto *label = new QLabel(text);
    // Plain text, so revision reasons and dates are never read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Marks a label as a repaintable symbol; changeEvent finds such labels by this property.
const char symbolProperty[] = "mossleafSymbol";

void paintSymbol(QLabel *icon)
{
    const QString symbol = icon->property(symbolProperty).toString();
    // Drawn at 40 pixels in the current secondary colour; the pixmap keeps its colour, so
    // changeEvent calls this again after a palette change.
    icon->setPixmap(ToolbarIcons::icon(symbol, secondaryColor(icon), 40).pixmap(40, 40));
}

// A symbol over a title, centred: what a column shows while it has nothing to show.
QWidget *placeholder(const QString &symbol, const QString &title)
{
    auto *widget = new QWidget;
    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setProperty(symbolProperty, symbol);
    paintSymbol(icon);
    auto *text = plainLabel(title);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont headline = scaled(text->font(), 1.2);
    headline.setBold(true);
    text->setFont(headline);
    auto *layout = new QVBoxLayout(widget);
    layout->addStretch();
    layout->addWidget(icon);
    layout->addWidget(text);
    layout->addStretch();
    return widget;
}

// One list row: the reason above a smaller date, with the date in the given secondary colour; the
// row's size hint later sets the list item's height.
QWidget *revisionRow(const QString &reason, const QString &date, const QColor &secondaryText)
{
    auto *row = new QWidget;
    auto *reasonText = plainLabel(reason);
    reasonText->setFont(scaled(reasonText->font(), 0.92));
    auto *dateText = plainLabel(date);
    dateText->setFont(scaled(dateText->font(), 0.85));
    QPalette secondary = dateText->palette();
    secondary.setColor(QPalette::WindowText, secondaryText);
    dateText->setPalette(secondary);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    layout->addWidget(reasonText);
    layout->addWidget(dateText);
    return row;
}

} // namespace

VersionHistorySheet::VersionHistorySheet(EditorViewModel &viewModel, QWidget *parent)
    : QDialog(parent), m_viewModel(viewModel)
{
    // Window-modal, so it blocks only the window it was opened over.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("버전 기록"));
    setMinimumSize(720, 460);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(makeSidebar());
    splitter->addWidget(makeDetail());
    // Only the detail column grows with the dialog; the 240 and 480 starting widths add up to the
    // 720-pixel minimum width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 480});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Any model change may alter the revisions, the note's text or whether the selected revision
    // still exists, so both columns are refreshed; each refresh returns early when nothing it
    // shows changed.
    connect(&m_viewModel, &EditorViewModel::changed, this, [this] {
        refreshList();
        refreshDetail();
    });
    // The first fill shows whatever revisions the model already holds; the fresh load starts in
    // showEvent.
    refreshList();
    refreshDetail();
}

QWidget *VersionHistorySheet::makeSidebar()
{
    auto *title = plainLabel(QStringLiteral("버전 기록"));
    QFont headline = scaled(title->font(), 1.2);
    headline.setBold(true);
    title->setFont(headline);

    m_list = new QListWidget;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // An emptied selection is ignored, so the last chosen revision stays in the diff until another
    // one is picked.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        if (selected.isEmpty())
            return;
        // The identifier rides in Qt::UserRole of each item, set in refreshList.
        m_selectedID = selected.first()->data(Qt::UserRole).toUuid();
        refreshDetail();
    });
    // The empty-list placeholder sits on the same stack as the list; refreshList switches between
    // them.
    m_emptyList = placeholder(QStringLiteral("clock.arrow.circlepath"),
                              QStringLiteral("저장된 버전이 없습니다"));
    m_listStack = new QStackedWidget;
    m_listStack->addWidget(m_list);
    m_listStack->addWidget(m_emptyList);

    auto *sidebar = new QWidget;
    auto *layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(12, 12, 0, 12);
    layout->addWidget(title);
    layout->addWidget(m_listStack, 1);
    return sidebar;
}

QWidget *VersionHistorySheet::makeDetail()
{
    m_noSelection = placeholder(QStringLiteral("doc.text.magnifyingglass"),
                                QStringLiteral("왼쪽에서 버전을 선택하세요"));
    m_restoreButton = new QPushButton(QStringLiteral("이 버전으로 복원"));
    // Not an auto-default button, so pressing Return in the dialog does not start a restore.
    m_restoreButton->setAutoDefault(false);
    connect(m_restoreButton, &QPushButton::clicked, this, &VersionHistorySheet::restore);
    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 12, 12, 6);
    toolbar->addStretch();
    toolbar->addWidget(m_restoreButton);

    // refreshDetail appends the diff view to this layout, below the toolbar.
    m_detail = new QWidget;
    auto *detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(toolbar);

    m_detailStack = new QStackedWidget;
    m_detailStack->addWidget(m_noSelection);
    m_detailStack->addWidget(m_detail);
    return m_detailStack;
}

QString VersionHistorySheet::reasonLabel(NoteRevisionReason reason)
{
    // beforeConflictResolution breaks out to the final return, which also answers any value
    // outside the listed enumerators.
    switch (reason) {
    case NoteRevisionReason::periodicEdit:
        return QStringLiteral("자동 저장 버전");
    case NoteRevisionReason::manualSnapshot:
        return QStringLiteral("수동 저장 버전");
    case NoteRevisionReason::beforeLargeChange:
        return QStringLiteral("큰 변경 전 버전");
    case NoteRevisionReason::beforeRestore:
        return QStringLiteral("복원 전 자동 보관");
    case NoteRevisionReason::beforeLLMReplace:
        return QStringLiteral("AI 적용 전 버전");
    case NoteRevisionReason::beforeExternalSync:
        return QStringLiteral("동기화 전 버전");
    case NoteRevisionReason::beforeConflictResolution:
        break;
    }
    return QStringLiteral("충돌 해결 전 버전");
}

QString VersionHistorySheet::dateText(const QDateTime &dateTime, const QLocale &locale)
{
    // The locale's short forms, widened to a four-digit year and a time with seconds.
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // Example: a short date of "M/d/yy" becomes "M/d/yyyy"; a format that already has four y's is
    // kept as it is.
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // Example: "h:mm AP" becomes "h:mm:ss AP"; a format that already holds an s is kept as it is.
    if (!time.contains(QLatin1Char('s')))
        time.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    // Converted to local time before formatting, so the shown clock time is in the user's zone.
    return locale.toString(dateTime.toLocalTime(), date + QLatin1Char(' ') + time);
}

void VersionHistorySheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // std::exchange returns the old flag, so revisions load only on the first show; later updates
    // arrive through the model's changed signal.
    if (!std::exchange(m_loadStarted, true))
        m_viewModel.loadRevisions();
}

// Symbols and secondary texts take their colours when drawn; they follow a new appearance.
void VersionHistorySheet::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A palette change can reach the dialog before makeSidebar has built its widgets; m_list is
    // null until then.
    if (event->type() != QEvent::PaletteChange || !m_list)
        return;
    for (QLabel *icon : findChildren<QLabel *>()) {
        if (icon->property(symbolProperty).isValid())
            paintSymbol(icon);
    }
    // Clearing the remembered identifiers forces refreshList to rebuild every row, so each date
    // label takes the new secondary colour.
    m_listed.clear();
    refreshList();
}

void VersionHistorySheet::refreshList()
{
    const QList<NoteRevision> &revisions = m_viewModel.revisions();
    QList<QUuid> ids;
    ids.reserve(revisions.size());
    for (const NoteRevision &revision : revisions)
        ids.append(revision.id);
    // The stack is switched before the early return, so an emptied or refilled list shows the
    // right widget even when the identifiers have not changed.
    m_listStack->setCurrentWidget(revisions.isEmpty() ? m_emptyList : m_list);
    // The same identifiers in the same order keep the existing rows, along with their selection
    // and scroll position.
    if (ids == m_listed)
        return;
    m_listed = ids;
    // Blocks itemSelectionChanged while the rows are rebuilt and the selection is restored, so the
    // rebuild itself never changes m_selectedID or the diff.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const NoteRevision &revision : revisions) {
        const QString reason = reasonLabel(revision.reason);
        const QString date = dateText(revision.createdAt.toDateTime(), locale());
        auto *item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, revision.id);
        // Screen readers get the same reason and date that the row widget shows.
        item->setData(Qt::AccessibleTextRole, QString(reason + QLatin1String(", ") + date));
        QWidget *row = revisionRow(reason, date, secondaryColor(this));
        // The size hint comes from the row widget, so the item is tall enough for both labels.
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
        // Reselects the remembered revision after a rebuild when it is still listed.
        if (revision.id == m_selectedID)
            item->setSelected(true);
    }
}

std::optional<NoteRevision> VersionHistorySheet::selectedRevision() const
{
    // No revision has been chosen yet.
    if (!m_selectedID)
        return std::nullopt;
    // Looked up in the model's current list, so a selected revision that has disappeared yields
    // nothing and the placeholder comes back.
    for (const NoteRevision &revision : m_viewModel.revisions()) {
        if (revision.id == *m_selectedID)
            return revision;
    }
    return std::nullopt;
}

std::pair<QString, QString> VersionHistorySheet::comparedTexts(const NoteRevision &revision) const
{
    const std::optional<Note> note = m_viewModel.note();
    // A diagram's revision body is compared, as UTF-8 text, with the pane's current SVG; any other
    // note compares plain texts.
    if (note && note->kind == NoteKind::diagram)
        return {QString::fromUtf8(revision.documentJSON), m_viewModel.svgText()};
    // Without an open note, the revision is compared with an empty string.
    return {revision.plainText, note ? note->plainText : QString()};
}

void VersionHistorySheet::refreshDetail()
{
    const std::optional<NoteRevision> revision = selectedRevision();
    if (!revision) {
        m_shownRevision.reset();
        // Deleting the diff also removes it from m_detail's layout; deleting nullptr does nothing.
        delete m_diff;
        m_diff = nullptr;
        m_detailStack->setCurrentWidget(m_noSelection);
        return;
    }
    m_detailStack->setCurrentWidget(m_detail);
    // Computed once per selected revision.
    if (m_shownRevision && m_shownRevision->id == revision->id)
        return;
    m_shownRevision = revision;
    delete m_diff;
    const auto [oldText, newText] = comparedTexts(*revision);
    m_diff = new RevisionDiffView(oldText, newText);
    // Added after the toolbar, so the diff fills the space under the restore button.
    m_detail->layout()->addWidget(m_diff);
}

void VersionHistorySheet::restore()
{
    // The button acts on the revision the diff was built for; with none shown, it does nothing.
    if (!m_shownRevision)
        return;
    // The restore runs to its end in the pane; the sheet closes when it has, if still here.
    m_viewModel.restoreRevision(*m_shownRevision).then(this, [this] { accept(); });
}

} // namespace mossleaf
