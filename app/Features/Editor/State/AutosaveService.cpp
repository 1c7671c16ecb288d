#include "Features/Editor/State/AutosaveService.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <limits>

namespace mossleaf {

namespace {

constexpr quint64 nanosecondsPerMillisecond = 1'000'000;

std::chrono::milliseconds timerInterval(quint64 debounceMilliseconds)
{
    // QTimer counts in int milliseconds; longer pauses are cut to the longest it can wait.
    const quint64 longest = std::numeric_limits<int>::max();
    return std::chrono::milliseconds(std::min(debounceMilliseconds, longest));
}

} // namespace

AutosaveService::AutosaveService(SaveAction onSave, quint64 debounceMilliseconds, QObject *parent)
    : QObject(parent), m_debounceNanoseconds(debounceMilliseconds * nanosecondsPerMillisecond),
      m_onSave(std::move(onSave))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(timerInterval(debounceMilliseconds));
    connect(&m_timer, &QTimer::timeout, this, &AutosaveService::pauseEnded);
}

AutosaveService::~AutosaveService()
{
    if (!m_pendingNote || !m_timer.isActive())
        return;
    QTimer::singleShot(std::max(0, m_timer.remainingTime()), QCoreApplication::instance(),
                       [onSave = m_onSave, note = *m_pendingNote] { onSave(note); });
}

void AutosaveService::schedule(const Note &note)
{
    m_pendingNote = note;
    m_timer.start();
}

QFuture<void> AutosaveService::flush(const Note &note)
{
    cancel();
    return m_onSave(note);
}

void AutosaveService::cancel()
{
    m_timer.stop();
    m_pendingNote.reset();
}

void AutosaveService::pauseEnded()
{
    if (!m_pendingNote)
        return;
    const Note note = std::move(*m_pendingNote);
    m_pendingNote.reset();
    m_onSave(note);
}

} // namespace mossleaf
