#pragma once

#include <QObject>

class QSocketNotifier;

namespace mossleaf {

// Turns SIGTERM, SIGINT and SIGHUP (a logout or a closed terminal) into a Qt signal on the GUI
// thread, so the process quits through its one quit path instead of dying with unsaved edits.
// One instance per process; the handlers stay installed while it lives.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace mossleaf
