#pragma once

#include "Foundation/Date.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// One folder of the tree; parentID is absent for a top-level folder.
struct Folder
{
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> parentID;
    QString name;
    std::optional<QString> colorHex;
    QString iconSystemName = QStringLiteral("folder");
    qint64 sortIndex = 0;
    bool isExpanded = true;
    Date createdAt = Date::now();
    Date updatedAt = Date::now();

    // Keys are the field names; absent optionals are left out. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static Folder fromJson(const QJsonObject &object);

    bool operator==(const Folder &) const = default;
};

} // namespace mossleaf
