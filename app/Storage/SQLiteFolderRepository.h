#pragma once

#include "Storage/FolderRepository.h"

#include <memory>

namespace mossleaf {

class DatabaseManager;
class StatementRow;

// Folders in the table "folder", one statement per operation on the shared connection.
class SQLiteFolderRepository : public FolderRepository
{
public:
    explicit SQLiteFolderRepository(std::shared_ptr<DatabaseManager> db);

    // Only a NULL or malformed id fails (AppError documentCorrupted); every other bad value
    // takes its default.
    static Folder folder(const StatementRow &row);

    QList<Folder> fetchAll() override;
    void insert(const Folder &folder) override;
    void rename(const QUuid &id, const QString &name) override;
    void move(const QUuid &id, const std::optional<QUuid> &parentID) override;
    void remove(const QUuid &id) override;
    qint64 noteCount(const QUuid &folderID) override;

private:
    std::shared_ptr<DatabaseManager> m_db;
};

} // namespace mossleaf
