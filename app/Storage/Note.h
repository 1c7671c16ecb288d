#pragma once

#include "Foundation/Date.h"
#include "Storage/NoteKind.h"
#include "Storage/NoteSource.h"
#include "Storage/SyncState.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// One note. Nothing here keeps fields in step: whoever changes plainText also sets contentHash
// (SHA-256 of the UTF-8 text as 64 lowercase hex digits) and updatedAt.
struct Note
{
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> folderID;
    QString title;
    // A text note's document JSON as UTF-8; a diagram note's SVG source, empty until drawn.
    QByteArray documentJSON;
    QString plainText;
    Date createdAt = Date::now();
    Date updatedAt = Date::now();
    // Set while the note is in the trash.
    std::optional<Date> deletedAt;
    bool isFavorite = false;
    bool isPinned = false;
    NoteSource source = NoteSource::local;
    QString contentHash;
    SyncState syncState = SyncState::notSynced;
    NoteKind kind = NoteKind::text;

    bool isDeleted() const { return deletedAt.has_value(); }
    // "제목 없음" for a blank title, otherwise the title untrimmed.
    QString displayTitle() const;
    // The plain text on one line, cut to 120 user-perceived characters followed by "…".
    QString previewText() const;

    // Keys are the field names; absent optionals are left out. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static Note fromJson(const QJsonObject &object);

    bool operator==(const Note &) const = default;
};

} // namespace mossleaf
