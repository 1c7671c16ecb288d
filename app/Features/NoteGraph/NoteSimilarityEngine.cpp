#include "Features/NoteGraph/NoteSimilarityEngine.h"

#include "Foundation/Graphemes.h"
#include "Foundation/UuidText.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <queue>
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

// The characters of the lower-cased text without white space, as ranges into it.
std::vector<std::pair<qsizetype, qsizetype>> characters(const QString &lower)
{
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    ranges.reserve(lower.size());
    const auto keep = [&](qsizetype start, qsizetype end) {
        if (!QChar::isSpace(QStringView(lower).mid(start, end - start).toUcs4().value(0)))
            ranges.emplace_back(start, end);
    };
    if (std::all_of(lower.begin(), lower.end(), [](QChar c) { return standsAlone(c.unicode()); })) {
        for (qsizetype index = 0; index < lower.size(); ++index) {
            if (!QChar::isSpace(lower[index].unicode()))
                ranges.emplace_back(index, index + 1);
        }
        return ranges;
    }
    qsizetype start = 0;
    for (const qsizetype end : Graphemes::boundaries(lower)) {
        keep(start, end);
        start = end;
    }
    return ranges;
}

// Numbers for characters and tokens within one computation: a character standing alone as one
// code unit is its code unit, any other character an interned number above them.
class TokenKeys
{
public:
    std::vector<quint64> keysOf(const QString &text)
    {
        const QString lower = text.toLower();
        const auto ranges = characters(lower);
        std::vector<quint64> ids;
        ids.reserve(ranges.size());
        for (const auto &[start, end] : ranges)
            ids.push_back(end - start == 1 ? lower[start].unicode()
                                           : intern(lower.mid(start, end - start)));
        std::vector<quint64> keys;
        if (ids.empty())
            return keys;
        if (ids.size() <= 2) {
            keys.push_back(key(ids[0], ids.size() == 2 ? ids[1] : none, none));
            return keys;
        }
        keys.reserve(ids.size() - 2);
        for (size_t index = 0; index + 2 < ids.size(); ++index)
            keys.push_back(key(ids[index], ids[index + 1], ids[index + 2]));
        return keys;
    }

private:
    static constexpr quint64 none = (quint64(1) << 21) - 1;

    static quint64 key(quint64 first, quint64 second, quint64 third)
    {
        return (first << 42) | (second << 21) | third;
    }

    quint64 intern(const QString &character)
    {
        const auto found = m_interned.constFind(character);
        if (found != m_interned.cend())
            return *found;
        // Past the two million numbers a key holds, characters share one: only similarity
        // between texts of that many distinct rare characters would notice.
        const quint64 id = std::min<quint64>(0x10000 + m_interned.size(), none - 1);
        m_interned.insert(character, id);
        return id;
    }

    QHash<QString, quint64> m_interned;
};

// Token counts of one note, sorted by key.
std::vector<std::pair<quint64, int>> countsOf(std::vector<quint64> keys)
{
    std::sort(keys.begin(), keys.end());
    std::vector<std::pair<quint64, int>> counts;
    for (const quint64 key : keys) {
        if (!counts.empty() && counts.back().first == key)
            ++counts.back().second;
        else
            counts.emplace_back(key, 1);
    }
    return counts;
}

double inverseFrequency(qsizetype noteCount, int documentFrequency)
{
    return std::log((double(noteCount) + 1.0) / (double(documentFrequency) + 1.0)) + 1.0;
}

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
    const auto ranges = characters(lower);
    const auto at = [&](size_t index) {
        return lower.mid(ranges[index].first, ranges[index].second - ranges[index].first);
    };
    QStringList tokens;
    if (ranges.empty())
        return tokens;
    if (ranges.size() <= 2) {
        tokens.append(at(0) + (ranges.size() == 2 ? at(1) : QString()));
        return tokens;
    }
    for (size_t index = 0; index + 2 < ranges.size(); ++index)
        tokens.append(at(index) + at(index + 1) + at(index + 2));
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
    const qsizetype count = items.size();
    if (count < 2)
        return {};

    TokenKeys keys;
    std::vector<std::vector<std::pair<quint64, int>>> counts;
    counts.reserve(count);
    for (const Item &item : items)
        counts.push_back(countsOf(keys.keysOf(item.text)));

    // Walk every note's sorted counts together, one token at a time, so that dot products add
    // up over shared tokens only and no table of all tokens is ever built.
    using Cursor = std::pair<quint64, int>; // the next key of a note, the note
    std::priority_queue<Cursor, std::vector<Cursor>, std::greater<Cursor>> cursors;
    std::vector<size_t> positions(count, 0);
    for (int note = 0; note < count; ++note) {
        if (!counts[note].empty())
            cursors.emplace(counts[note].front().first, note);
    }
    std::vector<double> squaredNorms(count, 0.0);
    std::vector<double> dots(count * count, 0.0);
    std::vector<std::pair<int, double>> sharing;
    while (!cursors.empty()) {
        const quint64 key = cursors.top().first;
        sharing.clear();
        while (!cursors.empty() && cursors.top().first == key) {
            const int note = cursors.top().second;
            cursors.pop();
            sharing.emplace_back(note, double(counts[note][positions[note]].second));
            if (++positions[note] < counts[note].size())
                cursors.emplace(counts[note][positions[note]].first, note);
        }
        // Ascending notes, so each pair adds to the upper triangle that similarity() reads.
        std::sort(sharing.begin(), sharing.end());
        const double factor = inverseFrequency(count, int(sharing.size()));
        for (auto &[note, weight] : sharing) {
            weight *= factor;
            squaredNorms[note] += weight * weight;
        }
        for (size_t first = 0; first < sharing.size(); ++first) {
            double *row = dots.data() + sharing[first].first * count;
            const double weight = sharing[first].second;
            for (size_t second = first + 1; second < sharing.size(); ++second)
                row[sharing[second].first] += weight * sharing[second].second;
        }
    }
    const auto similarity = [&](qsizetype a, qsizetype b) {
        const double normProduct = std::sqrt(squaredNorms[a]) * std::sqrt(squaredNorms[b]);
        const double dot = dots[std::min(a, b) * count + std::max(a, b)];
        return normProduct > 0 ? dot / normProduct : 0.0;
    };

    QList<Edge> result;
    QSet<QString> emitted;
    for (qsizetype note = 0; note < count; ++note) {
        QList<Edge> candidates;
        for (qsizetype other = 0; other < count; ++other) {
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
