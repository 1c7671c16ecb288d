#pragma once

#include <QStringList>

namespace mossleaf {

// One numbered step of the schema: its statements run in order inside one transaction together
// with the row that records the version.
struct SchemaMigration
{
    int version = 0;
    QStringList statements;

    bool operator==(const SchemaMigration &) const = default;
};

} // namespace mossleaf
