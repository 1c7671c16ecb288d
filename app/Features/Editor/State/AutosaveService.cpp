/*
 * Debounces note saves. schedule keeps the newest note and starts a numbered pause on the injected
 * clock, and only a pause whose number is still current calls the save action when it ends. cancel
 * and flush raise the number, so older pauses end in nothing.
 */
#include "Features/Editor/State/AutosaveService.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace mossleaf {

namespace {

constexpr quint64 nanosecondsPerMillisecond = 1'000'000;

std::chrono::milliseconds pauseLength(quint64 debounceNanoseconds)
{
    // Timers count in int milliseconds; longer pauses are cut to the longest they can wait.
    const quint64 longest = std::numeric_limits<int>::max();
    // Example: the default 600 ms is stored as 600,000,000 ns and waits 600 ms.
    return std::chrono::milliseconds(
        std::min(debounceNanoseconds / nanosecondsPerMillisecond, longest));
}

} // namespace

AutosaveService::AutosaveService(SaveAction onSave, quint64 debounceMilliseconds,
                                 std::shared_ptr<EditorClock> clock, QObject *parent)
    : QObject(parent), m_debounceNanoseconds(debounceMilliseconds * nanosecondsPerMillisecond),
      m_onSave(std::move(onSave)), m_clock(std::move(clock))
{
}

AutosaveService::~AutosaveService()
{
    if (!m_pendingNote)
        return;
    // The seconds left from now until the pause would have ended, floored at zero.
    const double remaining = std::max(0.0, m_pauseEndsAt.secondsSince(m_clock->now()));
    // Rounded up to whole milliseconds, so 0.2501 s waits 251 ms. The application object is the
    // context because the service itself is going away, and the action holds its own copies of the
    // save action and the note.
    m_clock->callAfter(std::chrono::milliseconds(qint64(std::ceil(remaining * 1000))),
                       QCoreApplication::instance(),
                       [onSave = m_onSave, note = *m_pendingNote] { onSave(note); });
}

void AutosaveService::setClock(std::shared_ptr<EditorClock> clock)
{
    m_clock = std::move(clock);
}

void AutosaveService::schedule(const Note &note)
{
    m_pendingNote = note;
    const quint64 pause = ++m_pause;
    const std::chrono::milliseconds length = pauseLength(m_debounceNanoseconds);
    // Recorded so that the destructor can finish this same pause.
    m_pauseEndsAt = m_clock->now().addingSeconds(double(length.count()) / 1000.0);
    m_clock->callAfter(length, this, [this, pause] { pauseEnded(pause); });
}

QFuture<void> AutosaveService::flush(const Note &note)
{
    cancel();
    return m_onSave(note);
}

void AutosaveService::cancel()
{
    ++m_pause;
    m_pendingNote.reset();
}

void AutosaveService::pauseEnded(quint64 pause)
{
    if (pause != m_pause || !m_pendingNote)
        return;
    // The pending note is moved out and cleared before the save, so a schedule made from inside
    // the save action keeps its own note.
    const Note note = std::move(*m_pendingNote);
    m_pendingNote.reset();
    m_onSave(note);
}

} // namespace mossleaf
