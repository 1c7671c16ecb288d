#pragma once

#include <QList>
#include <QString>
#include <QUuid>

namespace mossleaf {

// Line-by-line comparison of two plain texts for the version history.
class TextDiff
{
public:
    struct Line
    {
        enum class Kind { Unchanged, Added, Removed };

        Line(QString text, Kind kind) : id(QUuid::createUuid()), text(std::move(text)), kind(kind)
        {
        }

        QUuid id;
        QString text;
        Kind kind;
    };

    // Every line of both texts once, split at "\n" only: a shortest edit script, with each run of
    // removed lines before the added lines it meets.
    static QList<Line> lines(const QString &oldText, const QString &newText);

    TextDiff() = delete;
};

} // namespace mossleaf
