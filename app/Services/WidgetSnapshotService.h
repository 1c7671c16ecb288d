#pragma once

#include "Services/WidgetSnapshot.h"

#include <QLoggingCategory>
#include <QString>
#include <memory>
#include <mutex>

namespace mossleaf {

class DatabaseManager;
class StatementRow;

// Keeps the widget's snapshot file up to date: on request it reads the most recently changed
// live notes, writes them (pinned first, at most 12) and lets the widget know. Thread-safe:
// every operation holds one mutex for its whole run, so refreshes never overlap and the file
// always holds the snapshot that was built last.
class WidgetSnapshotService
{
public:
    // The one instance of the application, without a database until configured.
    static WidgetSnapshotService &shared();

    WidgetSnapshotService() = default;
    WidgetSnapshotService(const WidgetSnapshotService &) = delete;
    WidgetSnapshotService &operator=(const WidgetSnapshotService &) = delete;

    // Replaces any database given before.
    void configure(std::shared_ptr<DatabaseManager> database);

    // Never throws: every failure is logged and leaves the previous file in place.
    void refresh();

    // "com.mossleaf.app.widget"
    static const QLoggingCategory &logger();

    // The newest live notes, pinned ones first, at most `limit`. Throws what the query throws,
    // or AppError documentCorrupted for a row without a valid id.
    static WidgetSnapshot buildSnapshot(DatabaseManager &database, int limit = 12);
    // One row of the snapshot query; only a missing or malformed id fails.
    static WidgetNoteSummary summary(const StatementRow &row);
    // The body on one line, cut to 120 user-perceived characters followed by "…".
    static QString preview(const QString &text);

private:
    std::mutex m_mutex;
    std::shared_ptr<DatabaseManager> m_database;
};

} // namespace mossleaf
