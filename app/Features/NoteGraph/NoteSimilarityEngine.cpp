#include "Features/NoteGraph/NoteSimilarityEngine.h"

#include "Foundation/Graphemes.h"
#include "Foundation/UuidText.h"

#include <QSet>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <bit>
#include <bitset>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace mossleaf {

namespace {

// Code units that always stand alone as a user-perceived character. Text made only of these is
// cut without the segmenter, which is what keeps large notes fast.
bool standsAlone(char16_t unit)
{
    if (QChar::isSurrogate(unit) || unit == u'\r' || (unit >= 0x1100 && unit <= 0x11FF) ||
        (unit >= 0xA960 && unit <= 0xA97F) || (unit >= 0xD7B0 && unit <= 0xD7FF) ||
        unit == 0x200C || unit == 0x200D || (unit >= 0xFE00 && unit <= 0xFE0F))
        return false;
    switch (QChar::category(char32_t(unit))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return false;
    default:
        return true;
    }
}

char32_t firstScalar(QStringView character)
{
    return character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate()
               ? QChar::surrogateToUcs4(character[0], character[1])
               : character[0].unicode();
}

// The two properties of every code unit that the characters are found by, looked up once.
struct UnitTable
{
    std::bitset<0x10000> standsAlone;
    std::bitset<0x10000> isSpace;
};

const UnitTable &unitTable()
{
    static const UnitTable table = [] {
        UnitTable units;
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            units.standsAlone[unit] = standsAlone(char16_t(unit));
            units.isSpace[unit] = QChar::isSpace(unit);
        }
        return units;
    }();
    return table;
}

// Calls `found(start, end)` for each character of the lower-cased text that is not white space.
template <typename Found> void forEachCharacter(const QString &lower, Found found)
{
    const UnitTable &units = unitTable();
    if (std::all_of(lower.begin(), lower.end(),
                    [&](QChar c) { return units.standsAlone[c.unicode()]; })) {
        for (qsizetype index = 0; index < lower.size(); ++index) {
            if (!units.isSpace[lower[index].unicode()])
                found(index, index + 1);
        }
        return;
    }
    qsizetype start = 0;
    for (const qsizetype end : Graphemes::boundaries(lower)) {
        if (!QChar::isSpace(firstScalar(QStringView(lower).mid(start, end - start))))
            found(start, end);
        start = end;
    }
}

// A token's key packs the numbers of its three characters, 21 bits each: a character of one code
// point is numbered by it, any other character is interned above the code points.
constexpr quint64 firstInterned = 0x110000;
constexpr quint64 noCharacter = (quint64(1) << 21) - 1;
// Past the numbers a key holds, characters share one: only similarity between texts of that many
// distinct rare characters would notice.
constexpr quint64 sharedCharacter = noCharacter - 1;

quint64 keyOf(quint64 first, quint64 second, quint64 third)
{
    return (first << 42) | (second << 21) | third;
}

quint64 internedNumber(qsizetype index)
{
    return std::min(firstInterned + quint64(index), sharedCharacter);
}

// Distinct keys numbered from 0 in the order first added, each with the sum of what was added for
// it. An open-addressing table: a node-based map would take most of the time.
class KeyCounts
{
public:
    // Room for the expected number of keys; the table grows past it.
    explicit KeyCounts(size_t expected)
    {
        m_keys.reserve(expected);
        m_counts.reserve(expected);
        rehash(std::bit_ceil(std::max<size_t>(16, 2 * expected)));
    }

    // The key's number.
    int add(quint64 key, int count)
    {
        if (2 * (m_keys.size() + 1) > m_slots.size())
            rehash(2 * m_slots.size());
        for (size_t slot = slotOf(key);; slot = (slot + 1) & (m_slots.size() - 1)) {
            Slot &found = m_slots[slot];
            if (found.number < 0) {
                found = {key, int(m_keys.size())};
                m_keys.push_back(key);
                m_counts.push_back(count);
                return found.number;
            }
            if (found.key == key) {
                m_counts[found.number] += count;
                return found.number;
            }
        }
    }

