/*
 * Builds the formatting row once inside a scroll area with no bars, then keeps it in step with the
 * editor. Each selectionChanged runs refresh, which only sets active states, labels, tooltips and
 * the colour controls' current colours. Every button and menu item goes through send to
 * ToolbarEditor::applyCommand as a command name plus an optional argument map. The link prompt and
 * the custom size prompt pass through showPrompt, which keeps at most one prompt open. Menu icons
 * are tinted with the palette's button-text colour and tinted again when the palette changes.
 */
#include "Features/Editor/Toolbar/Views/EditorToolbar.h"

#include "Features/Common/Views/MenuText.h"
#include "Features/Editor/State/CodeLanguage.h"
#include "Features/Editor/Toolbar/EditorViewModelToolbarEditor.h"
#include "Features/Editor/Toolbar/FontSizes.h"
#include "Features/Editor/Toolbar/ToolbarEditor.h"
#include "Features/Editor/Toolbar/ToolbarLabels.h"
#include "Features/Editor/Toolbar/Views/ColorSplitButton.h"
#include "Features/Editor/Toolbar/Views/FontFamilyMenu.h"
#include "Features/Editor/Toolbar/Views/ToolTips.h"
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"
#include "Features/Editor/Toolbar/Views/ToolbarIcons.h"
#include "Features/Editor/Toolbar/Views/ToolbarPrompt.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace mossleaf {

namespace {

// The family button keeps this fixed width; its text is elided to fit whatever the button's chrome
// leaves free.
constexpr int familyLabelWidth = 104;

// refresh runs on every selection change, so unchanged text is not set again.
void setTextIfChanged(QToolButton *button, const QString &text)
{
    if (button->text() != text)
        button->setText(text);
}

} // namespace

EditorToolbar::EditorToolbar(ToolbarEditor &editor, QWidget *parent, const QStringList &families)
    : QScrollArea(parent), m_editor(editor)
{
    build(families);
}

// The adapter is parented to the toolbar and deleted with it. The other constructor takes an
// editor it does not own.
EditorToolbar::EditorToolbar(EditorViewModel &viewModel, QWidget *parent)
    : QScrollArea(parent), m_editor(*new EditorViewModelToolbarEditor(viewModel, this))
{
    build(FontFamilyList::installed());
}

void EditorToolbar::build(const QStringList &families)
{
    setFrameShape(QFrame::NoFrame);
    // Both bars are off; wheelEvent scrolls the row sideways instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A resizable content widget stretches to the viewport when there is room, which lets the
    // expanding spacer push undo and redo to the right end.
    setWidgetResizable(true);
    auto *content = new QWidget(this);
    // The add helpers parent each new widget to the row's widget, which is this content widget.
    m_row = new QHBoxLayout(content);
    m_row->setSpacing(6);
    m_row->setContentsMargins(12, 6, 12, 6);

    buildHeadingMenu();
    addDivider();
    buildFontFamilyMenu(families);
    buildFontSizeMenu();
    addDivider();
    // A mark without a command of its own sends the command derived from its name.
    const StateButton marks[] = {
        {"bold", "bold", "굵게", nullptr},
        {"italic", "italic", "기울임", nullptr},
        {"underline", "underline", "밑줄", nullptr},
        {"strike", "strikethrough", "취소선", nullptr},
        {"code", "chevron.left.forwardslash.chevron.right", "인라인 코드", "toggleInlineCode"},
    };
    // Each button is stored with its mark name, which refresh looks up in the selection's active
    // marks.
    for (const StateButton &mark : marks)
        m_markButtons.append(addStateButton(mark));
    addDivider();
    // Each colour control sends its set command with a "color" argument, or its unset command when
    // cleared.
    m_textColor = new ColorSplitButton(
        ColorSplitKind::text,
        [this](const QString &hex) {
            send(QStringLiteral("setTextColor"), QVariantMap{{QStringLiteral("color"), hex}});
        },
        [this] { send(QStringLiteral("unsetTextColor")); }, content);
    m_highlightColor = new ColorSplitButton(
        ColorSplitKind::highlight,
        [this](const QString &hex) {
            send(QStringLiteral("setHighlight"), QVariantMap{{QStringLiteral("color"), hex}});
        },
        [this] { send(QStringLiteral("unsetHighlight")); }, content);
    m_row->addWidget(m_textColor);
    m_row->addWidget(m_highlightColor);
    addDivider();
    const StateButton blocks[] = {
        {"bulletList", "list.bullet", "글머리 기호 목록", "toggleBulletList"},
        {"orderedList", "list.number", "번호 매기기 목록", "toggleOrderedList"},
        {"taskList", "checklist", "체크리스트", "toggleTaskList"},
        {"blockquote", "quote.opening", "인용문", "toggleBlockquote"},
    };
    // Block buttons are stored with their block type, which refresh compares with the selection's
    // single active block.
    for (const StateButton &block : blocks)
        m_blockButtons.append(addStateButton(block));
    addDivider();
    buildCodeBlockMenu();
    // The empty command makes addButton connect nothing, so a click opens the link prompt instead.
    ToolbarIconButton *link = addButton(QStringLiteral("link"), QStringLiteral("링크 추가"), {});
    connect(link, &QAbstractButton::clicked, this, &EditorToolbar::openLinkPrompt);
    addButton(QStringLiteral("minus"), QStringLiteral("구분선 삽입"),
              QStringLiteral("setHorizontalRule"));
    addButton(QStringLiteral("chevron.right.circle"), QStringLiteral("접을 수 있는 세부 블록 삽입"),
              QStringLiteral("insertDetails"));
    addDivider();
    buildTableMenu();
    // When the row has spare width, the expanding spacer pushes undo and redo to the far right.
    m_row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    addButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("실행 취소"),
              QStringLiteral("undo"));
    addButton(QStringLiteral("arrow.uturn.forward"), QStringLiteral("다시 실행"),
              QStringLiteral("redo"));

    setWidget(content);
    // The height is fixed to the content's hint, so the area never needs a vertical scroll.
    setFixedHeight(content->sizeHint().height());
    connect(&m_editor, &ToolbarEditor::selectionChanged, this, &EditorToolbar::refresh);
    // The first refresh matches the buttons to the current selection before any change is
    // reported.
    refresh();
}

