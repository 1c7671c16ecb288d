#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace mossleaf {

// A value label with − and + buttons over a closed range. Shows the value it is given as it is,
// even outside the range; only a press moves it, and into the range.
class StepperField : public QWidget
{
    Q_OBJECT

public:
    using Format = std::function<QString(double)>;

    StepperField(double minimum, double maximum, double step, Format format,
                 QWidget *parent = nullptr);

    double value() const { return m_value; }
    // Shows the value without announcing a change.
    void setValue(double value);

Q_SIGNALS:
    void valueStepped(double value);

private:
    void stepBy(int direction);
    void refresh();

    double m_minimum;
    double m_maximum;
    double m_step;
    Format m_format;
    double m_value = 0;
    QLabel *m_label;
    QToolButton *m_down;
    QToolButton *m_up;
};

} // namespace mossleaf
