/*
 * Builds the benchmark corpus from one seeded QRandomGenerator, which supplies every identifier
 * and every random choice in a fixed order. generate migrates a fresh database, then inserts
 * folders, tags and notes in that order, so every parent folder and tag exists before anything
 * refers to it. cachedDatabase names the file after Options::key and builds it under a temporary
 * name first. workingCopy gives benchmarks a copy of that file.
 */
#include "Corpus/CorpusGenerator.h"

#include "Document/EditorDocument.h"
#include "Services/NoteUseCase.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteFolderRepository.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SQLiteTagRepository.h"
#include "Storage/SchemaMigrator.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace mossleaf {

namespace {

const QStringList koreanWords = {
    "회의",   "기록",   "프로젝트", "일정",   "정리", "아이디어", "메모",   "작업",
    "검토",   "보고서", "계획",     "디자인", "개발", "테스트",   "배포",   "고객",
    "요청",   "변경",   "문서",     "예산",   "결정", "목표",     "주간",   "월간",
    "팀",     "연구",   "데이터",   "분석",   "결과", "개선",     "사용자", "화면",
    "저장",   "검색",   "동기화",   "노트",   "폴더", "태그",     "오늘",   "내일",
    "중요한", "새로운", "빠르게",   "함께",   "다시", "먼저",     "그리고", "하지만",
};

const QStringList englishWords = {
    "meeting", "draft",   "review",   "release", "budget",  "design",  "sprint",  "roadmap",
    "client",  "summary", "research", "notes",   "backlog", "deploy",  "testing", "feedback",
    "metrics", "query",   "index",    "search",  "sync",    "folder",  "tag",     "widget",
    "editor",  "export",  "import",   "plan",    "goal",    "weekly",  "update",  "status",
    "quickly", "again",   "before",   "after",   "with",    "without", "and",     "but",
};

// 2024-01-01T00:00:00Z; notes are spread over the two years after it.
constexpr double corpusStart = 1704067200.0;
constexpr double twoYears = 2 * 365 * 86400.0;

// Deletes the database file with its write-ahead log and shared-memory files, so a leftover
// partial build cannot be reopened.
void removeDatabaseFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

} // namespace

// With the default options this gives v1-n20000-b2048-f50-t80-m3-s20261212; every field that
// shapes the rows appears, so differing options never share a file.
QString CorpusGenerator::Options::key() const
{
    return QStringLiteral("v%1-n%2-b%3-f%4-t%5-m%6-s%7")
        .arg(formatVersion)
        .arg(noteCount)
        .arg(textBytes)
        .arg(folderCount)
        .arg(tagCount)
        .arg(maximumTagsPerNote)
        .arg(seed);
}

CorpusGenerator::CorpusGenerator(const Options &options)
    : m_options(options), m_random(options.seed)
{
}

QUuid CorpusGenerator::nextUuid()
{
    // The bytes come from the seeded generator rather than QUuid::createUuid, which keeps
    // identifiers the same across runs.
    QByteArray bytes(16, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(m_random.bounded(256));
    // Version 4, RFC 4122 variant, like the identifiers the application makes.
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes);
}

QString CorpusGenerator::word()
{
    // bounded(100) < 60 picks Korean words for about 60 percent of draws.
    const QStringList &words = m_random.bounded(100) < 60 ? koreanWords : englishWords;
    return words.at(m_random.bounded(words.size()));
}

QString CorpusGenerator::sentence()
{
    QStringList words;
    // bounded(10) yields 0 to 9, so a sentence has 5 to 14 words.
    const int count = 5 + m_random.bounded(10);
    for (int i = 0; i < count; ++i)
        words.append(word());
    return words.join(u' ') + u'.';
}

QString CorpusGenerator::title()
{
    // Some notes stay untitled, as they do in use.
    if (m_random.bounded(100) == 0)
        return QString();
    QStringList words;
    // Titles have 1 to 5 words.
    const int count = 1 + m_random.bounded(5);
    for (int i = 0; i < count; ++i)
        words.append(word());
    return words.join(u' ');
}

// Adds whole sentences until the next one, with its separator, would pass textBytes, then returns
// without it; a first sentence longer than the limit gives empty text. Each paragraph holds 2 to 5
// sentences. When the counter reaches zero, the next sentence opens with a line break and the
// counter restarts.
QString CorpusGenerator::plainText()
{
    QString text;
    qsizetype bytes = 0;
    int sentencesLeftInParagraph = 2 + m_random.bounded(4);
    for (;;) {
        const QString next = sentence();
        const bool newParagraph = sentencesLeftInParagraph == 0;
        // The separator is one ASCII character, so its QString length is also its UTF-8 byte
        // count.
        const QString separator = text.isEmpty() ? QString() : newParagraph ? "\n" : " ";
        const qsizetype nextBytes = bytes + separator.size() + next.toUtf8().size();
        if (nextBytes > m_options.textBytes)
            return text;
        text += separator + next;
        bytes = nextBytes;
        if (newParagraph)
            sentencesLeftInParagraph = 2 + m_random.bounded(4);
        --sentencesLeftInParagraph;
    }
}

