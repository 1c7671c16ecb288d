/*
 * Unit tests of the `Note` value alone: the defaults of a new note, the display title fallback,
 * the one-line preview cut at 120 user-perceived characters, field-by-field equality, and the
 * exact strings of its enumerations.
 */
#include "Storage/Note.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

Note noteWith(const QString &title, const QString &plainText)
{
    Note note;
    note.title = title;
    note.plainText = plainText;
    return note;
}

TEST(NoteTest, DefaultsOfANewNote)
{
    // Taken before the notes are built, so their timestamps must be at or after it.
    const Date before = Date::now();
    const Note first;
    const Note second;
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first.id.isNull());
    EXPECT_GE(first.createdAt, before);
    EXPECT_GE(first.updatedAt, before);
    EXPECT_FALSE(first.folderID);
    EXPECT_FALSE(first.isDeleted());
    EXPECT_FALSE(first.isFavorite);
    EXPECT_FALSE(first.isPinned);
    EXPECT_EQ(first.source, NoteSource::local);
    EXPECT_EQ(first.syncState, SyncState::notSynced);
    EXPECT_EQ(first.kind, NoteKind::text);
}

TEST(NoteTest, DisplayTitleFallsBackOnlyForBlankTitles)
{
    const struct
    {
        QString title;
        QString shown;
    } cases[] = {
        {"", "제목 없음"},
        {" \t\n\r\u00a0\u2028\u3000\u0085", "제목 없음"},
        {"  회의 메모  ", "  회의 메모  "},
        {"Plan", "Plan"},
    };
    for (const auto &[title, shown] : cases)
        EXPECT_EQ(noteWith(title, "").displayTitle(), shown);
}

TEST(NoteTest, PreviewTextIsOneLineCutAt120UserPerceivedCharacters)
{
    const QString exactly120(120, QLatin1Char('a'));
    // Thumbs up with a skin-tone modifier: one character, four UTF-16 units.
    const QString thumbsUp = QStringLiteral("\U0001F44D\U0001F3FD");
    const QString hangul = QStringLiteral("가").repeated(130);
    const struct
    {
        QString plainText;
        QString preview;
    } cases[] = {
        {"", ""},
        {exactly120, exactly120},
        {exactly120 + "b", exactly120 + QChar(0x2026)},
        {"\n\nfirst\nsecond\n", "first second"},
        {thumbsUp.repeated(120), thumbsUp.repeated(120)},
        {thumbsUp.repeated(121), thumbsUp.repeated(120) + QChar(0x2026)},
        {hangul, QStringLiteral("가").repeated(120) + QChar(0x2026)},
        {QStringLiteral("😀🇰🇷") + QString(118, u'a') + "b",
         QStringLiteral("😀🇰🇷") + QString(118, u'a') + QChar(0x2026)},
    };
    for (const auto &[plainText, preview] : cases)
        EXPECT_EQ(noteWith("", plainText).previewText(), preview);
}

TEST(NoteTest, EqualityCoversEveryFieldAndTrashMeansAnyDeletionTime)
{
    Note note;
    Note copy = note;
    EXPECT_EQ(note, copy);
    // A difference of one millisecond is enough to make two notes unequal.
    copy.updatedAt = note.updatedAt.addingSeconds(0.001);
    EXPECT_NE(note, copy);
    copy = note;
    copy.documentJSON = QByteArray("{}");
    EXPECT_NE(note, copy);

    // A deletion time in the future still counts as deleted.
    note.deletedAt = Date::now().addingSeconds(3600);
    EXPECT_TRUE(note.isDeleted());
}

TEST(NoteTest, EnumerationsReadOnlyTheirExactRawStrings)
{
    // Each value must survive `toString` and back. Reading is case-sensitive, and the empty string
    // is rejected.
    for (const NoteSource source : allNoteSources())
        EXPECT_EQ(noteSourceFromString(toString(source)), source);
    for (const SyncState state : allSyncStates())
        EXPECT_EQ(syncStateFromString(toString(state)), state);
    for (const NoteKind kind : allNoteKinds())
        EXPECT_EQ(noteKindFromString(toString(kind)), kind);
    EXPECT_EQ(allNoteSources(), (QList<NoteSource>{NoteSource::local, NoteSource::oneDrive,
                                                   NoteSource::importedAppleNotes}));
    EXPECT_EQ(toString(SyncState::notSynced), "notSynced");
    EXPECT_EQ(toString(NoteSource::importedAppleNotes), "importedAppleNotes");
    EXPECT_FALSE(noteSourceFromString(u"Local"));
    EXPECT_FALSE(syncStateFromString(u""));
    EXPECT_FALSE(noteKindFromString(u"Diagram"));
}

} // namespace
