#pragma once

#include <QString>

namespace mossleaf {

// What one line of the event stream yields: a piece of the answer, or its end.
struct SSEFragment
{
    enum class Kind { content, done };

    Kind kind = Kind::content;
    QString text;

    static SSEFragment content(QString text) { return {Kind::content, std::move(text)}; }
    static SSEFragment done() { return {Kind::done, QString()}; }

    bool operator==(const SSEFragment &) const = default;
};

} // namespace mossleaf
