#pragma once

#include <QUuid>
#include <optional>

namespace mossleaf {

// Which notes a list query returns. A note is live while its deletedAt is empty; only trash
// returns notes that are not live. Supports equality only: it is never stored or hashed.
class NoteListFilter
{
public:
    enum class Kind { folder, tag, all, favorites, trash, recent };

    // Live notes directly in the folder; notes of its sub-folders are not included.
    static NoteListFilter folder(const QUuid &folderID) { return {Kind::folder, folderID}; }
    // Live notes linked to the tag.
    static NoteListFilter tag(const QUuid &tagID) { return {Kind::tag, tagID}; }
    static NoteListFilter all() { return {Kind::all, std::nullopt}; }
    static NoteListFilter favorites() { return {Kind::favorites, std::nullopt}; }
    static NoteListFilter trash() { return {Kind::trash, std::nullopt}; }
    // The first 50 live notes in the list order.
    static NoteListFilter recent() { return {Kind::recent, std::nullopt}; }

    Kind kind() const { return m_kind; }
    // The folder or tag id; nullopt for the cases without a payload.
    const std::optional<QUuid> &id() const { return m_id; }

    // Cases differ even when they carry the same UUID.
    bool operator==(const NoteListFilter &) const = default;

private:
    NoteListFilter(Kind kind, std::optional<QUuid> id) : m_kind(kind), m_id(id) {}

    Kind m_kind;
    std::optional<QUuid> m_id;
};

} // namespace mossleaf