    const std::vector<int> &counts() const { return m_counts; }
    std::vector<quint64> takeKeys() { return std::move(m_keys); }
    std::vector<int> takeCounts() { return std::move(m_counts); }

private:
    struct Slot
    {
        quint64 key;
        int number; // -1 for a free slot
    };

    size_t slotOf(quint64 key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }

    void rehash(size_t capacity)
    {
        m_slots.assign(capacity, Slot{0, -1});
        m_shift = 64 - std::countr_zero(capacity);
        for (size_t number = 0; number < m_keys.size(); ++number) {
            size_t slot = slotOf(m_keys[number]);
            while (m_slots[slot].number >= 0)
                slot = (slot + 1) & (capacity - 1);
            m_slots[slot] = {m_keys[number], int(number)};
        }
    }

    std::vector<quint64> m_keys;
    std::vector<int> m_counts;
    std::vector<Slot> m_slots;
    int m_shift = 0;
};

// One note's distinct tokens in the order they first occur, and how often each occurs.
struct NoteTokens
{
    // Keys; once the computation has numbered the tokens, each entry holds the token's number in
    // its upper half and the number of earlier notes with that token in its lower half.
    std::vector<quint64> entries;
    std::vector<int> counts;
    // Characters of more than one code point, in the order first seen. Until the computation
    // interns them, the keys number them from firstInterned on; `interned` then holds their
    // numbers for the whole computation.
    QStringList clusters;
    std::vector<quint64> interned;

    void takeFrom(KeyCounts &keys)
    {
        entries = keys.takeKeys();
        counts = keys.takeCounts();
    }

    // Moves the keys from this note's numbers of clusters to the computation's.
    void renumberClusters()
    {
        const auto renumber = [&](quint64 character) {
            return character >= firstInterned && character < sharedCharacter
                       ? interned[character - firstInterned]
                       : character;
        };
        KeyCounts renumbered(entries.size());
        for (size_t index = 0; index < entries.size(); ++index) {
            const quint64 key = entries[index];
            renumbered.add(keyOf(renumber(key >> 42), renumber((key >> 21) & noCharacter),
                                 renumber(key & noCharacter)),
                           counts[index]);
        }
        takeFrom(renumbered);
    }
};

NoteTokens noteTokens(const QString &text)
{
    const QString lower = text.toLower();
    NoteTokens note;
    // Prose has about one distinct token for every four characters.
    KeyCounts keys(size_t(lower.size()) / 4);
    QHash<QStringView, quint64> clusterNumbers;
    quint64 before[2] = {noCharacter, noCharacter}; // the two characters before, in order
    size_t seen = 0;
    forEachCharacter(lower, [&](qsizetype start, qsizetype end) {
        const QStringView character = QStringView(lower).mid(start, end - start);
        quint64 number = character[0].unicode();
        if (character.size() == 2 && firstScalar(character) > 0xFFFF) {
            number = firstScalar(character);
        } else if (character.size() > 1) {
            auto found = clusterNumbers.constFind(character);
            if (found == clusterNumbers.cend()) {
                found = clusterNumbers.insert(character, internedNumber(note.clusters.size()));
                if (*found != sharedCharacter)
                    note.clusters.append(character.toString());
            }
            number = *found;
        }
        if (++seen > 2)
            keys.add(keyOf(before[0], before[1], number), 1);
        before[0] = before[1];
        before[1] = number;
    });
    if (seen == 1)
        keys.add(keyOf(before[1], noCharacter, noCharacter), 1);
    else if (seen == 2)
        keys.add(keyOf(before[0], before[1], noCharacter), 1);
    note.takeFrom(keys);
    return note;
}

double inverseFrequency(qsizetype noteCount, int documentFrequency)
{
    return std::log((double(noteCount) + 1.0) / (double(documentFrequency) + 1.0)) + 1.0;
}

// Runs the work for 0 … count - 1 on the global pool, the calling thread helping.
template <typename Work> void forEachIndex(size_t count, Work work)
{
    std::vector<size_t> indices(count);
    std::iota(indices.begin(), indices.end(), size_t(0));
    QtConcurrent::blockingMap(indices, [&work](size_t index) { work(index); });
}

