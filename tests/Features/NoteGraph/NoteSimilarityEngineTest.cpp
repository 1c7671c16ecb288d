/*
 * Checks NoteSimilarityEngine's tokenizer and its edge builder. literalEdges recomputes the edges
 * from the engine's own tokens, tfidfVectors and cosineSimilarity, using string keys and hash
 * maps. Comparing it with edges therefore tests the fast path's threshold, per-note cap, order and
 * de-duplication. Fixed seeds keep the random and long note sets the same on every run, and the
 * last test runs one input with a single pool thread and with the default count.
 */
#include "Features/NoteGraph/NoteSimilarityEngine.h"

#include <QRandomGenerator>
#include <QSet>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

using Edge = NoteSimilarityEngine::Edge;

// Puts the number, zero-padded, into the last twelve digits of an id, so 7 ends in 000000000007
// and each number gives a distinct id.
QUuid idNumber(int number)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QChar(u'0')));
}

// The computation as written down, over string tokens and hash maps, to check the fast one.
QList<Edge> literalEdges(const QList<NoteSimilarityEngine::Item> &items, double minimum = 0.08,
                         int perNote = 4)
{
    // Fewer than two notes give no pairs.
    if (items.size() < 2)
        return {};
    // Token counts per note, keyed by id, are the input that tfidfVectors takes.
    QHash<QUuid, QHash<QString, int>> counts;
    for (const auto &item : items) {
        QHash<QString, int> &noteCounts = counts[item.id];
        for (const QString &token : NoteSimilarityEngine::tokens(item.text))
            ++noteCounts[token];
    }
    const auto vectors = NoteSimilarityEngine::tfidfVectors(counts);
    QList<Edge> result;
    QSet<QString> emitted;
    // For each note in input order, the candidates are every other note whose similarity is at or
    // above the minimum. stable_sort puts the heaviest first and keeps input order among equal
    // weights.
    for (const auto &item : items) {
        QList<Edge> candidates;
        for (const auto &other : items) {
            if (other.id == item.id)
                continue;
            const double s =
                NoteSimilarityEngine::cosineSimilarity(vectors[item.id], vectors[other.id]);
            if (s >= minimum)
                candidates.append({item.id, other.id, s});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Edge &a, const Edge &b) { return a.weight > b.weight; });
        // Only the top perNote candidates are looked at. A pair already emitted from the other
        // note's side is skipped but still uses one of these slots, so the next candidate does not
        // take its place.
        for (qsizetype index = 0; index < std::min<qsizetype>(perNote, candidates.size());
             ++index) {
            if (emitted.contains(candidates[index].id()))
                continue;
            emitted.insert(candidates[index].id());
            result.append(candidates[index]);
        }
    }
    return result;
}

void expectSameEdges(const QList<Edge> &fast, const QList<Edge> &literal)
{
    // Edges must agree in count, order and direction. Weights may differ by up to 1e-9, since the
    // sums are taken in different orders.
    ASSERT_EQ(fast.size(), literal.size());
    for (qsizetype index = 0; index < fast.size(); ++index) {
        EXPECT_EQ(fast[index].from, literal[index].from) << index;
        EXPECT_EQ(fast[index].to, literal[index].to) << index;
        EXPECT_NEAR(fast[index].weight, literal[index].weight, 1e-9) << index;
    }
}

