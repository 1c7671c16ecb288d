#pragma once

#include "Features/Editor/State/EditorClock.h"
#include "Storage/AppError.h"
#include "Storage/Note.h"

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace mossleaf {

// Turns a burst of staged edits into one save: each scheduling restarts the pause, and only the
// note handed over last is saved when the pause ends.
class AutosaveService : public QObject
{
    Q_OBJECT

public:
    // Finishes when the save is done; reports its own failures to its owner.
    using SaveAction = std::function<QFuture<void>(const Note &note)>;

    static constexpr quint64 defaultDebounceMilliseconds = 600;

    explicit AutosaveService(SaveAction onSave,
                             quint64 debounceMilliseconds = defaultDebounceMilliseconds,
                             std::shared_ptr<EditorClock> clock = EditorClock::system(),
                             QObject *parent = nullptr);
    // A pause still running goes on without the service and then saves its note.
    ~AutosaveService() override;

    quint64 debounceNanoseconds() const { return m_debounceNanoseconds; }
    const SaveAction &onSave() const { return m_onSave; }
    // Pauses started from now on are measured by this clock.
    void setClock(std::shared_ptr<EditorClock> clock);
    // A save is waiting for its pause to end.
    bool isPending() const { return m_pendingNote.has_value(); }

    void schedule(const Note &note);
    // Drops the waiting save and saves the given note at once.
    QFuture<void> flush(const Note &note);
    void cancel();

    // Kept for the owner; the service never reads or writes it.
    std::optional<AppError> lastSaveError;

private:
    void pauseEnded(quint64 pause);

    const quint64 m_debounceNanoseconds;
    const SaveAction m_onSave;
    std::shared_ptr<EditorClock> m_clock;
    std::optional<Note> m_pendingNote;
    // Numbers the pauses; only the latest one may end in a save.
    quint64 m_pause = 0;
    Date m_pauseEndsAt;
};

} // namespace mossleaf
