#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace mossleaf {

// Logs a start-up milestone when the widget first paints while the condition holds, then
// deletes itself; the start-up benchmark reads the line.
class FirstPaintMilestone : public QObject
{
    Q_OBJECT

public:
    FirstPaintMilestone(QWidget *widget, const char *milestone, std::function<bool()> condition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const char *m_milestone;
    std::function<bool()> m_condition;
};

} // namespace mossleaf
