#pragma once

#include "Storage/SchemaMigration.h"

#include <QList>

namespace mossleaf {

class DatabaseManager;

// Brings a database to the newest schema; runs once at every start before anything else uses
// the connection.
class SchemaMigrator
{
public:
    // Every step in ascending version order.
    static const QList<SchemaMigration> &migrations();
    static int latestVersion();

    // Runs each step newer than the version stored at the start, each in its own transaction.
    // The first failure is thrown; steps committed before it stay applied.
    static void migrate(DatabaseManager &db);
};

} // namespace mossleaf
