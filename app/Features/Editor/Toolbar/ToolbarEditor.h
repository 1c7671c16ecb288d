#pragma once

#include "Features/Editor/Bridge/EditorSelectionState.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace mossleaf {

// The editor pane as the formatting toolbar sees it: a command goes out, a selection comes back
// later. Nothing else of the pane is reachable from the toolbar.
class ToolbarEditor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Hands a named command to the page; absent arguments reach it as null.
    virtual void applyCommand(const QString &name,
                              const std::optional<QVariantMap> &args = std::nullopt) = 0;
    virtual const EditorSelectionState &selection() const = 0;

Q_SIGNALS:
    void selectionChanged();
};

} // namespace mossleaf
