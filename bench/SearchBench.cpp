#include "Corpus/CorpusGenerator.h"

#include "Foundation/UuidText.h"
#include "Services/SearchIndexService.h"
#include "Services/SearchSnippetBuilder.h"
#include "Services/SearchUseCase.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteFolderRepository.h"
#include "Storage/SQLiteTagRepository.h"
#include "Storage/SchemaMigrator.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace mossleaf;

namespace {

// A copy of the generated corpus with its full-text index built, shared by every benchmark of
// the run; the cached corpus itself is never changed.
class IndexedCorpus
{
public:
    static IndexedCorpus &instance()
    {
        static IndexedCorpus corpus;
        return corpus;
    }

    std::shared_ptr<DatabaseManager> db;
    std::shared_ptr<SearchIndexService> index;
    QList<QUuid> noteIDs;
    QList<QUuid> folderIDs;
    QList<QUuid> tagIDs;
    double rebuildSeconds = 0;

private:
    IndexedCorpus()
    {
        CorpusGenerator::Options options;
        options.noteCount = 20000;
        options.textBytes = 2048;
        const QString path = CorpusGenerator::workingCopy(
            MOSSLEAF_BENCH_CACHE_DIR, options, m_directory.filePath("search-bench.sqlite"));
        db = std::make_shared<DatabaseManager>(path);
        SchemaMigrator::migrate(*db);
        index = std::make_shared<SearchIndexService>(db);
        const auto start = std::chrono::steady_clock::now();
        index->rebuild();
        rebuildSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        noteIDs = db->query(QStringLiteral("SELECT id FROM note WHERE deleted_at IS NULL;"), {},
                            [](const StatementRow &row) { return *row.uuid(0); });
        for (const Folder &folder : SQLiteFolderRepository(db).fetchAll())
            folderIDs.append(folder.id);
        for (const Tag &tag : SQLiteTagRepository(db).fetchAll())
            tagIDs.append(tag.id);
    }

    QTemporaryDir m_directory;
};

// Google Benchmark reports means; the goals are medians of single operations.
class Durations
{
public:
    void add(std::chrono::steady_clock::duration duration)
    {
        m_milliseconds.push_back(std::chrono::duration<double, std::milli>(duration).count());
    }

