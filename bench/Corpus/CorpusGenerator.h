#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QUuid>

namespace mossleaf {

struct Note;

// Fills a database file with a reproducible set of folders, tags and notes of mixed Korean and
// English text for the benchmarks. The same options always give the same rows, identifiers and
// dates included; only the tags' creation time is the moment of writing, as the tag repository
// stamps it.
class CorpusGenerator
{
public:
    struct Options
    {
        int noteCount = 20000;
        // UTF-8 bytes of each note's plain text; texts come as close to it as whole sentences
        // allow without going over.
        int textBytes = 2048;
        int folderCount = 50;
        int tagCount = 80;
        int maximumTagsPerNote = 3;
        quint32 seed = 20261212;

        // Raised whenever the generated rows change, so an older cached corpus is not reused.
        static constexpr int formatVersion = 1;

        // Names the options in a file name, so a cached corpus is reused only for equal options.
        QString key() const;
    };

    explicit CorpusGenerator(const Options &options);

    // Creates, migrates and fills the database at the path, which must not exist yet. Writes
    // through the storage repositories. Throws what they throw.
    void generate(const QString &databasePath);

    // The corpus for the options inside the cache folder, generated on the first call; later
    // calls and runs reuse the file. An interrupted generation leaves no file that is reused.
    // Throws std::runtime_error when the finished file cannot be put in place.
    static QString cachedDatabase(const QString &cacheDirectory, const Options &options);
    // A writable copy of that cached corpus at the path, so that a benchmark may change it
    // while the cache stays as it was; returns the path. Throws std::runtime_error when the copy
    // cannot be made.
    static QString workingCopy(const QString &cacheDirectory, const Options &options,
                               const QString &copyPath);

private:
    QUuid nextUuid();
    QString word();
    QString sentence();
    QString title();
    QString plainText();
    Note nextNote(const QList<QUuid> &folderIDs);

    Options m_options;
    QRandomGenerator m_random;
};

} // namespace mossleaf
