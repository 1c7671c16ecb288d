#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace mossleaf {

// The JSON rules the web-API provider's wire records share: compact objects, dates as ISO 8601
// text in UTC with whole seconds. Decoding failures are DecodingError.
class GraphJSONCoding
{
public:
    GraphJSONCoding() = delete;

    static QByteArray encode(const QJsonObject &object);
    // The object the bytes hold; anything else is DecodingError dataCorrupted.
    static QJsonObject object(const QByteArray &bytes);
    // A required member holding ISO 8601 text.
    static Date date(const QJsonObject &object, const QString &key);
};

} // namespace mossleaf
