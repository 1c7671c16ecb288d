/*
 * Maps each selection kind to its fixed heading and to the matching note list filter, and hashes a
 * selection from its kind's ordinal plus, for a folder or tag, its id.
 */
#include "Features/Sidebar/SidebarSelection.h"

namespace mossleaf {

QString SidebarSelection::title() const
{
    switch (m_kind) {
    case Kind::all:
        return QStringLiteral("모든 메모");
    case Kind::recent:
        return QStringLiteral("최근 메모");
    case Kind::favorites:
        return QStringLiteral("즐겨찾기");
    case Kind::trash:
        return QStringLiteral("휴지통");
    case Kind::folder:
        return QStringLiteral("폴더");
    case Kind::tag:
        return QStringLiteral("태그");
    }
    // Each Kind is handled above; a value outside the enum has no defined result.
    Q_UNREACHABLE();
}

// Case by case by name: the filter lists its library cases in another order.
NoteListFilter SidebarSelection::noteListFilter() const
{
    switch (m_kind) {
    case Kind::all:
        return NoteListFilter::all();
    case Kind::recent:
        return NoteListFilter::recent();
    case Kind::favorites:
        return NoteListFilter::favorites();
    case Kind::trash:
        return NoteListFilter::trash();
    case Kind::folder:
        // The folder and tag factories always pass an id, so dereferencing it is sound for these
        // two kinds.
        return NoteListFilter::folder(*m_id);
    case Kind::tag:
        return NoteListFilter::tag(*m_id);
    }
    Q_UNREACHABLE();
}

size_t qHash(const SidebarSelection &selection, size_t seed)
{
    const int ordinal = int(selection.kind());
    // Library entries hash from the ordinal alone; equal selections hash equally because ==
    // compares both kind and id.
    return selection.id() ? qHashMulti(seed, ordinal, *selection.id()) : qHashMulti(seed, ordinal);
}

} // namespace mossleaf
