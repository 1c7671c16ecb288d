#pragma once

#include "Features/Editor/Toolbar/ColorSplitKind.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace mossleaf {

// The colour used last, per kind, kept in the settings. Every colour control of a kind reads
// the same store and repaints on its signal, so a choice shows in every pane and window at once.
// A value that cannot be written to disk still holds for the rest of the session.
class LastColorStore : public QObject
{
    Q_OBJECT

public:
    explicit LastColorStore(QObject *parent = nullptr);

    // The store of the whole process.
    static LastColorStore &shared();

    // The stored text as it stands (it may not be a colour); the kind's default while nothing
    // or something other than text is stored.
    QString lastHex(ColorSplitKind kind) const;
    void setLastHex(ColorSplitKind kind, const QString &hex);

Q_SIGNALS:
    void lastHexChanged(ColorSplitKind kind);

private:
    // Read from the settings on first use, then kept here.
    mutable std::array<std::optional<QString>, 2> m_values;
};

} // namespace mossleaf
