/*
 * Builds the export dialog and keeps it in step with its ExportViewModel: each control edit goes
 * to the model, and each model changed signal redraws every control through refresh(). Option
 * controls write through changeOptions, which copies the model's options, changes one field and
 * sets the whole struct back. refresh() writes values into widgets under QSignalBlocker, so a
 * value coming from the model does not echo back as a new edit. The footer is a two-page stack
 * that switches from the export bar to the result block once the model reports a written path.
 */
#include "Features/Export/Views/ExportView.h"

#include "Features/Editor/WebView/WebEditorResources.h"
#include "Features/Export/ExportViewModel.h"
#include "Features/Export/Views/DocumentHTMLRenderer.h"
#include "Features/Export/Views/ExportSaveDialog.h"
#include "Features/Export/Views/PDFExportWriter.h"
#include "Features/Export/Views/ShareButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

// One margin shared by the header, the form sides, the error line and the footer rows, so their
// edges line up.
constexpr int inset = 12;

// True for the four formats that show the page section; refresh() also uses it to decide on the
// code section.
bool showsPageSection(ExportFormat format)
{
    return format == ExportFormat::html || format == ExportFormat::pdf ||
           format == ExportFormat::rtf || format == ExportFormat::rtfd;
}

// Each case is stored as its int in the item data, in list order, so findData and currentData
// round-trip through int casts of the same Enum.
template <typename Enum> QComboBox *picker(const QList<Enum> &cases)
{
    auto *combo = new QComboBox;
    for (const Enum value : cases)
        combo->addItem(displayName(value), QVariant::fromValue(int(value)));
    return combo;
}

// The blocker keeps a model-driven selection from firing currentIndexChanged and sending the value
// back; a value not in the combo gives findData -1, which clears the selection.
template <typename Enum> void select(QComboBox *combo, Enum value)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(combo->findData(int(value)));
}

