#pragma once

#include "Features/AI/AISettingsStore.h"
#include "Features/AI/LLMUseCase.h"
#include "LocalHttpServer.h"
#include "Services/KeychainService.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUuid>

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

// Points the stored settings at the local server and takes away a key from the environment.
inline void useLocalService(const LocalHttpServer &server)
{
    qunsetenv(LLMUseCase::environmentVariableName);
    AISettings settings;
    settings.baseURLString = server.url(QStringLiteral("/v1")).toString();
    AISettingsStore().save(settings);
}

// A keyring service of the test's own, so that no test meets another's key.
inline KeychainService throwawayKeychain()
{
    return KeychainService(QStringLiteral("com.mossleaf.app.test.") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace mossleaf
