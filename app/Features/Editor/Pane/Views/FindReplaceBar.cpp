/*
 * Builds the find bar: a find row with a query field, case toggle, previous and next buttons,
 * replace toggle, no-match label and close button, plus a replace row shown only while replacing.
 * Every control writes straight to EditorViewModel, and refresh reads all state back from it on
 * each change, so the bar keeps no find state of its own. An event filter on both fields turns
 * Escape and Return into close, find and replace. Symbols are drawn in palette colours and
 * repainted when the palette or style changes.
 */
#include "Features/Editor/Pane/Views/FindReplaceBar.h"

#include "Features/Common/Views/CaptionFont.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/Toolbar/Views/ToolbarIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace mossleaf {

namespace {

constexpr int symbolSize = 14;

QColor secondaryColor(const QPalette &palette)
{
    return palette.color(QPalette::PlaceholderText);
}

QColor accentColor(const QPalette &palette)
{
    return palette.color(QPalette::Highlight);
}

void setToolTipAndName(QWidget *widget, const QString &text)
{
    // The tooltip is HTML-escaped because Qt may render tooltip text as rich text; the accessible
    // name keeps the raw text.
    widget->setToolTip(text.toHtmlEscaped());
    widget->setAccessibleName(text);
}

QLineEdit *plainField(const QString &placeholder)
{
    auto *field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    // Keeps the field usable in a narrow pane; any extra width comes from the layout stretch.
    field->setMinimumWidth(120);
    return field;
}

QPushButton *textButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    // Not auto-default, so these buttons never become a default button that Return would press;
    // Return is handled in eventFilter.
    button->setAutoDefault(false);
    return button;
}

// Sets both ButtonText and WindowText, so the same call colours tool buttons and labels.
void recolor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

FindReplaceBar::FindReplaceBar(EditorViewModel &viewModel, QWidget *parent)
    : QFrame(parent), m_viewModel(viewModel)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    m_findSymbol = symbolLabel();
    m_queryField = plainField(QStringLiteral("찾기"));
    connect(m_queryField, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_viewModel.setFindQuery(text); });
    // The filter takes Escape and Return in this field before the field itself sees them.
    m_queryField->installEventFilter(this);

    m_caseToggle = symbolButton(QStringLiteral("대소문자 구분"));
    m_caseToggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_caseToggle->setText(QStringLiteral("Aa"));
    QFont bold = captionFont(font());
    bold.setBold(true);
    m_caseToggle->setFont(bold);
    m_caseToggle->setCheckable(true);
    // The toggle flips the view model's flag rather than reading its own checked state; refresh
    // then sets the check mark to match.
    connect(m_caseToggle, &QToolButton::clicked, this,
            [this] { m_viewModel.setFindCaseSensitive(!m_viewModel.findCaseSensitive()); });

    m_previousButton = symbolButton(QStringLiteral("이전 항목 찾기"));
    // true searches backwards, which is the same value that Shift+Return passes in eventFilter.
    connect(m_previousButton, &QToolButton::clicked, this, [this] { m_viewModel.findNext(true); });
    m_nextButton = symbolButton(QStringLiteral("다음 항목 찾기"));
    connect(m_nextButton, &QToolButton::clicked, this, [this] { m_viewModel.findNext(false); });
    m_replaceToggle = symbolButton(QStringLiteral("바꾸기"));
    m_replaceToggle->setCheckable(true);
    connect(m_replaceToggle, &QToolButton::clicked, this, [this] { m_viewModel.toggleReplace(); });

    m_noMatchLabel = new QLabel(QStringLiteral("일치하는 항목 없음"));
    m_noMatchLabel->setTextFormat(Qt::PlainText);
    m_noMatchLabel->setFont(captionFont(font()));
    m_closeButton = symbolButton(QStringLiteral("찾기 닫기"));
    // Closing clears find in the view model; the bar hides itself when refresh sees the flag off.
    connect(m_closeButton, &QToolButton::clicked, this, [this] { m_viewModel.toggleFind(); });

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(m_findSymbol);
    findRow->addWidget(m_queryField, 1);
    findRow->addWidget(m_caseToggle);
    findRow->addWidget(m_previousButton);
    findRow->addWidget(m_nextButton);
    findRow->addWidget(m_replaceToggle);
    findRow->addWidget(m_noMatchLabel);
    // The stretch pushes the close button to the right edge.
    findRow->addStretch();
    findRow->addWidget(m_closeButton);

    m_replaceSymbol = symbolLabel();
    m_replaceField = plainField(QStringLiteral("바꿀 내용"));
    connect(m_replaceField, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_viewModel.setReplaceText(text); });
    m_replaceField->installEventFilter(this);
    m_replaceButton = textButton(QStringLiteral("바꾸기"));
    connect(m_replaceButton, &QPushButton::clicked, this, [this] { m_viewModel.replaceCurrent(); });
    m_replaceAllButton = textButton(QStringLiteral("모두 바꾸기"));
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { m_viewModel.replaceAll(); });
    m_statusLabel = new QLabel;
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setFont(captionFont(font()));

    m_replaceRow = new QWidget;
    auto *replaceRow = new QHBoxLayout(m_replaceRow);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(m_replaceSymbol);
    replaceRow->addWidget(m_replaceField, 1);
    replaceRow->addWidget(m_replaceButton);
    replaceRow->addWidget(m_replaceAllButton);
    replaceRow->addWidget(m_statusLabel);
    replaceRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(6);
    layout->addLayout(findRow);
    layout->addWidget(m_replaceRow);

    connect(&m_viewModel, &EditorViewModel::changed, this, &FindReplaceBar::refresh);
    paintSymbols();
    refresh();
}

