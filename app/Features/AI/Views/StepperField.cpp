/*
 * Implements the stepper. The buttons call stepBy, which moves the value one step, clamps it to
 * the range, redraws the widget and emits valueStepped; setValue only redraws. refresh formats the
 * label with the supplied function and enables each button according to which side of the range
 * the value is on.
 */
#include "Features/AI/Views/StepperField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace mossleaf {

StepperField::StepperField(double minimum, double maximum, double step, Format format,
                           QWidget *parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_step(step),
      m_format(std::move(format)), m_label(new QLabel(this)), m_down(new QToolButton(this)),
      m_up(new QToolButton(this))
{
    m_label->setTextFormat(Qt::PlainText);
    m_down->setText(QStringLiteral("−"));
    m_up->setText(QStringLiteral("+"));
    m_down->setAccessibleName(QStringLiteral("감소"));
    m_up->setAccessibleName(QStringLiteral("증가"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_down);
    layout->addWidget(m_up);
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    refresh();
}

void StepperField::setValue(double value)
{
    m_value = value;
    refresh();
}

void StepperField::stepBy(int direction)
{
    // A NaN or infinite value starts from the minimum: with range 0–10, step 1 and a NaN value, +
    // gives 1. Clamping brings an outside value back into range, so from 12, − gives 10, not 11.
    const double start = std::isfinite(m_value) ? m_value : m_minimum;
    m_value = std::clamp(start + direction * m_step, m_minimum, m_maximum);
    refresh();
    Q_EMIT valueStepped(m_value);
}

void StepperField::refresh()
{
    m_label->setText(m_format(m_value));
    // The negated comparisons keep both buttons enabled for NaN, since every comparison with NaN
    // is false.
    m_down->setEnabled(!(m_value <= m_minimum));
    m_up->setEnabled(!(m_value >= m_maximum));
}

} // namespace mossleaf