// A note that has a token, and how often.
struct Posting
{
    quint32 note;
    int count;
};

// The dot products of all note pairs are added up in this many shares of the tokens, each into
// a matrix of its own.
constexpr size_t shares = 8;

} // namespace

QString NoteSimilarityEngine::Edge::id() const
{
    const QString first = UuidText::toText(from);
    const QString second = UuidText::toText(to);
    return first < second ? first + u'-' + second : second + u'-' + first;
}

QStringList NoteSimilarityEngine::tokens(const QString &text)
{
    const QString lower = text.toLower();
    QStringList characters;
    forEachCharacter(lower, [&](qsizetype start, qsizetype end) {
        characters.append(lower.mid(start, end - start));
    });
    if (characters.size() <= 2)
        return characters.isEmpty() ? QStringList() : QStringList{characters.join(QString())};
    QStringList tokens;
    for (qsizetype index = 0; index + 2 < characters.size(); ++index)
        tokens.append(characters[index] + characters[index + 1] + characters[index + 2]);
    return tokens;
}

QHash<QUuid, NoteSimilarityEngine::Vector>
NoteSimilarityEngine::tfidfVectors(const QHash<QUuid, QHash<QString, int>> &termCounts)
{
    QHash<QString, int> documentFrequency;
    for (const QHash<QString, int> &counts : termCounts) {
        for (auto token = counts.cbegin(); token != counts.cend(); ++token)
            ++documentFrequency[token.key()];
    }
    QHash<QUuid, Vector> vectors;
    for (auto note = termCounts.cbegin(); note != termCounts.cend(); ++note) {
        Vector vector;
        for (auto token = note->cbegin(); token != note->cend(); ++token)
            vector.insert(token.key(),
                          double(token.value()) *
                              inverseFrequency(termCounts.size(), documentFrequency[token.key()]));
        vectors.insert(note.key(), vector);
    }
    return vectors;
}

double NoteSimilarityEngine::cosineSimilarity(const Vector &a, const Vector &b)
{
    const Vector &smaller = b.size() < a.size() ? b : a;
    const Vector &larger = b.size() < a.size() ? a : b;
    double dot = 0;
    for (auto token = smaller.cbegin(); token != smaller.cend(); ++token) {
        const auto other = larger.constFind(token.key());
        if (other != larger.cend())
            dot += token.value() * *other;
    }
    const auto norm = [](const Vector &vector) {
        double sum = 0;
        for (const double weight : vector)
            sum += weight * weight;
        return std::sqrt(sum);
    };
    const double normA = norm(a);
    const double normB = norm(b);
    return normA > 0 && normB > 0 ? dot / (normA * normB) : 0.0;
}

