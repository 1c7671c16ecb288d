#pragma once

#include "Storage/NoteListFilter.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// What the sidebar has selected: a library entry, one folder or one tag. A plain value, never
// stored or encoded; the folder or tag it names may no longer exist.
class SidebarSelection
{
public:
    // In declaration order; the ordinal feeds the hash.
    enum class Kind { all, recent, favorites, trash, folder, tag };

    static SidebarSelection all() { return SidebarSelection(Kind::all, std::nullopt); }
    static SidebarSelection recent() { return SidebarSelection(Kind::recent, std::nullopt); }
    static SidebarSelection favorites() { return SidebarSelection(Kind::favorites, std::nullopt); }
    static SidebarSelection trash() { return SidebarSelection(Kind::trash, std::nullopt); }
    static SidebarSelection folder(const QUuid &folderID) { return {Kind::folder, folderID}; }
    static SidebarSelection tag(const QUuid &tagID) { return {Kind::tag, tagID}; }

    Kind kind() const { return m_kind; }
    // The folder or tag id; nullopt for the library entries.
    const std::optional<QUuid> &id() const { return m_id; }

    // The fixed heading of the case: "폴더" and "태그" stand for any folder or tag.
    QString title() const;
    NoteListFilter noteListFilter() const;

    // A folder and a tag with the same id differ.
    bool operator==(const SidebarSelection &) const = default;

private:
    SidebarSelection(Kind kind, std::optional<QUuid> id) : m_kind(kind), m_id(id) {}

    Kind m_kind;
    std::optional<QUuid> m_id;
};

size_t qHash(const SidebarSelection &selection, size_t seed = 0);

} // namespace mossleaf
