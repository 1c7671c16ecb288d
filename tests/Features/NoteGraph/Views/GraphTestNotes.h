/*
 * Fills a note store with count notes that cycle through five topic sentences. Notes whose indices
 * differ by a multiple of five share wording and link in small groups.
 */
#pragma once

#include "Document/EditorDocument.h"
#include "ServiceDatabase.h"

namespace mossleaf {

// Notes that share their wording in small groups, so the graph links each to a few others.
inline void addRelatedNotes(ServiceDatabase &services, int count)
{
    const QStringList topics{QStringLiteral("오늘 회의에서 다음 주 일정을 정했다"),
                             QStringLiteral("장보기 목록 우유 계란 빵 사과"),
                             QStringLiteral("the quarterly budget review meeting notes"),
                             QStringLiteral("여행 준비물 여권 충전기 우산"),
                             QStringLiteral("reading list for the winter holidays")};
    for (int index = 0; index < count; ++index) {
        // The index suffix keeps each text distinct. The title carries the index and, inside a <b>
        // tag pair, the index mod 5.
        const QString text = topics[index % topics.size()] + QStringLiteral(" %1").arg(index);
        const QString title = QStringLiteral("메모 %1 <b>%2</b>").arg(index).arg(index % 5);
        Note note = services.notes.createNote(std::nullopt);
        services.notes.save(
            NoteUseCase::updatedNote(note, title, EditorDocument::fromPlainText(text), text));
    }
}

} // namespace mossleaf
