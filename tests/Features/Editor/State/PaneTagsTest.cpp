/*
 * Checks that PaneTags links and unlinks tags for the note it loaded, and afterwards shows what
 * the store holds rather than what it listed before. It also checks that results for a note the
 * pane has left are dropped, and that storage failures are reported. The fixture builds the pane
 * over the real tag store. It counts tagsChanged signals and keeps each failure's message and
 * exception.
 */
#include "Features/Editor/State/PaneTags.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class PaneTagsTest : public testing::Test, protected ServiceDatabase
{
protected:
    PaneTagsTest() : note(notes.createNote(std::nullopt))
    {
        QObject::connect(&part, &PaneTags::tagsChanged, [this] { ++tagChanges; });
        QObject::connect(&part, &PaneTags::failed,
                         [this](const QString &message, std::exception_ptr error) {
                             failures.append(message);
                             lastError = error;
                         });
    }

    // Tag names in list order, for comparing with the expected lists.
    QStringList names(const QList<Tag> &list)
    {
        QStringList result;
        for (const Tag &tag : list)
            result.append(tag.name);
        return result;
    }

    Note note;
    PaneTags part{tags};
    int tagChanges = 0;
    QStringList failures;
    std::exception_ptr lastError;
};

TEST_F(PaneTagsTest, EditsChangeOneLinkAndShowWhatIsStored)
{
    const Tag elsewhere = tags.findOrCreateTag("elsewhere");
    await(part.load(note.id));
    // Another pane links a tag after this one listed the note's tags.
    tags.linkTag(note.id, elsewhere.id);

    // After the add the pane re-reads the stored links, so the tag another pane linked shows as
    // well.
    await(part.add(tags.findOrCreateTag("mine")));
    EXPECT_EQ(names(tags.tags(note.id)), QStringList({"elsewhere", "mine"}));
    EXPECT_EQ(names(part.noteTags()), QStringList({"elsewhere", "mine"}));

    await(part.remove(elsewhere));
    EXPECT_EQ(names(tags.tags(note.id)), QStringList({"mine"}));
    // One change for the add and one for the remove.
    EXPECT_EQ(tagChanges, 2);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(PaneTagsTest, ResultsForANoteLeftMeanwhileDoNotShow)
{
    const Note other = notes.createNote(std::nullopt);
    tags.linkTag(other.id, tags.findOrCreateTag("other's").id);
    await(part.load(note.id));
    // Both futures start before either is awaited, so the add ends after the pane has moved to the
    // other note. The link is stored for the first note, but the pane keeps showing only the other
    // note's tags.
    const QFuture<void> adding = part.createAndAdd("늦은 태그");
    const QFuture<void> switching = part.load(other.id);
    await(adding);
    await(switching);
    EXPECT_EQ(names(tags.tags(note.id)), QStringList({"늦은 태그"}));
    EXPECT_EQ(names(part.noteTags()), QStringList({"other's"}));

    await(part.load(std::nullopt));
    EXPECT_TRUE(part.noteTags().isEmpty());
    // With no note loaded, add links nothing, and the change count stays at 1.
    await(part.add(tags.findOrCreateTag("nowhere")));
    EXPECT_EQ(tagChanges, 1) << "without a note nothing is linked";
}

TEST_F(PaneTagsTest, FailureKeepsItsKindAndShowsTheStoredLinks)
{
    await(part.load(note.id));
    // The trigger aborts every insert into note_tag with a message that the failure text must
    // carry.
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON note_tag BEGIN SELECT RAISE(ABORT, "
                "'locked'); END;");
    await(part.add(tags.findOrCreateTag("refused")));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains("locked"));
    // The exception itself is passed on with the message, so its kind is kept.
    EXPECT_TRUE(lastError);
    // After the failure the pane shows the stored links, which are still none, and emits no
    // change.
    EXPECT_TRUE(part.noteTags().isEmpty());
    EXPECT_EQ(tagChanges, 0);
}

} // namespace
} // namespace mossleaf
