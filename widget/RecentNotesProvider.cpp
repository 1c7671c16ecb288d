/*
 * Builds widget entries from the snapshot file in the given folder, or from fixed sample notes in
 * a preview. snapshot and timeline end in load or placeholder, which stamp the entry with the
 * current time. load leaves notes unset when the folder is empty, when the path is not a regular
 * file, when it is over the size cap, or when the store returns nothing.
 */
#include "RecentNotesProvider.h"

#include "Services/WidgetSnapshotStore.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace mossleaf {

RecentNotesProvider::RecentNotesProvider(QString folder) : m_folder(std::move(folder)) {}

const QList<WidgetNoteSummary> &RecentNotesProvider::sampleNotes()
{
    // Built on the first call and shared after it, so every preview in this process shows the same
    // ids and dates.
    static const QList<WidgetNoteSummary> notes = [] {
        const Date now = Date::now();
        return QList<WidgetNoteSummary>{
            {QUuid::createUuid(), QStringLiteral("주간 회의 메모"),
             QStringLiteral("다음 주 일정과 담당자를 정리했습니다."), now, true, false},
            {QUuid::createUuid(), QStringLiteral("읽을 책 목록"),
             QStringLiteral("소설 두 권과 여행 안내서 한 권"), now.addingSeconds(-3600), false,
             false},
            {QUuid::createUuid(), QStringLiteral("장보기"),
             QStringLiteral("우유, 달걀, 사과, 커피 원두"), now.addingSeconds(-7200), false, false},
        };
    }();
    return notes;
}

RecentNotesEntry RecentNotesProvider::placeholder() const
{
    return {Date::now(), sampleNotes()};
}

RecentNotesEntry RecentNotesProvider::snapshot(bool isPreview) const
{
    return isPreview ? placeholder() : load();
}

RecentNotesTimeline RecentNotesProvider::timeline() const
{
    RecentNotesEntry entry = load();
    // reloadInterval is 900 seconds, so the next read is due fifteen minutes after now.
    return {{std::move(entry)}, Date::now().addingSeconds(reloadInterval)};
}

RecentNotesEntry RecentNotesProvider::load() const
{
    RecentNotesEntry entry{Date::now(), std::nullopt};
    // A FIFO would block the read and a huge file would only waste memory: neither is a snapshot.
    const QFileInfo file(QDir(m_folder).filePath(WidgetSnapshotStore::fileName()));
    // These checks come first, so the store only reads a regular file of at most 1024 × 1024
    // bytes.
    if (m_folder.isEmpty() || !file.isFile() || file.size() > maximumFileSize)
        return entry;
    // A snapshot with no notes still sets an empty list, which the view reports differently from
    // an unset one.
    if (const std::optional<WidgetSnapshot> snapshot = WidgetSnapshotStore::read(m_folder))
        entry.notes = snapshot->notes;
    return entry;
}

} // namespace mossleaf