// Blocked for the same reason as select: toggled would otherwise call changeOptions with the
// model's own value.
void setChecked(QCheckBox *box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

// The early return keeps the caret and selection of a field the user is typing in, because setText
// would reset them when refresh() writes back the same text.
void setText(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

// With autoDefault off, Enter in the form triggers only the export button, which is made the
// default.
QPushButton *pushButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Starts from the core writers and adds the PDF writer; the renderer factory returns a new
// DocumentHTMLRenderer on each call, and the use case and the PDF writer both get the editor
// resources folder.
ExportUseCase ExportView::defaultUseCase()
{
    ExportUseCase::Writers writers = ExportUseCase::coreWriters();
    writers.insert(ExportFormat::pdf,
                   std::make_shared<PDFExportWriter>(WebEditorResources::directoryPath()));
    return ExportUseCase([] { return new DocumentHTMLRenderer; },
                         WebEditorResources::directoryPath(), std::move(writers));
}

ExportView::ExportView(ExportUseCase exportUseCase, ExportSavePrompt *savePrompt,
                       ExportFollowUps *followUps, Note note, QString title,
                       EditorDocument document, QWidget *parent)
    : QDialog(parent), m_note(std::move(note)), m_title(std::move(title)),
      m_document(std::move(document))
{
    // With no prompt passed in, the dialog makes its own ExportSaveDialog over itself and keeps it
    // in m_ownSavePrompt; a prompt that is passed in is only pointed to.
    if (!savePrompt) {
        m_ownSavePrompt = std::make_unique<ExportSaveDialog>(this);
        savePrompt = m_ownSavePrompt.get();
    }
    // Parented to the dialog, so it is deleted with it; the connections below reach it through
    // m_viewModel.
    m_viewModel = new ExportViewModel(std::move(exportUseCase), savePrompt, followUps, this);

    setWindowTitle(QStringLiteral("내보내기"));
    setFixedSize(460, 520);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(inset, inset, inset, inset);
    auto *heading = new QLabel(QStringLiteral("내보내기"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    header->addWidget(heading);
    header->addStretch();
    QPushButton *close = pushButton(QStringLiteral("닫기"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    root->addLayout(header);

    // m_form gets its layout on the next line; addSection relies on it, so every section is added
    // after this point.
    m_form = new QWidget;
    auto *sections = new QVBoxLayout(m_form);
    sections->setContentsMargins(inset, 0, inset, inset);

    m_formatPicker = picker(allExportFormats());
    m_formatPicker->setAccessibleName(QStringLiteral("형식"));
    auto *formatLayout = new QVBoxLayout;
    formatLayout->addWidget(m_formatPicker);
    m_formatSection = addSection(QStringLiteral("형식"), formatLayout);

    m_includeTitle = new QCheckBox(QStringLiteral("제목 포함"));
    m_includeDates = new QCheckBox(QStringLiteral("생성일·수정일 포함"));
    m_codeBlockLineNumbers = new QCheckBox(QStringLiteral("코드 블록 줄 번호"));
    m_author = new QLineEdit;
    auto *contentLayout = new QFormLayout;
    contentLayout->addRow(m_includeTitle);
    contentLayout->addRow(m_includeDates);
    contentLayout->addRow(m_codeBlockLineNumbers);
    contentLayout->addRow(QStringLiteral("작성자 (선택)"), m_author);
    m_contentSection = addSection(QStringLiteral("포함 항목"), contentLayout);

    m_theme = picker(allExportThemes());
    m_pageSize = picker(allExportPageSizes());
    m_margins = picker(allExportMargins());
    m_includeHeaderFooter = new QCheckBox(QStringLiteral("머리글/바닥글 포함"));
    auto *pageLayout = new QFormLayout;
    pageLayout->addRow(QStringLiteral("테마"), m_theme);
    pageLayout->addRow(QStringLiteral("용지 크기"), m_pageSize);
    pageLayout->addRow(QStringLiteral("여백"), m_margins);
    pageLayout->addRow(m_includeHeaderFooter);
    m_pageSection = addSection(QStringLiteral("페이지"), pageLayout);

    m_codeFont = new QLineEdit;
    auto *codeLayout = new QFormLayout;
    codeLayout->addRow(QStringLiteral("코드 글꼴"), m_codeFont);
    m_codeSection = addSection(QStringLiteral("코드"), codeLayout);

    m_showTableBorders = new QCheckBox(QStringLiteral("표 테두리 표시"));
    auto *tableLayout = new QVBoxLayout;
    tableLayout->addWidget(m_showTableBorders);
    m_tableSection = addSection(QStringLiteral("표"), tableLayout);
    // The trailing stretch keeps the sections at the top when refresh() hides some of them.
    sections->addStretch();

    auto *scroll = new QScrollArea;
    // A resizable widget with no horizontal bar gives the form the viewport's width, so it only
    // scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_form);
    // Stretch factor 1 gives the scroll area all spare height; the error line and footer keep
    // their size hint.
    root->addWidget(scroll, 1);

    m_errorLine = new QLabel;
    // Plain text keeps an error message from being read as markup.
    m_errorLine->setTextFormat(Qt::PlainText);
    m_errorLine->setWordWrap(true);
    m_errorLine->setContentsMargins(inset, 0, inset, 0);
    QPalette errorPalette = m_errorLine->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xD7, 0x26, 0x1E));
    m_errorLine->setPalette(errorPalette);
    QFont caption = m_errorLine->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_errorLine->setFont(caption);
    root->addWidget(m_errorLine);

    // Page 0 holds the export bar, page 1 the result block; refresh() chooses between them from
    // lastExportedPath.
    m_footer = new QStackedWidget;
    auto *exportBar = new QWidget;
    auto *barLayout = new QHBoxLayout(exportBar);
    barLayout->setContentsMargins(inset, inset, inset, inset);
    barLayout->addStretch();
    m_spinner = new QProgressBar;
    // A 0..0 range makes the progress bar an endless busy indicator.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(48, 10);
    barLayout->addWidget(m_spinner);
    m_exportingLabel = new QLabel(QStringLiteral("내보내는 중…"));
    QPalette secondary = m_exportingLabel->palette();
    // The label takes the palette's placeholder colour as its text colour.
    secondary.setColor(QPalette::WindowText, secondary.color(QPalette::PlaceholderText));
    m_exportingLabel->setPalette(secondary);
    barLayout->addWidget(m_exportingLabel);
    m_exportButton = new QPushButton(QStringLiteral("내보내기"));
    m_exportButton->setDefault(true);
    barLayout->addWidget(m_exportButton);
    m_footer->addWidget(exportBar);

    auto *resultBlock = new QWidget;
    auto *resultLayout = new QVBoxLayout(resultBlock);
    resultLayout->setContentsMargins(inset, inset, inset, inset);
    resultLayout->setSpacing(8);
    auto *resultRow = new QHBoxLayout;
    auto *check = new QLabel(QStringLiteral("✔"));
    m_resultLabel = new QLabel;
    // Plain text, since the label shows a file name chosen by the user.
    m_resultLabel->setTextFormat(Qt::PlainText);
    for (QLabel *label : {check, m_resultLabel}) {
        QPalette green = label->palette();
        green.setColor(QPalette::WindowText, QColor(0x2F, 0x9E, 0x44));
        label->setPalette(green);
        resultRow->addWidget(label);
    }
    resultRow->addStretch();
    resultLayout->addLayout(resultRow);
    auto *actions = new QHBoxLayout;
    QPushButton *reveal = pushButton(QStringLiteral("파일 관리자에 표시"));
    QPushButton *open = pushButton(QStringLiteral("기본 앱으로 열기"));
    // Starts with an empty URL; refresh() sets the written file's URL once one exists.
    m_shareButton = new ShareButton(QUrl());
    m_shareButton->setAutoDefault(false);
    m_shareButton->setFixedWidth(90);
    QPushButton *email = pushButton(QStringLiteral("이메일 첨부"));
    // The cast gives the braced list a single element type.
    for (QPushButton *button : {reveal, open, static_cast<QPushButton *>(m_shareButton), email})
        actions->addWidget(button);
    actions->addStretch();
    resultLayout->addLayout(actions);
    m_footer->addWidget(resultBlock);
    root->addWidget(m_footer);

    // The format goes straight to setFormat rather than through changeOptions; the model then
    // decides what refresh() shows.
    connect(m_formatPicker, &QComboBox::currentIndexChanged, this, [this] {
        m_viewModel->setFormat(ExportFormat(m_formatPicker->currentData().toInt()));
    });
    connect(m_includeTitle, &QCheckBox::toggled, this,
            [this](bool on) { changeOptions([on](ExportOptions &o) { o.includeTitle = on; }); });
    connect(m_includeDates, &QCheckBox::toggled, this,
            [this](bool on) { changeOptions([on](ExportOptions &o) { o.includeDates = on; }); });
    connect(m_codeBlockLineNumbers, &QCheckBox::toggled, this, [this](bool on) {
        changeOptions([on](ExportOptions &o) { o.codeBlockLineNumbers = on; });
    });
    // textEdited fires only for user edits, so refresh() writing the model's text never comes back
    // here.
    connect(m_author, &QLineEdit::textEdited, this, [this](const QString &text) {
        changeOptions([text](ExportOptions &o) { o.author = text; });
    });
    connect(m_theme, &QComboBox::currentIndexChanged, this, [this] {
        const auto theme = ExportTheme(m_theme->currentData().toInt());
        changeOptions([theme](ExportOptions &o) { o.theme = theme; });
    });
    connect(m_pageSize, &QComboBox::currentIndexChanged, this, [this] {
        const auto size = ExportPageSize(m_pageSize->currentData().toInt());
        changeOptions([size](ExportOptions &o) { o.pageSize = size; });
    });
    connect(m_margins, &QComboBox::currentIndexChanged, this, [this] {
        const auto margins = ExportMargins(m_margins->currentData().toInt());
        changeOptions([margins](ExportOptions &o) { o.margins = margins; });
    });
    connect(m_includeHeaderFooter, &QCheckBox::toggled, this, [this](bool on) {
        changeOptions([on](ExportOptions &o) { o.includeHeaderFooter = on; });
    });
    connect(m_codeFont, &QLineEdit::textEdited, this, [this](const QString &text) {
        changeOptions([text](ExportOptions &o) { o.codeFont = text; });
    });
    connect(m_showTableBorders, &QCheckBox::toggled, this, [this](bool on) {
        changeOptions([on](ExportOptions &o) { o.showTableBorders = on; });
    });
    // Exports the note, title and document captured when the dialog was made.
    connect(m_exportButton, &QPushButton::clicked, this,
            [this] { m_viewModel->exportNote(m_note, m_title, m_document); });
    connect(reveal, &QPushButton::clicked, m_viewModel, &ExportViewModel::revealInFileManager);
    connect(open, &QPushButton::clicked, m_viewModel, &ExportViewModel::openExportedFile);
    connect(email, &QPushButton::clicked, m_viewModel, &ExportViewModel::shareViaEmail);
    // Every model change redraws the whole dialog; the direct call fills the controls from the
    // model's state before any change arrives.
    connect(m_viewModel, &ExportViewModel::changed, this, &ExportView::refresh);
    refresh();
}

ExportView::~ExportView() = default;

// The group box takes the layout; the box is appended to m_form's layout, so sections appear in
// call order.
QGroupBox *ExportView::addSection(const QString &title, QLayout *content)
{
    auto *section = new QGroupBox(title);
    section->setLayout(content);
    m_form->layout()->addWidget(section);
    return section;
}

// Works on a copy of the current options, so one edit changes one field: ticking includeDates
// sends options equal to the model's except for that flag.
void ExportView::changeOptions(const std::function<void(ExportOptions &)> &change)
{
    ExportOptions options = m_viewModel->options();
    change(options);
    m_viewModel->setOptions(options);
}

// Writes every control from the model, then section visibility, the error line, the busy state and
// the footer, in that order.
void ExportView::refresh()
{
    const ExportFormat format = m_viewModel->format();
    const ExportOptions &options = m_viewModel->options();

    select(m_formatPicker, format);
    setChecked(m_includeTitle, options.includeTitle);
    setChecked(m_includeDates, options.includeDates);
    setChecked(m_codeBlockLineNumbers, options.codeBlockLineNumbers);
    setText(m_author, options.author);
    select(m_theme, options.theme);
    select(m_pageSize, options.pageSize);
    select(m_margins, options.margins);
    setChecked(m_includeHeaderFooter, options.includeHeaderFooter);
    setText(m_codeFont, options.codeFont);
    setChecked(m_showTableBorders, options.showTableBorders);

    // Visibility by format: json hides the content section; html, pdf, rtf and rtfd show page and
    // code; docx shows code and table. For docx that means content, code and table are shown, and
    // page is hidden.
    m_contentSection->setVisible(format != ExportFormat::json);
    m_pageSection->setVisible(showsPageSection(format));
    m_codeSection->setVisible(showsPageSection(format) || format == ExportFormat::docx);
    m_tableSection->setVisible(format == ExportFormat::docx);

    const std::optional<QString> &error = m_viewModel->errorMessage();
    // With no error the line is hidden and its text cleared.
    m_errorLine->setVisible(error.has_value());
    m_errorLine->setText(error.value_or(QString()));

    const bool exporting = m_viewModel->isExporting();
    m_spinner->setVisible(exporting);
    m_exportingLabel->setVisible(exporting);
    // The export button stays disabled while an export runs, so a second click cannot start
    // another.
    m_exportButton->setEnabled(!exporting);

    const std::optional<QString> &written = m_viewModel->lastExportedPath();
    // Page 1 is shown while the model holds a written path, and page 0 again once it has none.
    m_footer->setCurrentIndex(written ? 1 : 0);
    if (written) {
        m_resultLabel->setText(QFileInfo(*written).fileName() +
                               QStringLiteral(" 로 내보냈습니다."));
        // absoluteFilePath resolves a relative path against the current directory, so the share
        // menu gets a complete local file URL.
        m_shareButton->setUrl(QUrl::fromLocalFile(QFileInfo(*written).absoluteFilePath()));
    }
}

} // namespace mossleaf
