#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

namespace mossleaf {

// Which notes are related: character-trigram TF-IDF vectors compared by cosine similarity, each
// note keeping its few best neighbours at or above a threshold. Pure; safe from any thread.
class NoteSimilarityEngine
{
public:
    static constexpr int maxNotes = 150;

    struct Item
    {
        QUuid id;
        QString text;
    };

    struct Edge
    {
        QUuid from;
        QUuid to;
        double weight = 0;

        // The two ids in upper-case text, sorted and joined by "-": the same in both directions.
        QString id() const;
        bool operator==(const Edge &) const = default;
    };

    // Token → weight. Tokens are kept as strings only at this boundary; edges() works on numbers.
    using Vector = QHash<QString, double>;

    NoteSimilarityEngine() = delete;

    // Lower-cased, white space removed, then the overlapping windows of three user-perceived
    // characters; a text of one or two characters is one token.
    static QStringList tokens(const QString &text);
    static QHash<QUuid, Vector> tfidfVectors(const QHash<QUuid, QHash<QString, int>> &termCounts);
    static double cosineSimilarity(const Vector &a, const Vector &b);
    // For each note in list order its best candidates, highest weight first; a pair already
    // emitted is skipped, not replaced. The work is spread over the global thread pool, the
    // calling thread taking part, and the result does not depend on how it was spread.
    static QList<Edge> edges(const QList<Item> &items, double minSimilarity = 0.08,
                             int maxEdgesPerNote = 4);
};

} // namespace mossleaf