    void report(benchmark::State &state)
    {
        if (m_milliseconds.empty())
            return;
        std::sort(m_milliseconds.begin(), m_milliseconds.end());
        state.counters["median_ms"] = m_milliseconds.at(m_milliseconds.size() / 2);
        state.counters["p95_ms"] = m_milliseconds.at(m_milliseconds.size() * 95 / 100);
    }

private:
    std::vector<double> m_milliseconds;
};

void reindexNote(benchmark::State &state)
{
    IndexedCorpus &corpus = IndexedCorpus::instance();
    QRandomGenerator random(7);
    Durations durations;
    for (auto _ : state) {
        const QUuid id = corpus.noteIDs.at(random.bounded(int(corpus.noteIDs.size())));
        const auto start = std::chrono::steady_clock::now();
        corpus.index->reindexNote(id);
        durations.add(std::chrono::steady_clock::now() - start);
    }
    durations.report(state);
}
BENCHMARK(reindexNote)->Unit(benchmark::kMillisecond)->Iterations(500);

void reindexFolder(benchmark::State &state)
{
    IndexedCorpus &corpus = IndexedCorpus::instance();
    const QUuid folder = corpus.folderIDs.first();
    const qint64 notes =
        corpus.db
            ->query(QStringLiteral("SELECT COUNT(*) FROM note WHERE folder_id = ? AND "
                                   "deleted_at IS NULL;"),
                    {DatabaseValue::uuid(folder)},
                    [](const StatementRow &row) { return *row.int64(0); })
            .value(0);
    for (auto _ : state)
        corpus.index->reindexFolder(folder);
    state.counters["notes"] = double(notes);
}
BENCHMARK(reindexFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// Filter kinds, one benchmark instance each: none, folder, tag, favourites with a date bound.
SearchFilters filtersFor(int kind, const IndexedCorpus &corpus)
{
    SearchFilters filters;
    switch (kind) {
    case 1:
        filters.folderID = corpus.folderIDs.at(3);
        break;
    case 2:
        filters.tagID = corpus.tagIDs.at(5);
        break;
    case 3:
        filters.favoritesOnly = true;
        filters.updatedAfter = Date(0);
        break;
    default:
        break;
    }
    return filters;
}

// A search as the note list runs it: the query, the filters, a snippet for every hit.
void searchWithSnippets(benchmark::State &state, const QStringList &queries)
{
    IndexedCorpus &corpus = IndexedCorpus::instance();
    const SearchUseCase search(corpus.index);
    const SearchFilters filters = filtersFor(int(state.range(0)), corpus);
    Durations durations;
    qint64 hits = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const QString &query = queries.at(runs % queries.size());
        const auto start = std::chrono::steady_clock::now();
        const QList<SearchHit> found = search.search(query, filters);
        for (const SearchHit &hit : found)
            benchmark::DoNotOptimize(SearchSnippetBuilder::highlightedSnippet(hit.snippet, query));
        durations.add(std::chrono::steady_clock::now() - start);
        hits += found.size();
        ++runs;
    }
    durations.report(state);
    state.counters["hits_per_search"] = runs ? double(hits) / double(runs) : 0;
}

// Whole words of the corpus's small vocabulary each occur in about nine notes of ten, the
// hardest case for ranking; the others are rarer substrings spanning words.
const QStringList commonWords = {
    QStringLiteral("meeting"), QStringLiteral("프로젝트"), QStringLiteral("보고서"),
    QStringLiteral("roadmap"), QStringLiteral("아이디어"),
};
const QStringList rarerSubstrings = {
    QStringLiteral("eting 회"),
    QStringLiteral("release 배"),
    QStringLiteral("없는 검색어"),
    QStringLiteral("의 프로"),
};
const QStringList shortQueries = {
    QStringLiteral("회"), QStringLiteral("의록"), QStringLiteral("me"),
    QStringLiteral("zq"), QStringLiteral("계획"), QStringLiteral("a"),
};

void searchCommonWord(benchmark::State &state)
{
    searchWithSnippets(state, commonWords);
}
BENCHMARK(searchCommonWord)->Unit(benchmark::kMillisecond)->Iterations(100)->DenseRange(0, 3);

void searchRarerSubstring(benchmark::State &state)
{
    searchWithSnippets(state, rarerSubstrings);
}
BENCHMARK(searchRarerSubstring)->Unit(benchmark::kMillisecond)->Iterations(100)->DenseRange(0, 3);

void searchShortQuery(benchmark::State &state)
{
    searchWithSnippets(state, shortQueries);
}
BENCHMARK(searchShortQuery)->Unit(benchmark::kMillisecond)->Iterations(60)->DenseRange(0, 3);

// Pastes of 100,000 characters that occur nowhere: a few pieces of each reach the index, and
// the notes holding them are confirmed against the whole text.
const QStringList longPastes = {
    QStringLiteral("meeting ").repeated(12500),
    QStringLiteral("회의 ").repeated(33334).left(100000),
    QStringLiteral("프로젝트 회의록 meeting notes ").repeated(4000).left(100000),
};

void searchLongPaste(benchmark::State &state)
{
    searchWithSnippets(state, longPastes);
}
BENCHMARK(searchLongPaste)->Unit(benchmark::kMillisecond)->Iterations(15)->DenseRange(0, 3);

// The longest queries still matched as one phrase, built of the corpus's commonest words.
const QStringList longestPhrases = {
    QStringLiteral("meeting ").repeated(8),
    QStringLiteral("프로젝트 회의록 ").repeated(7),
};

void searchLongestPhrase(benchmark::State &state)
{
    searchWithSnippets(state, longestPhrases);
}
BENCHMARK(searchLongestPhrase)->Unit(benchmark::kMillisecond)->Iterations(15)->DenseRange(0, 3);

// Queries holding a NUL, which FTS5 cannot take: one with a piece to narrow by, and one where
// every row of the index is confirmed.
const QStringList queriesWithNul = {
    QStringLiteral("meeting") + QChar(u'\0') + QStringLiteral("notes"),
    QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"),
};

void searchQueryWithNul(benchmark::State &state)
{
    searchWithSnippets(state, queriesWithNul);
}
BENCHMARK(searchQueryWithNul)->Unit(benchmark::kMillisecond)->Iterations(10)->DenseRange(0, 3);

// The start-up comparison of index rows with live notes, on an index that is in step.
void staleCheck(benchmark::State &state)
{
    IndexedCorpus &corpus = IndexedCorpus::instance();
    for (auto _ : state) {
        if (corpus.index->rebuildIfStale())
            state.SkipWithError("an index in step was rebuilt");
    }
}
BENCHMARK(staleCheck)->Unit(benchmark::kMillisecond)->Iterations(10);

// The snippet half of a search alone: one snippet for each of 200 hits of a common word.
void buildSnippets(benchmark::State &state)
{
    IndexedCorpus &corpus = IndexedCorpus::instance();
    const QString query = QStringLiteral("프로젝트");
    const QList<SearchHit> hits = corpus.index->search(query);
    for (auto _ : state) {
        for (const SearchHit &hit : hits)
            benchmark::DoNotOptimize(SearchSnippetBuilder::highlightedSnippet(hit.snippet, query));
    }
    state.counters["hits"] = double(hits.size());
}
BENCHMARK(buildSnippets)->Unit(benchmark::kMillisecond)->Iterations(20);

// Not a timing: the size of the index against the text it holds, and the one-off rebuild.
void indexSize(benchmark::State &state)
{
    IndexedCorpus &corpus = IndexedCorpus::instance();
    const auto single = [&](const QString &sql) {
        return corpus.db
            ->query(sql, {}, [](const StatementRow &row) { return row.real(0).value_or(0); })
            .value(0);
    };
    double indexBytes = 0;
    double textBytes = 0;
    for (auto _ : state) {
        indexBytes =
            single(QStringLiteral("SELECT SUM(pgsize) FROM dbstat WHERE name LIKE 'note_fts%';"));
        textBytes = single(QStringLiteral(
            "SELECT SUM(length(CAST(title AS BLOB)) + length(CAST(body AS BLOB)) + "
            "length(CAST(tags AS BLOB)) + length(CAST(folder_name AS BLOB))) FROM note_fts;"));
    }
    state.counters["index_MB"] = indexBytes / 1e6;
    state.counters["text_MB"] = textBytes / 1e6;
    state.counters["index_per_text"] = textBytes > 0 ? indexBytes / textBytes : 0;
    state.counters["rebuild_s"] = corpus.rebuildSeconds;
}
BENCHMARK(indexSize)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
