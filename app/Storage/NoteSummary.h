#pragma once

#include "Foundation/Date.h"
#include "Storage/NoteKind.h"

#include <QString>
#include <QTypeInfo>
#include <QUuid>
#include <optional>

namespace mossleaf {

struct Note;

// What a row of the note list shows of a note, read without its body. No write path accepts it:
// a note is read whole before anything stores it.
struct NoteSummary
{
    // Code points of the plain text kept for the preview; enough for its 120 user-perceived
    // characters unless they are unusually long clusters.
    static constexpr qsizetype previewSourceLength = 480;
    // User-perceived characters of a preview before its "…".
    static constexpr qsizetype previewLength = 120;

    QUuid id;
    std::optional<QUuid> folderID;
    QString title;
    NoteKind kind = NoteKind::text;
    bool isFavorite = false;
    bool isPinned = false;
    Date createdAt;
    Date updatedAt;
    std::optional<Date> deletedAt;
    // Note::previewText of the note's plain text.
    QString previewText;

    static NoteSummary of(const Note &note);
    // What the database keeps for the preview: the plain text on one line, trimmed, cut to
    // previewSourceLength code points and one more when there is more, so the preview knows
    // it was cut.
    static QString previewSourceOf(const QString &plainText);
    // The preview made from that kept text.
    static QString previewOfSource(const QString &source);
    // The same from only the first previewLength + 1 code points of the kept text, when they
    // are plain enough to cut without the boundary finder; nullopt when the whole text is needed.
    static std::optional<QString> previewOfSourceHead(const QString &head);

    // "제목 없음" for a blank title, otherwise the title untrimmed.
    QString displayTitle() const;

    bool operator==(const NoteSummary &) const = default;
};

} // namespace mossleaf

// Every member moves by its bytes, so a list of 20,000 grows without copying element by element.
Q_DECLARE_TYPEINFO(mossleaf::NoteSummary, Q_RELOCATABLE_TYPE);
