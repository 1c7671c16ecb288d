#pragma once

#include "RecentNotesEntry.h"
#include "RecentNotesTimeline.h"

#include <QList>
#include <QString>

namespace mossleaf {

// Turns the application's snapshot file into the widget's entries. Keeps nothing between calls:
// every entry reads the file again.
class RecentNotesProvider
{
public:
    static constexpr double reloadInterval = 900;
    // A snapshot of at most twelve short notes is a few kilobytes; anything this large is not one.
    static constexpr qint64 maximumFileSize = 1024 * 1024;

    // The folder the application writes its snapshot into.
    explicit RecentNotesProvider(QString folder);

    // Three sample notes for previews, made once per process so their ids and dates stay fixed.
    static const QList<WidgetNoteSummary> &sampleNotes();

    RecentNotesEntry placeholder() const;
    // The placeholder in a preview, else the file's notes.
    RecentNotesEntry snapshot(bool isPreview) const;
    // One entry from the file, read again after the reload interval.
    RecentNotesTimeline timeline() const;
    RecentNotesEntry load() const;

private:
    QString m_folder;
};

} // namespace mossleaf
