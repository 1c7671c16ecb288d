/*
 * Tests how the search index answers queries through two paths. Short queries take a substring
 * scan of title and text, ordered newest first. Longer queries go through the full-text index over
 * title, text, tags and folder name. Both paths apply the same filters and limit. The fixture
 * helpers store notes with chosen times and tags, so order and filtering can be asserted exactly.
 * Other tests cover user text that looks like query syntax or LIKE wildcards, embedded NUL
 * characters, very long pastes, the escaping and filter-clause helpers, and equality of the filter
 * and hit records.
 */
#include "UseCaseTestDatabase.h"

#include "QtPrinters.h"

namespace mossleaf {
namespace {

class SearchIndexQueryTest : public UseCaseTestDatabase
{
protected:
    // Stores a note with the given update time, so the newest-first order is known.
    Note makeNoteAt(const QString &title, const QString &text, double updatedAt,
                    const std::optional<QUuid> &folderID = std::nullopt)
    {
        // makeNote stamps the current time, so both times are overwritten here with the chosen
        // value.
        Note note = makeNote(title, text, folderID);
        note.updatedAt = Date(updatedAt);
        note.createdAt = Date(updatedAt);
        noteRepository->update(note);
        // created_at is also written directly in the table, so the createdAfter and createdBefore
        // filters see the chosen time.
        db->execute(QStringLiteral("UPDATE note SET created_at = ? WHERE id = ?;"),
                    {DatabaseValue::real(updatedAt), DatabaseValue::uuid(note.id)});
        // Re-indexed after the direct writes so the row agrees with the stored times.
        index->reindexNote(note.id);
        return note;
    }