Note CorpusGenerator::nextNote(const QList<QUuid> &folderIDs)
{
    Note note;
    note.id = nextUuid();
    // When folders exist, nine notes in ten get one and the rest have no folder.
    if (!folderIDs.isEmpty() && m_random.bounded(10) != 0)
        note.folderID = folderIDs.at(m_random.bounded(folderIDs.size()));
    note.title = title();
    note.plainText = plainText();
    note.documentJSON = EditorDocument::fromPlainText(note.plainText).jsonData();
    note.contentHash = NoteUseCase::contentHash(note.plainText);
    // Creation falls within two years of corpusStart, with the last edit up to 60 days later. A
    // trashed note, 3 in 100, was deleted up to a day after that edit.
    note.createdAt = Date(corpusStart + m_random.generateDouble() * twoYears);
    note.updatedAt = note.createdAt.addingSeconds(m_random.generateDouble() * 60 * 86400.0);
    // About 2 percent are pinned and 5 percent favourites.
    note.isPinned = m_random.bounded(100) < 2;
    note.isFavorite = m_random.bounded(100) < 5;
    if (m_random.bounded(100) < 3)
        note.deletedAt = note.updatedAt.addingSeconds(m_random.generateDouble() * 86400.0);
    return note;
}

void CorpusGenerator::generate(const QString &databasePath)
{
    auto db = std::make_shared<DatabaseManager>(databasePath);
    // A corpus that a crash leaves incomplete is thrown away anyway, so skip the syncs.
    db->execute(QStringLiteral("PRAGMA synchronous = OFF;"));
    // Migrating before any repository is built gives them the current schema.
    SchemaMigrator::migrate(*db);
    SQLiteFolderRepository folders(db);
    SQLiteTagRepository tags(db);
    SQLiteNoteRepository notes(db);

    QList<QUuid> folderIDs;
    for (int i = 0; i < m_options.folderCount; ++i) {
        Folder folder;
        folder.id = nextUuid();
        folder.name = (i % 2 ? QStringLiteral("Folder %1") : QStringLiteral("폴더 %1")).arg(i);
        folder.sortIndex = i;
        folder.createdAt = Date(corpusStart + i);
        folder.updatedAt = folder.createdAt;
        // About three times in ten a parent is chosen, and only among folders inserted earlier, so
        // parents always exist and no cycle can form.
        if (!folderIDs.isEmpty() && m_random.bounded(10) < 3)
            folder.parentID = folderIDs.at(m_random.bounded(folderIDs.size()));
        folders.insert(folder);
        folderIDs.append(folder.id);
    }

    QList<QUuid> tagIDs;
    for (int i = 0; i < m_options.tagCount; ++i) {
        Tag tag;
        tag.id = nextUuid();
        tag.name = (i % 2 ? QStringLiteral("topic-%1") : QStringLiteral("주제-%1")).arg(i);
        tags.insert(tag);
        tagIDs.append(tag.id);
    }

    for (int i = 0; i < m_options.noteCount; ++i) {
        const Note note = nextNote(folderIDs);
        notes.insert(note);
        QList<QUuid> noteTags;
        // With no tags nothing is drawn, so the sequence of random numbers depends on tagCount.
        // Repeated picks are dropped below, so a note carries 0 to maximumTagsPerNote tags,
        // possibly fewer than drawn.
        const int tagCount =
            tagIDs.isEmpty() ? 0 : m_random.bounded(m_options.maximumTagsPerNote + 1);
        for (int t = 0; t < tagCount; ++t) {
            const QUuid tagID = tagIDs.at(m_random.bounded(tagIDs.size()));
            if (!noteTags.contains(tagID))
                noteTags.append(tagID);
        }
        if (!noteTags.isEmpty())
            tags.replaceTags(note.id, noteTags);
    }
}

QString CorpusGenerator::cachedDatabase(const QString &cacheDirectory, const Options &options)
{
    QDir().mkpath(cacheDirectory);
    const QString path =
        QDir(cacheDirectory).filePath(QStringLiteral("corpus-") + options.key() + ".sqlite");
    // Only a fully renamed file is ever at this path, so its presence means a finished corpus.
    if (QFile::exists(path))
        return path;
    const QString partial = path + QStringLiteral(".partial");
    // Clears what an interrupted earlier generation left behind.
    removeDatabaseFiles(partial);
    CorpusGenerator(options).generate(partial);
    // The connection is closed, so the write-ahead log is folded into the file and gone.
    if (!QFile::rename(partial, path))
        throw std::runtime_error("cannot move the generated corpus to " + path.toStdString());
    return path;
}

QString CorpusGenerator::workingCopy(const QString &cacheDirectory, const Options &options,
                                     const QString &copyPath)
{
    const QString cached = cachedDatabase(cacheDirectory, options);
    // QFile::copy does not overwrite, so copyPath must not exist yet.
    if (!QFile::copy(cached, copyPath))
        throw std::runtime_error("cannot copy the corpus " + cached.toStdString());
    // Owner read and write make the copy changeable whatever permissions the cached file carries.
    QFile::setPermissions(copyPath, QFile::ReadOwner | QFile::WriteOwner);
    return copyPath;
}

} // namespace mossleaf
