#pragma once

#include "Features/Editor/State/EditorClock.h"
#include "Features/Editor/State/FlushReport.h"
#include "Features/Editor/State/UnstoredEdits.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace mossleaf {

// The one place that makes every editor pane store its pending edits, before the application
// quits or goes to the background, and that tells the caller which edits could not be stored.
// Lives on the GUI thread.
class SaveCoordinator : public QObject
{
    Q_OBJECT

public:
    // Finishes when the pane is done trying; its failures show in what the pane still holds.
    using FlushAction = std::function<QFuture<void>()>;
    // What the pane holds unstored at this moment; nothing when all is stored.
    using UnstoredQuery = std::function<std::optional<UnstoredEdits>()>;
    // Finishes with the edits it could not store, or nothing once all are stored.
    using WriteAction = std::function<QFuture<std::optional<UnstoredEdits>>()>;

    static SaveCoordinator &shared();

    explicit SaveCoordinator(std::shared_ptr<EditorClock> clock = EditorClock::system(),
                             QObject *parent = nullptr);

    // Replaces an entry registered earlier under the same id.
    void registerFlush(const QUuid &id, FlushAction flush, UnstoredQuery unstored = {});
    void unregisterFlush(const QUuid &id);
    bool isRegistered(const QUuid &id) const { return m_panes.contains(id); }

    // A write that outlives the pane that started it (a closed pane's last edits). It runs at
    // once, and again in each flushAll for as long as it has not stored everything; `edits`
    // describes it while it runs. Returns the first run.
    QFuture<std::optional<UnstoredEdits>> addWrite(UnstoredEdits edits, WriteAction write);

    // Flushes every registered pane at once, each on its own, and waits for every write. What is
    // not stored when the time limit ends is reported as unstored; entries registered or removed
    // meanwhile count only for later runs.
    QFuture<FlushReport> flushAll(std::chrono::milliseconds timeLimit);

private:
    struct Pane
    {
        FlushAction flush;
        UnstoredQuery unstored;
    };
    struct Write
    {
        UnstoredEdits edits;
        WriteAction action;
        QFuture<std::optional<UnstoredEdits>> running;
        std::optional<UnstoredEdits> failure;
        quint64 attempt = 0;
    };
    class Run;

    void start(quint64 key);

    std::shared_ptr<EditorClock> m_clock;
    QHash<QUuid, Pane> m_panes;
    QHash<quint64, Write> m_writes;
    quint64 m_nextWrite = 0;
};

} // namespace mossleaf
