#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace mossleaf {

// The data line of one streamed answer event carrying the piece, without its line end.
inline QByteArray answerEvent(const QString &content)
{
    const QJsonObject delta{{QStringLiteral("content"), content}};
    return "data: " +
           QJsonDocument(QJsonObject{{QStringLiteral("choices"),
                                      QJsonArray{QJsonObject{{QStringLiteral("delta"), delta}}}}})
               .toJson(QJsonDocument::Compact);
}

} // namespace mossleaf
