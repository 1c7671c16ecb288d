/*
 * Builds the modal OneDrive settings sheet and keeps it in step with the view model and the
 * folder-access service. The constructor lays out three sections and an error line. Each build
 * method creates its widgets and stores the pointers that refresh needs. Both sources' changed
 * signals call refresh. It shows or hides rows, sets texts and enabled states, and rebuilds the
 * conflict rows from scratch. Buttons forward straight to the view model: choose or disconnect the
 * folder, start a sync, or resolve one conflict.
 */
#include "Features/Sync/Views/OneDriveSettingsView.h"

#include "Features/Sync/FolderAccessService.h"
#include "Features/Sync/OneDriveViewModel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

// Spacing in pixels: outer margin, gap between sections, gap inside a section and gap inside a
// conflict row.
constexpr int sheetMargin = 20;
constexpr int sheetSpacing = 16;
constexpr int sectionSpacing = 8;
constexpr int rowSpacing = 4;
// Edge in pixels of the small icons; refresh also subtracts it when eliding the folder path.
constexpr int iconSize = 14;
const QColor warningColor(0xE6, 0x7E, 0x22);
const QColor errorColor(0xE0, 0x3C, 0x31);

// Plain-text format keeps note titles, paths and messages from ever being read as rich text.
QLabel *plainLabel(const QString &text = QString())
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFont scaledFont(const QFont &base, double factor, bool bold)
{
    QFont font = base;
    // Scales the point size; for example, a 10-point base with factor 0.85 gives 8.5 points.
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

QLabel *headline(const QString &text)
{
    QLabel *label = plainLabel(text);
    label->setFont(scaledFont(QApplication::font(), 1.0, true));
    return label;
}

QLabel *caption(const QString &text = QString())
{
    QLabel *label = plainLabel(text);
    label->setFont(scaledFont(QApplication::font(), 0.85, false));
    // Word wrap lets long explanations and error messages grow downward within the fixed-width
    // sheet.
    label->setWordWrap(true);
    return label;
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    // Only the window-text role changes, so the label keeps the style's other colours.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Secondary text: the window text at reduced strength, readable on light and dark windows.
void setSecondary(QLabel *label)
{
    QColor color = label->palette().color(QPalette::WindowText);
    color.setAlphaF(0.6);
    setTextColor(label, color);
}

QLabel *iconLabel(QStyle::StandardPixmap pixmap, const QWidget *style)
{
    auto *label = new QLabel;
    // The icon comes from the given widget's style, so it matches the current theme, and is
    // rendered at 14 by 14 pixels.
    label->setPixmap(style->style()->standardIcon(pixmap).pixmap(iconSize, iconSize));
    return label;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

OneDriveSettingsView::OneDriveSettingsView(OneDriveViewModel *viewModel, QWidget *parent)
    : QDialog(parent), m_viewModel(viewModel),
      m_folderAccessService(viewModel->folderAccessService())
{
    setWindowTitle(QStringLiteral("OneDrive 동기화"));
    // The sheet is modal and fixed in size; the path elision in refresh relies on this fixed
    // width.
    setModal(true);
    setFixedSize(sheetWidth, sheetHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(sheetMargin, sheetMargin, sheetMargin, sheetMargin);
    layout->setSpacing(sheetSpacing);

    auto *header = new QHBoxLayout;
    QLabel *title = plainLabel(QStringLiteral("OneDrive 동기화"));
    title->setFont(scaledFont(QApplication::font(), 1.35, true));
    header->addWidget(title);
    header->addStretch();
    auto *closeButton = new QPushButton(QStringLiteral("닫기"));
    // Every button in the sheet turns auto-default off, so pressing Return does not trigger it.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(closeButton);
    layout->addLayout(header);

    layout->addWidget(buildFolderSection());
    layout->addWidget(buildSyncSection());
    layout->addWidget(buildConflictsSection());
    m_error = caption();
    setTextColor(m_error, errorColor);
    layout->addWidget(m_error);
    layout->addStretch();

    // Either source changing redraws the whole sheet; this first refresh fills the sheet before it
    // is shown.
    connect(m_viewModel, &OneDriveViewModel::changed, this, &OneDriveSettingsView::refresh);
    connect(m_folderAccessService, &FolderAccessService::changed, this,
            &OneDriveSettingsView::refresh);
    refresh();
}

QWidget *OneDriveSettingsView::buildFolderSection()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sectionSpacing);
    layout->addWidget(headline(QStringLiteral("동기화 폴더")));

    QLabel *warning =
        caption(QStringLiteral("이전에 선택한 폴더에 접근할 수 없습니다. 다시 선택해 주세요."));
    setTextColor(warning, warningColor);
    // refresh shows this row only when the folder service asks for reselection, decided apart from
    // whether a folder is set.
    m_warningRow = new QWidget;
    auto *warningLayout = new QHBoxLayout(m_warningRow);
    warningLayout->setContentsMargins(0, 0, 0, 0);
    // AlignTop keeps the icon beside the first line when the warning wraps.
    warningLayout->addWidget(iconLabel(QStyle::SP_MessageBoxWarning, this), 0, Qt::AlignTop);
    warningLayout->addWidget(warning, 1);
    layout->addWidget(m_warningRow);

    m_pathRow = new QWidget;
    auto *pathLayout = new QHBoxLayout(m_pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    pathLayout->addWidget(iconLabel(QStyle::SP_DirIcon, this));
    m_path = plainLabel();
    pathLayout->addWidget(m_path, 1);
    layout->addWidget(m_pathRow);

    m_noFolder =
        caption(QStringLiteral("아직 폴더를 선택하지 않았습니다. OneDrive 폴더(또는 그 하위 "
                               "폴더)를 선택하면 그 안에 노트가 저장됩니다."));
    setSecondary(m_noFolder);
    layout->addWidget(m_noFolder);

    auto *buttons = new QHBoxLayout;
    // Its text is set in refresh, since it depends on whether a folder is chosen.
    m_chooseButton = new QPushButton;
    m_chooseButton->setAutoDefault(false);
    connect(m_chooseButton, &QPushButton::clicked, m_viewModel, &OneDriveViewModel::chooseFolder);
    buttons->addWidget(m_chooseButton);
    m_disconnectButton = new QPushButton(QStringLiteral("연결 해제"));
    m_disconnectButton->setAutoDefault(false);
    // Red button text marks disconnecting as destructive.
    QPalette destructive = m_disconnectButton->palette();
    destructive.setColor(QPalette::ButtonText, errorColor);
    m_disconnectButton->setPalette(destructive);
    connect(m_disconnectButton, &QPushButton::clicked, m_viewModel,
            &OneDriveViewModel::clearFolder);
    buttons->addWidget(m_disconnectButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    return section;
}

QWidget *OneDriveSettingsView::buildSyncSection()
{
    m_syncSection = new QWidget;
    auto *layout = new QVBoxLayout(m_syncSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sectionSpacing);
    layout->addWidget(divider());
    layout->addWidget(headline(QStringLiteral("동기화")));
    m_summary = caption();
    setSecondary(m_summary);
    layout->addWidget(m_summary);

    auto *row = new QHBoxLayout;
    m_spinner = new QProgressBar;
    // A range of 0 to 0 makes the bar an indeterminate busy indicator rather than a progress
    // value.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(48, 8);
    row->addWidget(m_spinner);
    m_syncingLabel = plainLabel(QStringLiteral("동기화 중…"));
    row->addWidget(m_syncingLabel);
    m_syncButton = new QPushButton(QStringLiteral("지금 동기화"));
    m_syncButton->setAutoDefault(false);
    // The returned future is not kept; the sheet learns the result through the changed signal.
    connect(m_syncButton, &QPushButton::clicked, m_viewModel, [this] { m_viewModel->syncAll(); });
    row->addWidget(m_syncButton);
    row->addStretch();
    layout->addLayout(row);
    return m_syncSection;
}

QWidget *OneDriveSettingsView::buildConflictsSection()
{
    m_conflictsSection = new QWidget;
    auto *layout = new QVBoxLayout(m_conflictsSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sectionSpacing);
    layout->addWidget(divider());
    // The heading text, with the count, is filled in by refresh.
    m_conflictsHeading = headline(QString());
    layout->addWidget(m_conflictsHeading);
    QLabel *explanation =
        caption(QStringLiteral("같은 노트가 로컬과 OneDrive 양쪽에서 바뀌었습니다. "
                               "자동으로 덮어쓰지 않으니 직접 선택해 주세요."));
    setSecondary(explanation);
    layout->addWidget(explanation);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    // The list scrolls once its rows exceed this height, keeping the sheet within its fixed size.
    scroll->setMaximumHeight(conflictListMaximumHeight);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    m_conflictRows = new QVBoxLayout(list);
    m_conflictRows->setSpacing(0);
    scroll->setWidget(list);
    layout->addWidget(scroll);
    return m_conflictsSection;
}

void OneDriveSettingsView::refresh()
{
    const std::optional<QString> &folder = m_folderAccessService->folderURL();
    // The warning row and the path row are decided separately, so both may show at once.
    m_warningRow->setVisible(m_folderAccessService->needsReselection());
    m_pathRow->setVisible(folder.has_value());
    m_noFolder->setVisible(!folder);
    if (folder) {
        // The usable width is the sheet's width less both 20-pixel margins, the 14-pixel icon and
        // 12 more. The path is cut in the middle, so its start and last folder stay visible.
        const int width = sheetWidth - 2 * sheetMargin - iconSize - 12;
        m_path->setText(m_path->fontMetrics().elidedText(*folder, Qt::ElideMiddle, width));
        // The tooltip carries the full path, HTML-escaped because tooltips may render rich text.
        m_path->setToolTip(folder->toHtmlEscaped());
    }
    m_chooseButton->setText(folder ? QStringLiteral("다른 폴더 선택…")
                                   : QStringLiteral("폴더 선택…"));
    m_disconnectButton->setVisible(folder.has_value());

    // Syncing is offered only once a folder is set.
    m_syncSection->setVisible(folder.has_value());
    m_summary->setVisible(m_viewModel->lastSyncSummary().has_value());
    m_summary->setText(m_viewModel->lastSyncSummary().value_or(QString()));
    m_spinner->setVisible(m_viewModel->isSyncing());
    m_syncingLabel->setVisible(m_viewModel->isSyncing());
    // The button is disabled while a sync runs, so it cannot start a second one.
    m_syncButton->setEnabled(!m_viewModel->isSyncing());

    m_conflictsSection->setVisible(!m_viewModel->conflicts().isEmpty());
    // The heading is updated even while hidden; for example, a list of 3 reads "충돌 (3개)".
    m_conflictsHeading->setText(QStringLiteral("충돌 (%1개)").arg(m_viewModel->conflicts().size()));
    // Rows are rebuilt on every refresh, not only when the conflicts change.
    rebuildConflictRows();

    m_error->setVisible(m_viewModel->errorMessage().has_value());
    m_error->setText(m_viewModel->errorMessage().value_or(QString()));
}

void OneDriveSettingsView::rebuildConflictRows()
{
    // takeAt(0) returns null once the layout is empty. The trailing stretch item has no widget, so
    // deleting its null widget does nothing.
    while (QLayoutItem *item = m_conflictRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Each conflict gets one row: its local title, or a placeholder when that title is empty,
    // above one button per resolution.
    for (const SyncConflict &conflict : m_viewModel->conflicts()) {
        auto *row = new QWidget;
        row->setFont(scaledFont(QApplication::font(), 0.85, false));
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(rowSpacing);
        QLabel *title = plainLabel(conflict.localTitle.isEmpty() ? QStringLiteral("제목 없음")
                                                                 : conflict.localTitle);
        title->setFont(scaledFont(QApplication::font(), 0.95, true));
        layout->addWidget(title);
        auto *buttons = new QHBoxLayout;
        const std::pair<QString, SyncConflictResolution> choices[] = {
            {QStringLiteral("로컬 유지"), SyncConflictResolution::keepLocal},
            {QStringLiteral("OneDrive 유지"), SyncConflictResolution::keepRemote},
            {QStringLiteral("둘 다 보존"), SyncConflictResolution::keepBoth},
        };
        for (const auto &[text, resolution] : choices) {
            auto *button = new QPushButton(text);
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, m_viewModel,
                    [viewModel = m_viewModel, conflict, resolution = resolution] {
                        viewModel->resolve(conflict, resolution);
                    });
            buttons->addWidget(button);
        }
        buttons->addStretch();
        layout->addLayout(buttons);
        m_conflictRows->addWidget(row);
    }
    // A final stretch keeps the rows packed at the top of the scroll area.
    m_conflictRows->addStretch();
}

} // namespace mossleaf