void EditorToolbar::send(const QString &name, const std::optional<QVariantMap> &args)
{
    m_editor.applyCommand(name, args);
}

void EditorToolbar::refresh()
{
    const EditorSelectionState &selection = m_editor.selection();
    for (const auto &[button, mark] : std::as_const(m_markButtons))
        button->setActive(selection.activeMarks.contains(mark));
    // Only a button whose name equals activeBlockType is lit, so at most one block button is
    // active at a time.
    for (const auto &[button, block] : std::as_const(m_blockButtons))
        button->setActive(selection.activeBlockType == block);
    setTextIfChanged(m_headingMenu, ToolbarLabels::headingMenuTitle(selection.headingLevel));
    // The family name passes through setFamilyLabel, which elides it to the fixed button width.
    setFamilyLabel(ToolbarLabels::fontFamilyDisplayName(selection.fontFamily));
    ToolTips::setToolTip(m_fontFamilyMenu, ToolbarLabels::fontFamilyToolTip(selection.fontFamily));
    setTextIfChanged(m_fontSizeMenu, ToolbarLabels::fontSizeMenuTitle(selection.fontSize));
    // Both colour controls get the selection's colours; an unchanged value returns early inside
    // them.
    m_textColor->setCurrentCSSColor(selection.textColor);
    m_highlightColor->setCurrentCSSColor(selection.highlightColor);
}

void EditorToolbar::addDivider()
{
    auto *divider = new QFrame(m_row->parentWidget());
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedHeight(16);
    m_row->addWidget(divider, 0, Qt::AlignVCenter);
}

ToolbarIconButton *EditorToolbar::addButton(const QString &symbol, const QString &label,
                                            const QString &command)
{
    auto *button = new ToolbarIconButton(symbol, label, m_row->parentWidget());
    // An empty command leaves the click for the caller to connect.
    if (!command.isEmpty())
        connect(button, &QAbstractButton::clicked, this, [this, command] { send(command); });
    m_row->addWidget(button);
    return button;
}

std::pair<ToolbarIconButton *, QString> EditorToolbar::addStateButton(const StateButton &spec)
{
    const QString name = QString::fromLatin1(spec.name);
    // A null command is derived from the mark name by markCommand.
    const QString command =
        spec.command ? QString::fromLatin1(spec.command) : ToolbarLabels::markCommand(name);
    ToolbarIconButton *button =
        addButton(QString::fromLatin1(spec.symbol), QString::fromUtf8(spec.label), command);
    // The button is checkable so that setActive's setChecked takes effect; ToolbarIconButton shows
    // the checked state as colour.
    button->setCheckable(true);
    return {button, name};
}

QToolButton *EditorToolbar::addMenuButton(const QString &objectName, const QString &symbol)
{
    auto *button = new QToolButton(m_row->parentWidget());
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    // InstantPopup makes the whole button open the menu, with no separate arrow area.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMenu(new QMenu(button));
    // The symbol is kept so updateMenuIcons can tint it again. Refreshing icons on each add gives
    // the new button its icon at once.
    m_menuButtons.append({button, symbol});
    m_row->addWidget(button);
    updateMenuIcons();
    return button;
}

