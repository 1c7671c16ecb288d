/*
 * Compares two texts line by line. Lines are interned to integer ids so that equal lines compare
 * as ints, EditScript marks which old lines are removed and which new lines are added, and lines()
 * then walks both lists in step to emit removed, added and unchanged lines in order. EditScript
 * does all its work in its constructor; removed() and added() are only read afterwards. Every Line
 * gets a fresh random id, so two diffs of the same texts share no ids.
 */
#include "Features/Editor/Pane/TextDiff.h"

#include <QHash>

#include <optional>
#include <utility>
#include <vector>

namespace mossleaf {
namespace {

// Myers' shortest edit script in linear space (the middle-snake bisection) over interned lines.
class EditScript
{
public:
    // Keeps references to the id vectors, which must outlive the script; both flag vectors start
    // all false, and only compare sets flags.
    EditScript(const std::vector<int> &oldIds, const std::vector<int> &newIds)
        : m_old(oldIds), m_new(newIds), m_removed(oldIds.size(), false),
          m_added(newIds.size(), false)
    {
        compare(0, qsizetype(m_old.size()), 0, qsizetype(m_new.size()));
    }

    const std::vector<bool> &removed() const { return m_removed; }
    const std::vector<bool> &added() const { return m_added; }

private:
    // Iterates over the larger half and recurses into the smaller, so the stack stays logarithmic.
    void compare(qsizetype oldBegin, qsizetype oldEnd, qsizetype newBegin, qsizetype newEnd)
    {
        for (;;) {
            // A common prefix and suffix are unchanged lines, so they are stripped with their
            // flags left false.
            while (oldBegin < oldEnd && newBegin < newEnd && m_old[oldBegin] == m_new[newBegin]) {
                ++oldBegin;
                ++newBegin;
            }
            while (oldBegin < oldEnd && newBegin < newEnd &&
                   m_old[oldEnd - 1] == m_new[newEnd - 1]) {
                --oldEnd;
                --newEnd;
            }
            const std::optional<std::pair<qsizetype, qsizetype>> split =
                (oldBegin == oldEnd || newBegin == newEnd)
                    ? std::nullopt
                    : middleSnake(oldBegin, oldEnd, newBegin, newEnd);
            // An empty side or no split leaves no kept line in the range, so every remaining line
            // on both sides is marked.
            if (!split) {
                std::fill(m_removed.begin() + oldBegin, m_removed.begin() + oldEnd, true);
                std::fill(m_added.begin() + newBegin, m_added.begin() + newEnd, true);
                return;
            }
            const auto [oldSplit, newSplit] = *split;
            // The sizes count lines on both sides of each half; for example, a split at (3, 2)
            // from a begin of (0, 0) gives a first size of 5.
            const qsizetype firstSize = (oldSplit - oldBegin) + (newSplit - newBegin);
            const qsizetype secondSize = (oldEnd - oldSplit) + (newEnd - newSplit);
            if (firstSize < secondSize) {
                compare(oldBegin, oldSplit, newBegin, newSplit);
                oldBegin = oldSplit;
                newBegin = newSplit;
            } else {
                compare(oldSplit, oldEnd, newSplit, newEnd);
                oldEnd = oldSplit;
                newEnd = newSplit;
            }
        }
    }

