#pragma once

#include "Features/Editor/State/EditorClock.h"

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <vector>

namespace mossleaf {

// A clock that stands still until the test moves it; calls made after a pause run while it
// moves, in the order they fall due, so a test drives time instead of sleeping.
class ManualClock : public EditorClock
{
public:
    Date now() const override { return m_now; }

    void callAfter(std::chrono::milliseconds pause, const QObject *context,
                   std::function<void()> action) override
    {
        m_calls.push_back({m_now.addingSeconds(double(pause.count()) / 1000.0), m_nextOrder++,
                           QPointer<const QObject>(context), std::move(action)});
    }

    void advance(double seconds)
    {
        const Date target = m_now.addingSeconds(seconds);
        for (;;) {
            const auto due =
                std::min_element(m_calls.begin(), m_calls.end(), [](const Call &a, const Call &b) {
                    return a.when != b.when ? a.when < b.when : a.order < b.order;
                });
            if (due == m_calls.end() || due->when > target)
                break;
            const Call call = std::move(*due);
            m_calls.erase(due);
            m_now = std::max(m_now, call.when);
            if (call.context)
                call.action();
        }
        m_now = target;
    }

private:
    struct Call
    {
        Date when;
        quint64 order = 0;
        QPointer<const QObject> context;
        std::function<void()> action;
    };

    Date m_now = Date::now();
    std::vector<Call> m_calls;
    quint64 m_nextOrder = 0;
};

} // namespace mossleaf