QToolButton *FindReplaceBar::symbolButton(const QString &toolTip)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    // Tab focus only, so clicking a button does not take focus away from the query field.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIconSize(QSize(symbolSize, symbolSize));
    setToolTipAndName(button, toolTip);
    return button;
}

QLabel *FindReplaceBar::symbolLabel()
{
    auto *label = new QLabel;
    label->setFixedSize(symbolSize, symbolSize);
    return label;
}

bool FindReplaceBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
        // Escape is consumed even when find is already off, so it never reaches the field.
        if (m_viewModel.isShowingFind())
            m_viewModel.toggleFind();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QFrame::eventFilter(watched, event);
    // Return in the replace field replaces the current match; in the query field it finds the next
    // match, or the previous one with Shift.
    if (watched == m_replaceField)
        m_viewModel.replaceCurrent();
    else
        m_viewModel.findNext(key->modifiers().testFlag(Qt::ShiftModifier));
    // Returning true stops the field from also handling the key.
    return true;
}

void FindReplaceBar::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Setting the background role while the controls are built changes the palette too.
    if (!m_statusLabel)
        return;
    // Palette and style changes redraw the symbols in the new colours; paintSymbols ends with a
    // refresh.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        paintSymbols();
    // Gaining a parent lets refresh start following the find flag, which it skips while the bar
    // has no parent.
    if (event->type() == QEvent::ParentChange)
        refresh();
}

// The symbols take their colours from the palette, so they follow light and dark appearance.
void FindReplaceBar::paintSymbols()
{
    const QPalette &colors = palette();
    const QColor secondary = secondaryColor(colors);
    const QColor text = colors.color(QPalette::WindowText);
    // The decorative symbols use the secondary colour, while the clickable arrows and the close
    // mark use the window text colour.
    const auto pixmap = [&](const QString &name) {
        return ToolbarIcons::icon(name, secondary, symbolSize).pixmap(symbolSize, symbolSize);
    };
    m_findSymbol->setPixmap(pixmap(QStringLiteral("magnifyingglass")));
    m_replaceSymbol->setPixmap(pixmap(QStringLiteral("arrow.turn.down.right")));
    m_previousButton->setIcon(ToolbarIcons::icon(QStringLiteral("chevron.up"), text, symbolSize));
    m_nextButton->setIcon(ToolbarIcons::icon(QStringLiteral("chevron.down"), text, symbolSize));
    m_closeButton->setIcon(ToolbarIcons::icon(QStringLiteral("xmark"), text, symbolSize));
    recolor(m_noMatchLabel, secondary);
    recolor(m_statusLabel, secondary);
    // The case and replace toggles also take their colours from the palette, and refresh sets
    // those.
    refresh();
}

void FindReplaceBar::refresh()
{
    // A parentless widget that is shown becomes its own top-level window, so visibility is set
    // only once the bar has a parent.
    if (parentWidget())
        setVisible(m_viewModel.isShowingFind());
    // Fields are rewritten only when they differ, so text the user just typed, which already
    // reached the view model, keeps its cursor.
    if (m_queryField->text() != m_viewModel.findQuery())
        m_queryField->setText(m_viewModel.findQuery());
    if (m_replaceField->text() != m_viewModel.replaceText())
        m_replaceField->setText(m_viewModel.replaceText());

    const bool caseSensitive = m_viewModel.findCaseSensitive();
    m_caseToggle->setChecked(caseSensitive);
    // The case toggle and the replace icon use the highlight colour when on and the secondary
    // colour when off.
    const QColor caseColor = caseSensitive ? accentColor(palette()) : secondaryColor(palette());
    recolor(m_caseToggle, caseColor);

    const bool replacing = m_viewModel.isShowingReplace();
    m_replaceToggle->setChecked(replacing);
    m_replaceToggle->setIcon(ToolbarIcons::icon(
        QStringLiteral("arrow.triangle.2.circlepath"),
        replacing ? accentColor(palette()) : secondaryColor(palette()), symbolSize));
    m_replaceRow->setVisible(replacing);

    const bool hasQuery = !m_viewModel.findQuery().isEmpty();
    // The no-match label shows only for a non-empty query, so an empty field never claims there
    // are no matches.
    m_noMatchLabel->setVisible(m_viewModel.findHasNoMatch() && hasQuery);
    m_replaceButton->setEnabled(hasQuery);
    m_replaceAllButton->setEnabled(hasQuery);
    const std::optional<QString> &status = m_viewModel.findStatusMessage();
    // An absent status clears and hides the label; a present but empty one leaves an empty label
    // visible.
    m_statusLabel->setText(status.value_or(QString()));
    m_statusLabel->setVisible(status.has_value());
}

} // namespace mossleaf
