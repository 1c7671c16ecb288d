#include "Features/Sync/OAuthTokenSet.h"

#include "Features/Sync/GraphJSONCoding.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

QByteArray OAuthTokenSet::encoded() const
{
    QJsonObject object{{QStringLiteral("accessToken"), accessToken},
                       {QStringLiteral("expiresAt"), expiresAt.toIso8601()}};
    if (refreshToken)
        object.insert(QStringLiteral("refreshToken"), *refreshToken);
    return GraphJSONCoding::encode(object);
}

OAuthTokenSet OAuthTokenSet::decode(const QByteArray &bytes)
{
    const QJsonObject object = GraphJSONCoding::object(bytes);
    const JsonRecordReader reader(object);
    return OAuthTokenSet{reader.string(QStringLiteral("accessToken")),
                         reader.optionalString(QStringLiteral("refreshToken")),
                         GraphJSONCoding::date(object, QStringLiteral("expiresAt"))};
}

} // namespace mossleaf
