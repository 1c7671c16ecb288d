#pragma once

#include "Services/WidgetSnapshot.h"

#include <QString>
#include <optional>

namespace mossleaf {

// Locates, writes and reads the snapshot file that the widget program shows. The application
// only writes it and the widget only reads it; the file is always replaced whole in one rename,
// which is also what tells the widget (watching the folder) to reload. No state; any thread.
class WidgetSnapshotStore
{
public:
    static QString folderName();
    static QString fileName();

    // "MossleafWidget" in the user's data location (XDG_DATA_HOME, normally ~/.local/share),
    // beside the application's own folder. Looked up anew on each call; empty when the data
    // location is unknown.
    static QString directoryURL();

    // Creates the folder (0700) when missing and replaces the file (0600) atomically. Throws
    // WidgetSnapshotStoreError; the previous file then stays as it was.
    static void write(const WidgetSnapshot &snapshot, const QString &folder = directoryURL());

    // Absent when the file is missing, unreadable or not a valid snapshot; never throws.
    static std::optional<WidgetSnapshot> read(const QString &folder = directoryURL());
};

} // namespace mossleaf