TEST(NoteSimilarityEngineTest, Tokens)
{
    struct Case
    {
        QString text;
        QStringList tokens;
    };
    // Tokens are lowercased three-character windows over the text, with whitespace removed,
    // including CR LF and a no-break space. A combining accent, a joined emoji sequence and a flag
    // pair each count as one character, and text shorter than three characters becomes a single
    // token; "Hello World" has 10 letters and so gives 8 windows.
    const Case cases[] = {
        {"Hello World", {"hel", "ell", "llo", "low", "owo", "wor", "orl", "rld"}},
        {"안녕하세요", {"안녕하", "녕하세", "하세요"}},
        {"A b", {"ab"}},
        {"   ", {}},
        {"a\r\nb\u00a0c", {"abc"}},
        {"e\u0301te", {"e\u0301te"}},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467ab",
         {"\U0001F468\u200D\U0001F469\u200D\U0001F467ab"}},
        {"x\U0001F1F0\U0001F1F7y", {"x\U0001F1F0\U0001F1F7y"}},
        {"ÄBC", {"äbc"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NoteSimilarityEngine::tokens(c.text), c.tokens) << qPrintable(c.text);
}

TEST(NoteSimilarityEngineTest, EdgesFollowTheRules)
{
    const QUuid a = idNumber(1), b = idNumber(2), c = idNumber(3);
    EXPECT_TRUE(NoteSimilarityEngine::edges({}).isEmpty());
    // A single note has no pair to link.
    EXPECT_TRUE(NoteSimilarityEngine::edges({{a, "same text"}}).isEmpty());

    const QList<Edge> same = NoteSimilarityEngine::edges({{a, "same text"}, {b, "same text"}});
    ASSERT_EQ(same.size(), 1);
    EXPECT_EQ(same[0].from, a);
    EXPECT_EQ(same[0].to, b);
    EXPECT_NEAR(same[0].weight, 1.0, 1e-12);

    // Case and the space are ignored, so both texts give the same tokens and a weight of 1.
    EXPECT_NEAR(
        NoteSimilarityEngine::edges({{a, "Hello World"}, {b, "helloworld"}}).value(0).weight, 1.0,
        1e-12);
    EXPECT_TRUE(NoteSimilarityEngine::edges({{a, "Hello World"}, {b, "Good morning"}}).isEmpty());
    EXPECT_EQ(NoteSimilarityEngine::edges({{a, "ab"}, {b, "ab"}}).size(), 1);
    // "ab" and "abc" become different single tokens and share nothing. Blank notes give no tokens
    // and so no edges.
    EXPECT_TRUE(NoteSimilarityEngine::edges({{a, "ab"}, {b, "abc"}}).isEmpty());
    EXPECT_TRUE(NoteSimilarityEngine::edges({{a, "   "}, {b, "   "}, {c, "xyz"}}).isEmpty());

    const Edge forward{a, b, 0.5};
    const Edge backward{b, a, 0.5};
    // The id is the same in either direction, which lets a pair be emitted only once.
    EXPECT_EQ(forward.id(), backward.id());
    EXPECT_EQ(forward.id().size(), 73);
}

TEST(NoteSimilarityEngineTest, TheThresholdIsInclusive)
{
    const QList<NoteSimilarityEngine::Item> items{{idNumber(1), "abcdefgh"},
                                                  {idNumber(2), "abcdxyzw"}};
    // The engine's own value: the literal sum may differ in its last bit, as its hash order
    // changes from run to run.
    const QList<Edge> all = NoteSimilarityEngine::edges(items, 0.0);
    ASSERT_EQ(all.size(), 1);
    const double exact = all[0].weight;
    EXPECT_EQ(NoteSimilarityEngine::edges(items, exact).size(), 1);
    // The next double above the weight must drop the edge, so a weight equal to the minimum is
    // kept.
    EXPECT_TRUE(NoteSimilarityEngine::edges(items, std::nextafter(exact, 2.0)).isEmpty());
}

TEST(NoteSimilarityEngineTest, ANoteGivesItsBestFourAndSkipsPairsAlreadyEmitted)
{
    QList<NoteSimilarityEngine::Item> items;
    const QString base = QStringLiteral("공통 문장으로 시작하는 메모 ");
    // Seven notes share a long prefix and each ends in index + 1 copies of its own syllable. Every
    // pair is similar, so the first note has six candidates, trimmed to four.
    for (int index = 0; index < 7; ++index)
        items.append({idNumber(index + 1), base + QString(index + 1, QChar(u'가' + index))});
    const QList<Edge> edges = NoteSimilarityEngine::edges(items);
    QHash<QUuid, int> outgoing;
    for (const Edge &edge : edges)
        ++outgoing[edge.from];
    EXPECT_EQ(outgoing.value(items[0].id), 4);
    for (const int number : outgoing)
        EXPECT_LE(number, 4);
    expectSameEdges(edges, literalEdges(items));
}

TEST(NoteSimilarityEngineTest, MatchesTheLiteralComputationOnRandomNotes)
{
    // The fixed seed makes the 20 rounds the same on every run. Each round has 2 to 26 notes of 0
    // to 29 words, and two words in three are followed by a space, so the rest run together.
    QRandomGenerator random(20261212);
    const QStringList words{"회의", "일정", "예산",   "release", "API", "notes", "다음",
                            "주",   "검토", "design", "e\u0301", "🇰🇷",  "the",   "plan"};
    for (int round = 0; round < 20; ++round) {
        QList<NoteSimilarityEngine::Item> items;
        const int count = 2 + random.bounded(25);
        for (int index = 0; index < count; ++index) {
            QString text;
            const int length = random.bounded(30);
            for (int word = 0; word < length; ++word)
                text += words[random.bounded(words.size())] + (random.bounded(3) ? " " : "");
            items.append({idNumber(round * 100 + index), text});
        }
        SCOPED_TRACE(round);
        expectSameEdges(NoteSimilarityEngine::edges(items), literalEdges(items));
    }
}

// Tokens shared by most notes, spread over every share of the work, and characters of every
// kind: astral code points, clusters, a soft hyphen, NUL, CR LF, blank and tiny notes.
QList<NoteSimilarityEngine::Item> longNotes()
{
    QRandomGenerator random(23);
    const QStringList words{"회의",
                            "일정",
                            "release",
                            "API",
                            "e\u0301",
                            "🇰🇷",
                            "😀",
                            "𝒜b",
                            "\u1100\u1161",
                            QString(QChar(0)) + u'x',
                            "soft\u00adhyphen",
                            "a\r\nb",
                            "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                            "the",
                            "plan",
                            "다음"};
    QList<NoteSimilarityEngine::Item> items;
    for (int index = 0; index < 60; ++index) {
        QString text;
        // Every tenth note has at most two words and the rest have 50 to 299. Three words in four
        // are followed by a space.
        const int length = index % 10 == 0 ? random.bounded(3) : 50 + random.bounded(250);
        for (int word = 0; word < length; ++word)
            text += words[random.bounded(words.size())] + (random.bounded(4) ? " " : "");
        items.append({idNumber(index + 1), text});
    }
    return items;
}

TEST(NoteSimilarityEngineTest, MatchesTheLiteralComputationOnManyLongNotes)
{
    const QList<NoteSimilarityEngine::Item> items = longNotes();
    expectSameEdges(NoteSimilarityEngine::edges(items), literalEdges(items));
    // A higher threshold and a cap of 10 check that both parameters reach the fast path.
    expectSameEdges(NoteSimilarityEngine::edges(items, 0.3, 10), literalEdges(items, 0.3, 10));
}

TEST(NoteSimilarityEngineTest, TheResultDoesNotDependOnTheThreadCount)
{
    const QList<NoteSimilarityEngine::Item> items = longNotes();
    // Minimum 0 and a cap of 20 keep as many edges as possible. The comparison uses ==, so weights
    // must match exactly, not within a tolerance.
    const QList<Edge> spread = NoteSimilarityEngine::edges(items, 0.0, 20);
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    // The global pool's limit is restored before the assertion, so later tests run with the usual
    // count.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const QList<Edge> alone = NoteSimilarityEngine::edges(items, 0.0, 20);
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    EXPECT_EQ(spread, alone);
}

} // namespace