    // Adds one tag to the note's current tags rather than replacing them. replaceTags takes the
    // whole list, so the existing IDs are collected first.
    Tag tagNote(const Note &note, const QString &name)
    {
        const Tag tag = tags.findOrCreateTag(name);
        QList<QUuid> ids;
        for (const Tag &existing : tags.tags(note.id))
            ids.append(existing.id);
        ids.append(tag.id);
        tags.replaceTags(note.id, ids);
        return tag;
    }
};

TEST_F(SearchIndexQueryTest, BlankQueryRunsNothingWhateverTheFilters)
{
    makeNote("abc", "abc");
    SearchFilters filters;
    filters.favoritesOnly = true;
    // With the full-text table dropped, any real query would fail. An empty result therefore shows
    // that a blank query runs no statement, even with a filter set.
    db->execute(QStringLiteral("DROP TABLE note_fts;"));
    EXPECT_TRUE(index->search(" \n\t ", filters).isEmpty());
    EXPECT_TRUE(index->search(QString()).isEmpty());
}

TEST_F(SearchIndexQueryTest, ShortQueriesScanTitleAndTextNewestFirst)
{
    // Times 100 to 400 fix the order. The tag match and the spaced "a b" note must not be found by
    // the two-letter scan, while the case-insensitive match finds both "Ab" and "AB".
    const Note older = makeNoteAt("xAbx", "", 100);
    const Note newer = makeNoteAt("", "body AB here", 200);
    const Note viaTag = makeNoteAt("none", "none", 300);
    tagNote(viaTag, "ab-tag");
    makeNoteAt("a b", "a-b", 400);
    EXPECT_EQ(hitIDs(index->search("ab")), (QList<QUuid>{newer.id, older.id}));

    // Two Hangul syllables, and even one, still find the note by substring.
    const Note hangul = makeNoteAt(QStringLiteral("회의록"), "", 500);
    EXPECT_EQ(hitIDs(index->search(QStringLiteral("회의"))), QList<QUuid>{hangul.id});
    EXPECT_EQ(hitIDs(index->search(QStringLiteral("의"))), QList<QUuid>{hangul.id});
}

TEST_F(SearchIndexQueryTest, LongQueriesMatchEveryIndexedColumn)
{
    const Folder folder = folders.createFolder("Projects", std::nullopt);
    // "abc" is long enough for the index path, which finds it inside a word in a title, text or
    // tag. The notes "ab c" and "a bc" hold the letters only with a space between, so they must
    // not match.
    const Note byTitle = makeNote("xyzABCxyz", "");
    const Note byText = makeNote("", "some abc text");
    const Note byTag = makeNote("none", "none");
    tagNote(byTag, "abcd");
    const Note byFolder = makeNote("", "", folder.id);
    makeNote("ab c", "a bc");
    QList<QUuid> found = hitIDs(index->search("abc"));
    // Order is not asserted on the index path, so both lists are sorted before comparing.
    std::sort(found.begin(), found.end());
    QList<QUuid> expected{byTitle.id, byText.id, byTag.id};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    // Folder names are indexed too: "proj" finds the note only through its folder "Projects".
    EXPECT_EQ(hitIDs(index->search("proj")), QList<QUuid>{byFolder.id});
}

TEST_F(SearchIndexQueryTest, KoreanAndMixedSubstringsAreFound)
{
    const Note korean =
        makeNote(QStringLiteral("주간 회의록"), QStringLiteral("다음 주 일정을 정리함"));
    const Note mixed = makeNote("", QStringLiteral("Qt6로 빌드하는 방법"));
    struct Case
    {
        QString query;
        QList<QUuid> expected;
    };
    // The cases include a query spanning a space, a mixed Latin and Hangul query typed in
    // different case, and one that appears nowhere.
    const Case cases[] = {
        {QStringLiteral("회의록"), {korean.id}}, {QStringLiteral("간 회의"), {korean.id}},
        {QStringLiteral("일정을"), {korean.id}}, {QStringLiteral("QT6로"), {mixed.id}},
        {QStringLiteral("빌드하"), {mixed.id}},  {QStringLiteral("없는말"), {}},
    };
    for (const Case &sample : cases)
        EXPECT_EQ(hitIDs(index->search(sample.query)), sample.expected)
            << sample.query.toStdString();
}

TEST_F(SearchIndexQueryTest, UserTextCannotChangeWhatTheQueryDoes)
{
    // Each note holds one kind of special text. The note at 600 holds the same words without the
    // special characters, so a query whose characters lost their literal meaning would find that
    // note as well.
    const Note quoted = makeNoteAt("", R"(he said "hello" twice)", 100);
    const Note operators = makeNoteAt("", "title:abc OR NEAR(x y) abc*", 200);
    const Note percent = makeNoteAt("", "100% done", 300);
    const Note underscore = makeNoteAt("", "a_b", 400);
    const Note backslash = makeNoteAt("", R"(C:\x)", 500);
    makeNoteAt("", "100 done axb C:x", 600);
    struct Case
    {
        QString query;
        QList<QUuid> expected;
    };
    // Each query must match only the note that holds it literally. Quotes, column prefixes, NEAR,
    // trailing stars and OR are plain text, and %, _ and backslash act as neither wildcards nor
    // escapes.
    const Case cases[] = {
        {R"("hello")", {quoted.id}},   {R"("hello" twice)", {quoted.id}},
        {R"(")", {quoted.id}},         {"title:abc", {operators.id}},
        {"NEAR(x y)", {operators.id}}, {"abc*", {operators.id}},
        {"OR", {operators.id}},        {"%", {percent.id}},
        {"_", {underscore.id}},        {R"(:\)", {backslash.id}},
        {R"(\)", {backslash.id}},
    };
    for (const Case &sample : cases)
        EXPECT_EQ(hitIDs(index->search(sample.query)), sample.expected)
            << sample.query.toStdString();
}

TEST_F(SearchIndexQueryTest, PathIsChosenByUserPerceivedCharacters)
{
    // Two Hangul syllables take the substring path and find text only, three the index.
    const Note inText = makeNote("", QStringLiteral("가나다"));
    const Note inTag = makeNote("", "");
    tagNote(inTag, QStringLiteral("가나다"));
    EXPECT_EQ(hitIDs(index->search(QStringLiteral("가나"))), QList<QUuid>{inText.id});
    EXPECT_EQ(index->search(QStringLiteral("가나다")).size(), 2);
    // Four code points but two characters: still the substring path, which ignores tags.
    const QString accented = QStringLiteral("e\u0301e\u0301");
    const Note accentTag = makeNote("", "");
    tagNote(accentTag, "x" + accented + "x");
    EXPECT_TRUE(index->search(accented).isEmpty());
    // The added "x" makes three characters, which sends the query to the index, where tags are
    // searched.
    EXPECT_EQ(hitIDs(index->search("x" + accented)), QList<QUuid>{accentTag.id});
}

TEST_F(SearchIndexQueryTest, FiltersNarrowBothPaths)
{
    const Folder folder = folders.createFolder("f", std::nullopt);
    // Every note matches "match"; they differ only in folder, favorite flag, tags, times and
    // trash.
    const Note inFolder = makeNoteAt("match", "match", 100, folder.id);
    const Note favorite = makeNoteAt("match", "match", 200);
    notes.setFavorite(favorite.id, true);
    const Note tagged = makeNoteAt("match", "match", 300);
    const Tag tag = tagNote(tagged, "t1");
    // A second tag gives this note two tag links, yet the tag filter must still yield it once.
    tagNote(tagged, "t2");
    const Note trashed = makeNoteAt("match", "match", 400, folder.id);
    // The trashed note sits in the folder too, so the folder filter also checks that trash stays
    // excluded.
    noteRepository->moveToTrash(trashed.id);

    struct Case
    {
        const char *name;
        SearchFilters filters;
        QList<QUuid> expected;
    };
    SearchFilters byFolder;
    byFolder.folderID = folder.id;
    SearchFilters byTag;
    byTag.tagID = tag.id;
    SearchFilters favoritesOnly;
    favoritesOnly.favoritesOnly = true;
    SearchFilters createdFrom;
    // Bounds are inclusive: with 200 as the bound, the note created at 200 passes both
    // createdAfter and createdBefore.
    createdFrom.createdAfter = Date(200);
    SearchFilters createdUntil;
    createdUntil.createdBefore = Date(200);
    SearchFilters updatedWindow;
    updatedWindow.updatedAfter = Date(150);
    updatedWindow.updatedBefore = Date(250);
    // A window whose start lies after its end matches nothing; the bounds are not swapped.
    SearchFilters contradictory;
    contradictory.updatedAfter = Date(300);
    contradictory.updatedBefore = Date(100);
    const Case cases[] = {
        {"none", {}, {tagged.id, favorite.id, inFolder.id}},
        {"folder", byFolder, {inFolder.id}},
        {"tag", byTag, {tagged.id}},
        {"favorites", favoritesOnly, {favorite.id}},
        {"createdAfter", createdFrom, {tagged.id, favorite.id}},
        {"createdBefore", createdUntil, {favorite.id, inFolder.id}},
        {"updatedWindow", updatedWindow, {favorite.id}},
        {"contradictory", contradictory, {}},
    };
    for (const Case &sample : cases) {
        // "ma" takes the scan, whose newest-first order is asserted; "match" takes the index and
        // is compared after sorting.
        EXPECT_EQ(hitIDs(index->search("ma", sample.filters)), sample.expected) << sample.name;
        QList<QUuid> found = hitIDs(index->search("match", sample.filters));
        QList<QUuid> expected = sample.expected;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << sample.name;
    }
}

TEST_F(SearchIndexQueryTest, TrashedNoteIsNotFoundEvenWithAStaleRow)
{
    const Note note = makeNote("stale row", "stale row");
    // The repository's moveToTrash leaves the index row in place, as the next line asserts, yet
    // both search paths must skip the trashed note.
    noteRepository->moveToTrash(note.id);
    ASSERT_EQ(indexRows(note.id).size(), 1);
    EXPECT_TRUE(index->search("stale").isEmpty());
    EXPECT_TRUE(index->search("st").isEmpty());
}

TEST_F(SearchIndexQueryTest, HitsCarryTheWholeTextAndADisplayTitle)
{
    // Five hundred letters, a line break and Hangul. The hit must carry the whole text, not an
    // excerpt, and the empty title comes back as the fixed display title.
    const QString text = QString(500, QLatin1Char('z')) + QStringLiteral("\n끝");
    const Note note = makeNoteAt("", text, 1234.5);
    const QList<SearchHit> hits = index->search("zzz");
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits.first(), (SearchHit{note.id, QStringLiteral("제목 없음"), text, Date(1234.5)}));
}

TEST_F(SearchIndexQueryTest, LimitKeepsTheFirstHitsInOrder)
{
    // Creates 205 notes with update times 0 to 204. The newest 200 are kept, so note 204 comes
    // first and note 5 last.
    for (int number = 0; number < 205; ++number)
        makeNoteAt(QStringLiteral("note %1").arg(number), "common", number);
    const QList<SearchHit> shortPath = search.search("co");
    ASSERT_EQ(shortPath.size(), 200);
    EXPECT_EQ(shortPath.first().title, "note 204");
    EXPECT_EQ(shortPath.last().title, "note 5");
    EXPECT_EQ(search.search("common").size(), 200);
    // An explicit limit overrides the default of 200.
    EXPECT_EQ(index->search("common", {}, 3).size(), 3);
}

TEST(SearchIndexHelpers, EscapeLikeAndFilterClauses)
{
    // Backslash, % and _ each get a backslash in front, the backslash itself included, so
    // backslash is the LIKE escape character.
    EXPECT_EQ(SearchIndexService::escapeLike(R"(a\b%c_d)"), R"(a\\b\%c\_d)");
    EXPECT_EQ(SearchIndexService::escapeLike(R"(\%)"), R"(\\\%)");

    // Empty filters produce no SQL and no parameters.
    const SearchIndexService::FilterClauses none = SearchIndexService::filterClauses({});
    EXPECT_TRUE(none.whereText.isEmpty());
    EXPECT_TRUE(none.joinText.isEmpty());
    EXPECT_TRUE(none.params.isEmpty());

    SearchFilters all;
    all.folderID = QUuid::createUuid();
    all.tagID = QUuid::createUuid();
    all.favoritesOnly = true;
    all.createdAfter = Date(1);
    all.createdBefore = Date(2);
    all.updatedAfter = Date(3);
    all.updatedBefore = Date(4);
    const SearchIndexService::FilterClauses clauses = SearchIndexService::filterClauses(all);
    // Clauses come in a fixed order, each starting with AND so they append to an existing WHERE.
    // The favorites clause binds nothing, so seven clauses take six parameters.
    EXPECT_EQ(clauses.whereText,
              " AND n.folder_id = ? AND note_tag.tag_id = ? AND n.is_favorite = 1 AND "
              "n.created_at >= ? AND n.created_at <= ? AND n.updated_at >= ? AND "
              "n.updated_at <= ?");
    EXPECT_EQ(clauses.joinText, "JOIN note_tag ON note_tag.note_id = n.id");
    EXPECT_EQ(
        clauses.params,
        (QList<DatabaseValue>{DatabaseValue::uuid(*all.folderID), DatabaseValue::uuid(*all.tagID),
                              DatabaseValue::real(1), DatabaseValue::real(2),
                              DatabaseValue::real(3), DatabaseValue::real(4)}));

    // Given a key column, the folder and tag conditions become subqueries on that column, so no
    // join is needed and the parameters stay the same.
    const SearchIndexService::FilterClauses keyed =
        SearchIndexService::filterClauses(all, "k.note_id");
    EXPECT_TRUE(keyed.whereText.startsWith(
        " AND k.note_id IN (SELECT id FROM note WHERE folder_id = ?) AND k.note_id IN "
        "(SELECT note_id FROM note_tag WHERE tag_id = ?) AND n.is_favorite = 1"));
    EXPECT_TRUE(keyed.joinText.isEmpty());
    EXPECT_EQ(keyed.params, clauses.params);
}

// The literal's characters, a NUL inside included.
template <qsizetype size> QString withNul(const char16_t (&text)[size])
{
    // size counts the terminating NUL, so size - 1 keeps every character before it, embedded NULs
    // included.
    return QString::fromUtf16(text, size - 1);
}

// A NUL ends both LIKE's pattern and FTS5's query text; a query holding one finds exactly the
// notes that hold the query as typed, on both paths and through the use case.
TEST_F(SearchIndexQueryTest, QueryWithNulFindsOnlyNotesHoldingItWhole)
{
    makeNote("meeting draft", "ends with.");
    makeNote(QStringLiteral("회의"), QStringLiteral("회의 메모."));
    makeNote("a b", "ab meeting");
    const Note holder = makeNote("holder", withNul(u"see meeting\0draft and a\0b."));
    // A query with a NUL must match the whole sequence. Notes holding only the part before or
    // after the NUL must not be found, as the "meeting draft" and "a b" notes show.
    const struct
    {
        QString query;
        QList<QUuid> expected;
    } cases[] = {
        {withNul(u"a\0b"), {holder.id}},
        {withNul(u"meeting\0draft"), {holder.id}},
        {withNul(u"MEETING\0DRAFT"), {holder.id}},
        {withNul(u"meeting\0notes"), {}},
        {withNul(u"x\0y"), {}},
        {withNul(u"\0"), {holder.id}},
        {withNul(u"A\0"), {holder.id}},
        {withNul(u"\0회"), {}},
        {withNul(u".\0"), {}},
    };
    for (const auto &[query, expected] : cases) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(hitIDs(search.search(query)), expected);
    }
}

