#include "Services/WidgetSnapshotService.h"

#include "Foundation/Graphemes.h"
#include "Foundation/MossleafError.h"
#include "Services/WidgetSnapshotStore.h"
#include "Storage/DatabaseManager.h"
#include "Storage/StatementRow.h"

#include <QRegularExpression>
#include <algorithm>

namespace mossleaf {

namespace {

// The query reads this many rows per shown note, so that pinned notes among recent ones can
// move ahead of unpinned ones.
constexpr int rowFactor = 4;
constexpr qsizetype previewLength = 120;

// The unary plus keeps SQLite from choosing the deleted_at index, which matches nearly every
// row and would sort the whole table; walking the updated_at index stops after the limit.
const QString snapshotQuery = QStringLiteral(
    "SELECT id, title, substr(plain_text, 1, 240), updated_at, is_favorite, is_pinned FROM note "
    "WHERE +deleted_at IS NULL ORDER BY updated_at DESC LIMIT ?;");

// The widget program watches the snapshot folder, so the rename that replaced the file is the
// reload request itself; this only records that it was made.
void requestWidgetReload()
{
    qCInfo(WidgetSnapshotService::logger, "widget reload requested");
}

} // namespace

WidgetSnapshotService &WidgetSnapshotService::shared()
{
    static WidgetSnapshotService instance;
    return instance;
}

void WidgetSnapshotService::configure(std::shared_ptr<DatabaseManager> database)
{
    const std::lock_guard lock(m_mutex);
    m_database = std::move(database);
}

void WidgetSnapshotService::refresh()
{
    // Held across query and write: a refresh that starts later also writes later, so an older
    // snapshot can never replace a newer one.
    const std::lock_guard lock(m_mutex);
    if (!m_database) {
        qCCritical(logger, "refresh skipped: database not configured");
        return;
    }
    const QString folder = WidgetSnapshotStore::directoryURL();
    WidgetSnapshot snapshot;
    try {
        snapshot = buildSnapshot(*m_database);
        WidgetSnapshotStore::write(snapshot, folder);
    } catch (const std::exception &error) {
        qCCritical(logger, "refresh failed: %s", qUtf8Printable(MossleafError::messageOf(error)));
        return;
    }
    qCInfo(logger, "wrote %lld notes to %s", qint64(snapshot.notes.size()), qUtf8Printable(folder));
    requestWidgetReload();
}

const QLoggingCategory &WidgetSnapshotService::logger()
{
    static const QLoggingCategory category("com.mossleaf.app.widget");
    return category;
}

WidgetSnapshot WidgetSnapshotService::buildSnapshot(DatabaseManager &database, int limit)
{
    QList<WidgetNoteSummary> notes =
        database.query(snapshotQuery, {DatabaseValue::integer(qint64(limit) * rowFactor)}, summary);
    // Stable, so each group keeps the query's newest-first order.
    std::stable_partition(notes.begin(), notes.end(),
                          [](const WidgetNoteSummary &note) { return note.isPinned; });
    const Date generatedAt = Date::now();
    notes.resize(std::min<qsizetype>(notes.size(), std::max(limit, 0)));
    return WidgetSnapshot{generatedAt, notes};
}

WidgetNoteSummary WidgetSnapshotService::summary(const StatementRow &row)
{
    WidgetNoteSummary note;
    note.id = row.requiredUuid(0);
    const QString title = row.text(1).value_or(QString()).trimmed();
    note.title = title.isEmpty() ? QStringLiteral("제목 없음") : title;
    note.preview = preview(row.text(2).value_or(QString()));
    note.updatedAt = row.date(3).value_or(Date::now());
    note.isFavorite = row.boolean(4).value_or(false);
    note.isPinned = row.boolean(5).value_or(false);
    return note;
}

QString WidgetSnapshotService::preview(const QString &text)
{
    // Every line break, "\r\n" included (its halves split apart and leave an empty piece).
    static const QRegularExpression lineBreak(
        QStringLiteral("[\\n\\x{0B}\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
    const QString line = text.split(lineBreak, Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed();
    const qsizetype cut = Graphemes::endOf(line, previewLength);
    if (cut == -1)
        return line;
    return line.left(cut) + QChar(0x2026);
}

} // namespace mossleaf
