#pragma once

#include "Storage/TagRepository.h"

#include <memory>

namespace mossleaf {

class DatabaseManager;
class StatementRow;

// Tags in the tables "tag" and "note_tag" on the shared connection.
class SQLiteTagRepository : public TagRepository
{
public:
    explicit SQLiteTagRepository(std::shared_ptr<DatabaseManager> db);

    // Columns id, name, color_hex; a NULL or malformed id fails with AppError
    // documentCorrupted.
    static Tag tag(const StatementRow &row);

    QList<Tag> fetchAll() override;
    void insert(const Tag &tag) override;
    void rename(const QUuid &id, const QString &name) override;
    void setColor(const QUuid &id, const std::optional<QString> &colorHex) override;
    void remove(const QUuid &id) override;
    bool removeIfUnused(const QUuid &id) override;
    qint64 noteCount(const QUuid &tagID) override;
    QList<Tag> tags(const QUuid &noteID) override;
    void replaceTags(const QUuid &noteID, const QList<QUuid> &tagIDs) override;
    void link(const QUuid &noteID, const QUuid &tagID) override;
    void unlink(const QUuid &noteID, const QUuid &tagID) override;

private:
    std::shared_ptr<DatabaseManager> m_db;
};

} // namespace mossleaf