void EditorToolbar::buildHeadingMenu()
{
    m_headingMenu = addMenuButton(QStringLiteral("headingMenu"), QStringLiteral("textformat.size"));
    QMenu *menu = m_headingMenu->menu();
    menu->addAction(QStringLiteral("본문"), this, [this] { send(QStringLiteral("setParagraph")); });
    // Headings 1 to 6 each send setHeading with their level, after the body item, which sends
    // setParagraph.
    for (int level = 1; level <= 6; ++level)
        menu->addAction(QStringLiteral("제목 ") + QString::number(level), this, [this, level] {
            send(QStringLiteral("setHeading"), QVariantMap{{QStringLiteral("level"), level}});
        });
}

void EditorToolbar::buildFontFamilyMenu(const QStringList &families)
{
    m_fontFamilyMenu =
        addMenuButton(QStringLiteral("fontFamilyMenu"), QStringLiteral("textformat"));
    // The plain menu made by addMenuButton is replaced by the family menu.
    m_fontFamilyMenu->setMenu(new FontFamilyMenu(
        families,
        [this](const QString &family) {
            send(QStringLiteral("setFontFamily"), QVariantMap{{QStringLiteral("family"), family}});
        },
        [this] { send(QStringLiteral("unsetFontFamily")); }, m_fontFamilyMenu));
    // What the button needs besides its text: symbol, margins and menu arrow.
    m_fontFamilyMenu->setText(QString());
    // With the text empty, the size hint measures only the chrome: symbol, margins and menu arrow.
    m_familyChromeWidth = m_fontFamilyMenu->sizeHint().width();
    m_fontFamilyMenu->setFixedWidth(familyLabelWidth);
    m_fontFamilyMenu->setAccessibleName(QStringLiteral("글꼴"));
}

void EditorToolbar::buildFontSizeMenu()
{
    m_fontSizeMenu =
        addMenuButton(QStringLiteral("fontSizeMenu"), QStringLiteral("textformat.size"));
    ToolTips::setLabel(m_fontSizeMenu, QStringLiteral("글자 크기"));
    QMenu *menu = m_fontSizeMenu->menu();
    menu->addAction(QStringLiteral("기본값"), this,
                    [this] { send(QStringLiteral("unsetFontSize")); });
    menu->addSeparator();
    // Each preset's sizeArgument is both the item title and the argument sent.
    for (const int size : FontSizes::presets())
        menu->addAction(FontSizes::sizeArgument(size), this, [this, size] {
            send(QStringLiteral("setFontSize"),
                 QVariantMap{{QStringLiteral("size"), FontSizes::sizeArgument(size)}});
        });
    menu->addSeparator();
    menu->addAction(QStringLiteral("직접 입력…"), this, &EditorToolbar::openCustomFontSizePrompt);
}

void EditorToolbar::buildCodeBlockMenu()
{
    QToolButton *button =
        addMenuButton(QStringLiteral("codeBlockMenu"), QStringLiteral("curlybraces"));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolTips::setLabel(button, QStringLiteral("코드 블록 삽입"));
    // Each language option sends toggleCodeBlock with its own value as the "language" argument.
    for (const CodeLanguageOption &option : CodeLanguage::all())
        button->menu()->addAction(MenuText::verbatim(option.label), this,
                                  [this, value = option.value] {
                                      send(QStringLiteral("toggleCodeBlock"),
                                           QVariantMap{{QStringLiteral("language"), value}});
                                  });
}

void EditorToolbar::buildTableMenu()
{
    QToolButton *button = addMenuButton(QStringLiteral("tableMenu"), QStringLiteral("tablecells"));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolTips::setLabel(button, QStringLiteral("표 편집"));
    QMenu *menu = button->menu();
    menu->addAction(QStringLiteral("표 삽입 (3×3)"), this, [this] {
        send(QStringLiteral("insertTable"),
             QVariantMap{{QStringLiteral("rows"), 3}, {QStringLiteral("cols"), 3}});
    });
    // A null title marks a separator; the other pairs map a menu title to the command sent.
    const std::pair<const char *, const char *> entries[] = {
        {nullptr, nullptr},
        {"위에 행 추가", "addRowBefore"},
        {"아래에 행 추가", "addRowAfter"},
        {"행 삭제", "deleteRow"},
        {nullptr, nullptr},
        {"왼쪽에 열 추가", "addColumnBefore"},
        {"오른쪽에 열 추가", "addColumnAfter"},
        {"열 삭제", "deleteColumn"},
        {nullptr, nullptr},
        {"셀 병합", "mergeCells"},
        {"셀 분할", "splitCell"},
        {"헤더 행 전환", "toggleHeaderRow"},
        {nullptr, nullptr},
        {"표 삭제", "deleteTable"},
    };
    for (const auto &[title, command] : entries) {
        if (!title) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(QString::fromUtf8(title), this,
                        [this, name = QString::fromLatin1(command)] { send(name); });
    }
}

