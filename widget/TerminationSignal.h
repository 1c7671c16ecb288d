#pragma once

#include <QObject>

class QSocketNotifier;

namespace mossleaf {

// Turns SIGTERM and SIGINT into a normal quit of the event loop, so the program ends with exit
// code 0 and its settings written.
class TerminationSignal : public QObject
{
public:
    explicit TerminationSignal(QObject *parent = nullptr);
    ~TerminationSignal() override;

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace mossleaf