QList<NoteSimilarityEngine::Edge>
NoteSimilarityEngine::edges(const QList<Item> &items, double minSimilarity, int maxEdgesPerNote)
{
    const size_t count = size_t(items.size());
    if (count < 2)
        return {};

    std::vector<NoteTokens> notes(count);
    forEachIndex(count, [&](size_t note) { notes[note] = noteTokens(items[note].text); });

    // Characters of more than one code point get one number for all notes, in note order.
    QHash<QString, quint64> interned;
    for (NoteTokens &note : notes) {
        for (const QString &cluster : std::as_const(note.clusters)) {
            auto found = interned.constFind(cluster);
            if (found == interned.cend())
                found = interned.insert(cluster, internedNumber(interned.size()));
            note.interned.push_back(*found);
        }
    }
    forEachIndex(count, [&](size_t note) {
        if (!notes[note].clusters.isEmpty())
            notes[note].renumberClusters();
    });

    // Tokens numbered in note order; their counts are the document frequencies.
    KeyCounts tokenNumbers(notes.front().entries.size());
    for (NoteTokens &note : notes) {
        for (quint64 &entry : note.entries) {
            const auto token = quint64(tokenNumbers.add(entry, 1));
            entry = (token << 32) | quint64(tokenNumbers.counts()[token] - 1);
        }
    }
    const std::vector<int> &documentFrequency = tokenNumbers.counts();
    std::vector<double> factors(documentFrequency.size());
    std::vector<size_t> postingStarts(documentFrequency.size() + 1, 0);
    for (size_t token = 0; token < documentFrequency.size(); ++token) {
        factors[token] = inverseFrequency(qsizetype(count), documentFrequency[token]);
        postingStarts[token + 1] = postingStarts[token] + size_t(documentFrequency[token]);
    }

    // Each token's notes in note order, each note's norm in its own token order.
    const auto postings = std::make_unique_for_overwrite<Posting[]>(postingStarts.back());
    std::vector<double> squaredNorms(count, 0.0);
    forEachIndex(count, [&](size_t note) {
        const NoteTokens &tokens = notes[note];
        double sum = 0;
        for (size_t index = 0; index < tokens.entries.size(); ++index) {
            const size_t token = tokens.entries[index] >> 32;
            const double weight = double(tokens.counts[index]) * factors[token];
            sum += weight * weight;
            postings[postingStarts[token] + (tokens.entries[index] & 0xFFFFFFFF)] = {
                quint32(note), tokens.counts[index]};
        }
        squaredNorms[note] = sum;
    });
    notes.clear();

    // Shares of about equal work: a token of f notes adds f(f-1)/2 products.
    const auto pairsOf = [&](size_t token) {
        const size_t frequency = size_t(documentFrequency[token]);
        return frequency * (frequency - 1) / 2;
    };
    size_t work = 0;
    for (size_t token = 0; token < documentFrequency.size(); ++token)
        work += pairsOf(token);
    std::vector<size_t> shareStarts{0};
    for (size_t token = 0, done = 0; token + 1 < documentFrequency.size(); ++token) {
        done += pairsOf(token);
        if (done * shares >= work * shareStarts.size())
            shareStarts.push_back(token + 1);
    }
    shareStarts.push_back(documentFrequency.size());

    // Each share adds its products to the upper triangle of a matrix of its own.
    std::vector<std::vector<double>> partials(shareStarts.size() - 1);
    forEachIndex(partials.size(), [&](size_t share) {
        std::vector<double> &dots = partials[share];
        dots.assign(count * count, 0.0);
        std::vector<std::pair<size_t, double>> sharing;
        for (size_t token = shareStarts[share]; token < shareStarts[share + 1]; ++token) {
            sharing.clear();
            for (size_t index = postingStarts[token]; index < postingStarts[token + 1]; ++index)
                sharing.emplace_back(postings[index].note,
                                     double(postings[index].count) * factors[token]);
            for (auto first = sharing.cbegin(); first != sharing.cend(); ++first) {
                double *row = dots.data() + first->first * count;
                for (auto second = first + 1; second != sharing.cend(); ++second)
                    row[second->first] += first->second * second->second;
            }
        }
    });
    std::vector<double> dots(count * count, 0.0);
    for (const std::vector<double> &partial : partials)
        std::transform(dots.begin(), dots.end(), partial.begin(), dots.begin(), std::plus<>());
    const auto similarity = [&](size_t a, size_t b) {
        const double normProduct = std::sqrt(squaredNorms[a]) * std::sqrt(squaredNorms[b]);
        const double dot = dots[std::min(a, b) * count + std::max(a, b)];
        return normProduct > 0 ? dot / normProduct : 0.0;
    };

    QList<Edge> result;
    QSet<QString> emitted;
    for (size_t note = 0; note < count; ++note) {
        QList<Edge> candidates;
        for (size_t other = 0; other < count; ++other) {
            if (other == note)
                continue;
            const double weight = similarity(note, other);
            if (weight >= minSimilarity)
                candidates.append(Edge{items[note].id, items[other].id, weight});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Edge &a, const Edge &b) { return a.weight > b.weight; });
        for (qsizetype index = 0; index < std::min<qsizetype>(maxEdgesPerNote, candidates.size());
             ++index) {
            const QString id = candidates[index].id();
            if (emitted.contains(id))
                continue;
            emitted.insert(id);
            result.append(candidates[index]);
        }
    }
    return result;
}

} // namespace mossleaf