void EditorToolbar::updateMenuIcons()
{
    // Icons are made once in a fixed colour, so a palette change needs them made again.
    const QColor primary = palette().color(QPalette::ButtonText);
    for (const auto &[button, symbol] : std::as_const(m_menuButtons))
        button->setIcon(ToolbarIcons::icon(symbol, primary));
}

void EditorToolbar::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    // The base class handles the event first; a palette change then re-tints the menu icons.
    if (event->type() == QEvent::PaletteChange)
        updateMenuIcons();
}

void EditorToolbar::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A horizontal delta wins; otherwise the vertical one is used. One wheel notch down,
    // angleDelta y = −120, moves the bar right by 60.
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar *bar = horizontalScrollBar();
    // With nothing to scroll, the event is ignored so it can reach a parent.
    if (steps == 0 || bar->maximum() == 0) {
        event->ignore();
        return;
    }
    bar->setValue(bar->value() - steps / 2);
    event->accept();
}

void EditorToolbar::setFamilyLabel(const QString &displayName)
{
    // The empty-text check forces the first label through even when the name matches the initial
    // empty m_familyDisplayName.
    if (displayName == m_familyDisplayName && !m_fontFamilyMenu->text().isEmpty())
        return;
    m_familyDisplayName = displayName;
    // With a chrome width of 40, for example, 104 − 40 = 64 pixels are left for the elided name.
    const int available = familyLabelWidth - m_familyChromeWidth;
    const QString elided =
        m_fontFamilyMenu->fontMetrics().elidedText(displayName, Qt::ElideRight, available);
    setTextIfChanged(m_fontFamilyMenu, MenuText::verbatim(elided));
}

void EditorToolbar::openLinkPrompt()
{
    auto *prompt =
        new ToolbarPrompt(QStringLiteral("링크 추가"), QString(),
                          QStringLiteral("https://example.com"), QStringLiteral("추가"), this);
    // This handler is connected before the one in showPrompt, so it reads the text first;
    // deleteLater defers deletion, so the raw pointer stays valid here.
    connect(prompt, &QDialog::finished, this,
            [this, prompt](int result) { finishLinkPrompt(prompt->text(), result); });
    showPrompt(prompt, m_linkURLText);
}

void EditorToolbar::finishLinkPrompt(const QString &text, int result)
{
    // Cancelling keeps what was typed for the next opening; adding empties the field.
    m_linkURLText = result == QDialog::Accepted ? QString() : text;
    // An accepted but empty address sends nothing.
    if (result == QDialog::Accepted && !text.isEmpty())
        send(QStringLiteral("setLink"), QVariantMap{{QStringLiteral("href"), text}});
}

void EditorToolbar::openCustomFontSizePrompt()
{
    const std::optional<qint64> size =
        ToolbarLabels::currentFontSize(m_editor.selection().fontSize);
    // The field is prefilled with the selection's current size when one is reported, and left
    // empty otherwise.
    m_customFontSizeText = size ? QString::number(*size) : QString();
    auto *prompt =
        new ToolbarPrompt(QStringLiteral("글자 크기 직접 입력"), FontSizes::promptMessage(),
                          QStringLiteral("예: 22"), QStringLiteral("적용"), this);
    connect(prompt, &QDialog::finished, this,
            [this, prompt](int result) { finishFontSizePrompt(prompt->text(), result); });
    showPrompt(prompt, m_customFontSizeText);
}

void EditorToolbar::finishFontSizePrompt(const QString &text, int result)
{
    // The text is kept for applyCustomFontSize; the next opening overwrites it from the selection
    // anyway.
    m_customFontSizeText = text;
    if (result == QDialog::Accepted)
        applyCustomFontSize();
}

void EditorToolbar::applyCustomFontSize()
{
    // Text that parseCustomSize rejects sends nothing; the text is cleared in both cases.
    if (const std::optional<qint64> size = FontSizes::parseCustomSize(m_customFontSizeText))
        send(QStringLiteral("setFontSize"),
             QVariantMap{{QStringLiteral("size"), FontSizes::sizeArgument(*size)}});
    m_customFontSizeText.clear();
}

void EditorToolbar::showPrompt(ToolbarPrompt *prompt, const QString &text)
{
    // The text is set before the prompt opens, so it appears filled in.
    prompt->setText(text);
    if (m_prompt)
        m_prompt->reject();
    connect(prompt, &QDialog::finished, this, [this, prompt] {
        // This check stops an older prompt that finishes late from clearing the pointer to a newer
        // one.
        if (m_prompt == prompt)
            m_prompt = nullptr;
        prompt->deleteLater();
    });
    m_prompt = prompt;
    // open() returns at once; the result arrives only through finished.
    prompt->open();
}

} // namespace mossleaf
