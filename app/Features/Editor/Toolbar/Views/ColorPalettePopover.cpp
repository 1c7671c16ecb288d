/*
 * Builds a popup frame for one colour kind: header labels, a grid of ColorSwatchButtons made from
 * the kind's palette, a divider, and clear and custom buttons. Each button click is turned into
 * one of the popover's own signals, and a swatch sends its palette hex. setReferenceHex marks the
 * current swatch, popUpBelow places and shows the frame under an anchor widget, and every hide
 * emits closed.
 */
#include "Features/Editor/Toolbar/Views/ColorPalettePopover.h"

#include "Features/Common/Views/CaptionFont.h"
#include "Features/Common/Views/MenuText.h"
#include "Features/Editor/Toolbar/Views/ColorSwatchButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

constexpr int popoverWidth = 224;
constexpr int inset = 14;
constexpr int columns = 6;
constexpr int gap = 8;

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a title or help text containing markup characters is shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *smallTextButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(MenuText::verbatim(text), parent);
    button->setFlat(true);
    QFont small = button->font();
    // The entry buttons use 90 percent of the button's usual point size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    button->setFont(small);
    return button;
}

} // namespace

ColorPalettePopover::ColorPalettePopover(ColorSplitKind kind, QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    const ColorSplitKindInfo &info = ColorSplitKindInfo::of(kind);
    // A click on the chevron that closes the popover must not open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(popoverWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(10);

    auto *header = new QVBoxLayout;
    header->setSpacing(2);
    QLabel *title = plainLabel(info.title, this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    header->addWidget(title);
    QLabel *help = plainLabel(info.help, this);
    help->setFont(captionFont(help->font()));
    help->setForegroundRole(QPalette::PlaceholderText);
    help->setWordWrap(true);
    header->addWidget(help);
    layout->addLayout(header);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    // Swatches fill rows of six, so index 7 goes to row 1, column 1. The ten highlight swatches
    // fill one row and four places of the next.
    for (qsizetype index = 0; index < info.palette.size(); ++index) {
        auto *swatch = new ColorSwatchButton(info.palette[index], info.title, this);
        connect(swatch, &QAbstractButton::clicked, this,
                [this, hex = info.palette[index].hex] { Q_EMIT swatchChosen(hex); });
        grid->addWidget(swatch, int(index / columns), int(index % columns));
        m_swatches.append(swatch);
    }
    // The stretches on both sides centre the grid when it is narrower than the popover's fixed
    // width.
    auto *gridRow = new QHBoxLayout;
    gridRow->addStretch();
    gridRow->addLayout(grid);
    gridRow->addStretch();
    layout->addLayout(gridRow);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto *entries = new QHBoxLayout;
    m_clear = smallTextButton(info.clearTitle, this);
    m_custom = smallTextButton(QStringLiteral("사용자 지정…"), this);
    entries->addWidget(m_clear);
    entries->addStretch();
    entries->addWidget(m_custom);
    layout->addLayout(entries);
    connect(m_clear, &QPushButton::clicked, this, &ColorPalettePopover::clearChosen);
    connect(m_custom, &QPushButton::clicked, this, &ColorPalettePopover::customChosen);
}

void ColorPalettePopover::setReferenceHex(const QString &reference)
{
    for (ColorSwatchButton *swatch : std::as_const(m_swatches))
        swatch->setCurrent(swatch->namedColor().hex.toUpper() == reference);
}

void ColorPalettePopover::popUpBelow(QWidget *anchor)
{
    // adjustSize runs first so the width and height used below are the laid-out size.
    adjustSize();
    const QPoint bottomCentre = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    // Centred horizontally on the middle of the anchor's bottom edge and placed two pixels below
    // it.
    QPoint topLeft(bottomCentre.x() - width() / 2, bottomCentre.y() + 2);
    if (const QScreen *screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        // Kept between the screen's left and right edges. A popover wider than the available area
        // is aligned with its left edge.
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() - width())));
        // If it would run past the bottom of the screen, it is placed just above the anchor
        // instead, but never above the top of the screen.
        if (topLeft.y() + height() > available.bottom())
            topLeft.setY(
                std::max(available.top(), anchor->mapToGlobal(QPoint(0, 0)).y() - height()));
    }
    move(topLeft);
    show();
}

void ColorPalettePopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Emitted on any hide, including the close caused by a click outside the popup.
    Q_EMIT closed();
}

} // namespace mossleaf
