#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace mossleaf {

// Where a mossleaf: link leads: one note, or a new note. The widget builds the links, the
// application parses them.
class WidgetDeepLink
{
public:
    enum class Kind { openNote, newNote };

    static WidgetDeepLink openNote(const QUuid &noteID) { return {Kind::openNote, noteID}; }
    static WidgetDeepLink newNote() { return {Kind::newNote, QUuid()}; }

    static QString scheme();
    // mossleaf://note/<UPPER-CASE UUID>
    static QUrl openNoteURL(const QUuid &noteID);
    // mossleaf://new
    static QUrl newNoteURL();

    // Parses the URL as text, because QUrl would lower-case the host and the scheme and the
    // comparison of both is exact. Absent for anything that is not one of our links.
    static std::optional<WidgetDeepLink> fromURL(const QString &url);

    Kind kind() const { return m_kind; }
    // The note of an openNote link; null for newNote.
    const QUuid &noteID() const { return m_noteID; }

    bool operator==(const WidgetDeepLink &) const = default;

private:
    WidgetDeepLink(Kind kind, QUuid noteID) : m_kind(kind), m_noteID(noteID) {}

    Kind m_kind;
    QUuid m_noteID;
};

} // namespace mossleaf