    // A point of an optimal path roughly halfway along it, found from both ends at once; nothing
    // when the ranges share no line. The ranges are non-empty and differ at both ends.
    std::optional<std::pair<qsizetype, qsizetype>>
    middleSnake(qsizetype oldBegin, qsizetype oldEnd, qsizetype newBegin, qsizetype newEnd) const
    {
        const qsizetype n = oldEnd - oldBegin;
        const qsizetype m = newEnd - newBegin;
        // maxD is half the longest possible edit, rounded up: n=3 and m=4 give 4. offset keeps
        // at-1 and at+1 inside the vectors for every diagonal k the loops reach.
        const qsizetype maxD = (n + m + 1) / 2;
        const qsizetype offset = maxD + 1;
        std::vector<qsizetype> forward(2 * offset + 2, -1);
        std::vector<qsizetype> backward(2 * offset + 2, -1);
        // Seeding diagonal 1 with 0 makes step d=0 start at x=0 on diagonal 0.
        forward[offset + 1] = 0;
        backward[offset + 1] = 0;
        // The parity of delta decides which pass looks for an overlap: the forward pass when it is
        // odd, the backward pass when it is even.
        const qsizetype delta = n - m;
        const bool deltaIsOdd = (delta % 2) != 0;
        // These trims narrow a pass's diagonal range once a path on that side has run past the
        // grid.
        qsizetype forwardStart = 0, forwardEnd = 0, backwardStart = 0, backwardEnd = 0;
        const auto oldAt = [&](qsizetype i) { return m_old[oldBegin + i]; };
        const auto newAt = [&](qsizetype j) { return m_new[newBegin + j]; };
        for (qsizetype d = 0; d < maxD; ++d) {
            for (qsizetype k = -d + forwardStart; k <= d - forwardEnd; k += 2) {
                const qsizetype at = offset + k;
                // Takes whichever neighbour reaches further: diagonal k+1 keeps x, which is an
                // insertion, and diagonal k-1 adds one to x, which is a deletion; at k=-d and k=d
                // only one neighbour exists.
                qsizetype x = (k == -d || (k != d && forward[at - 1] < forward[at + 1]))
                                  ? forward[at + 1]
                                  : forward[at - 1] + 1;
                qsizetype y = x - k;
                // Follows the run of equal lines as far as it goes.
                while (x < n && y < m && oldAt(x) == newAt(y)) {
                    ++x;
                    ++y;
                }
                forward[at] = x;
                // A path past the right or bottom edge is dead, and narrowing that side of the
                // range stops later steps from extending it.
                if (x > n) {
                    forwardEnd += 2;
                } else if (y > m) {
                    forwardStart += 2;
                } else if (deltaIsOdd) {
                    // Backward diagonals are measured from the ends, so forward diagonal k meets
                    // backward diagonal delta-k; the paths overlap once the forward x reaches the
                    // backward x counted from the start, n minus backward[mirror].
                    const qsizetype mirror = offset + delta - k;
                    if (mirror >= 0 && mirror < qsizetype(backward.size()) &&
                        backward[mirror] != -1 && x >= n - backward[mirror])
                        return std::pair(oldBegin + x, newBegin + y);
                }
            }
            for (qsizetype k = -d + backwardStart; k <= d - backwardEnd; k += 2) {
                const qsizetype at = offset + k;
                qsizetype x = (k == -d || (k != d && backward[at - 1] < backward[at + 1]))
                                  ? backward[at + 1]
                                  : backward[at - 1] + 1;
                qsizetype y = x - k;
                // The backward pass counts x and y from the ends, so it compares old line n-x-1
                // with new line m-y-1.
                while (x < n && y < m && oldAt(n - x - 1) == newAt(m - y - 1)) {
                    ++x;
                    ++y;
                }
                backward[at] = x;
                if (x > n) {
                    backwardEnd += 2;
                } else if (y > m) {
                    backwardStart += 2;
                } else if (!deltaIsOdd) {
                    const qsizetype mirror = offset + delta - k;
                    if (mirror >= 0 && mirror < qsizetype(forward.size()) &&
                        forward[mirror] != -1) {
                        const qsizetype forwardX = forward[mirror];
                        // mirror minus offset is the forward diagonal k, so y is x minus k.
                        const qsizetype forwardY = offset + forwardX - mirror;
                        // The returned point lies on the forward path, so compare splits there.
                        if (forwardX >= n - x)
                            return std::pair(oldBegin + forwardX, newBegin + forwardY);
                    }
                }
            }
        }
        return std::nullopt;
    }

    const std::vector<int> &m_old;
    const std::vector<int> &m_new;
    std::vector<bool> m_removed;
    std::vector<bool> m_added;
};

// Gives ids in first-seen order through the shared hash, so a line found in both texts gets one
// id: old a, b and new b, c become 0, 1 and 1, 2.
std::vector<int> intern(const QStringList &lines, QHash<QString, int> &ids)
{
    std::vector<int> result;
    result.reserve(lines.size());
    for (const QString &line : lines) {
        auto found = ids.constFind(line);
        if (found == ids.constEnd())
            found = ids.insert(line, int(ids.size()));
        result.push_back(found.value());
    }
    return result;
}

} // namespace

QList<TextDiff::Line> TextDiff::lines(const QString &oldText, const QString &newText)
{
    // Splitting at \n only keeps any \r inside its line, and a text ending in \n gets a final
    // empty line; an empty text is one empty line.
    const QStringList oldLines = oldText.split(QLatin1Char('\n'));
    const QStringList newLines = newText.split(QLatin1Char('\n'));
    QHash<QString, int> ids;
    const std::vector<int> oldIds = intern(oldLines, ids);
    const std::vector<int> newIds = intern(newLines, ids);
    const EditScript script(oldIds, newIds);

    QList<Line> result;
    result.reserve(oldLines.size() + newLines.size());
    qsizetype o = 0;
    qsizetype n = 0;
    // The walk gives removed old lines first, then added new lines, and a line unmarked on both
    // sides is emitted once.
    while (o < oldLines.size() || n < newLines.size()) {
        if (o < oldLines.size() && script.removed()[o]) {
            result.append(Line(oldLines[o++], Line::Kind::Removed));
        } else if (n < newLines.size() && script.added()[n]) {
            result.append(Line(newLines[n++], Line::Kind::Added));
        } else if (o == oldLines.size() || n == newLines.size()) {
            // Stops rather than read past the list that is already used up.
            break;
        } else {
            // Equal ids mean the old and new strings are equal, so the new one is used and the old
            // index moves on with it.
            result.append(Line(newLines[n++], Line::Kind::Unchanged));
            ++o;
        }
    }
    return result;
}

} // namespace mossleaf