// A long paste costs a few pieces of the index and one pass over their notes, and still finds
// exactly the notes that hold all of it, in any column and letter case.
TEST_F(SearchIndexQueryTest, LongQueryFindsExactlyTheNotesHoldingAllOfIt)
{
    QString paste;
    // Lines are appended until the paste reaches 3000 characters, mixing Hangul, Latin words and
    // numbers.
    for (int line = 0; paste.size() < 3000; ++line)
        paste += QStringLiteral("줄 %1: the quick brown fox %2 회의록\n").arg(line).arg(line * 7);
    const QString head = paste.left(100);
    const QString tail = paste.right(100);
    const Note whole = makeNote("whole", "before " + paste + " after");
    // The paste in upper case, held as a title, checks that matching ignores letter case in every
    // column.
    const Note upper = makeNote(paste.toUpper(), "");
    // Both ends of the paste but not its middle: a candidate that must not be kept.
    makeNote("ends", head + " ... " + tail);
    // The first half alone holds part of the paste and must be rejected as well.
    makeNote("half", paste.left(paste.size() / 2));

    const QList<QUuid> found = hitIDs(search.search(paste));
    EXPECT_EQ(QSet<QUuid>(found.cbegin(), found.cend()), (QSet<QUuid>{whole.id, upper.id}));
    // The size check rules out a note returned twice, which the set comparison would hide.
    EXPECT_EQ(found.size(), 2);
    QString changed = paste;
    // Changing one character in the middle leaves no note holding the whole paste.
    changed[paste.size() / 2] = QLatin1Char('#');
    EXPECT_TRUE(search.search(changed).isEmpty());
    // Very long repeated queries, 100,000 Latin and 99,000 Hangul characters with spaces, must
    // return no hits.
    EXPECT_TRUE(search.search(QStringLiteral("meeting ").repeated(12500)).isEmpty());
    EXPECT_TRUE(search.search(QStringLiteral("회의 ").repeated(33000)).isEmpty());

    SearchFilters filters;
    filters.favoritesOnly = true;
    // Filters apply on the long-query path too; since no note is a favorite, nothing is returned.
    EXPECT_TRUE(search.search(paste, filters).isEmpty());
}

TEST(SearchRecords, FiltersAndHitsCompareByEveryField)
{
    // Default filters are all unset with favoritesOnly false, and equality compares every field.
    EXPECT_EQ(SearchFilters(), (SearchFilters{std::nullopt, std::nullopt, false, std::nullopt,
                                              std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_TRUE(SearchFilters().isEmpty());
    SearchFilters favorites;
    favorites.favoritesOnly = true;
    EXPECT_FALSE(favorites.isEmpty());
    SearchFilters bounded;
    bounded.updatedBefore = Date(5);
    EXPECT_FALSE(bounded.isEmpty());
    EXPECT_NE(bounded, SearchFilters());

    const QUuid id = QUuid::createUuid();
    // Two hits with the same ID but different text compare unequal, so equality is not by ID
    // alone.
    const SearchHit hit{id, "t", "one", Date(1)};
    const SearchHit other{id, "t", "two", Date(1)};
    EXPECT_EQ(hit.id(), other.id());
    EXPECT_NE(hit, other);
}

} // namespace
} // namespace mossleaf
