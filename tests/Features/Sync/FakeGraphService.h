/*
 * Plays the drive's web API over two local HTTP servers for the sync tests. The api server answers
 * token requests from the form body, and answers the bearer-checked application-folder routes out
 * of the shared files map. The content server hands out the bytes that a download's 302 points at,
 * taken from the same map. Tests set the public fields before a call and read api.requests
 * afterwards. challenge must hold the S256 challenge of the authorize address before a code
 * exchange can succeed, while refresh grants skip that check.
 */
#pragma once

#include "Features/Sync/MicrosoftGraphConfig.h"
#include "Features/Sync/PKCEGenerator.h"

#include "LocalHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QUrlQuery>

namespace mossleaf {

// The identity platform's token endpoint and the drive's application folder as the web-API
// provider sees them, on 127.0.0.1. Downloads answer with a 302 to a second server on another
// port, as the drive does. The authorization code is issued for the challenge of the last
// authorize address the test's browser opened; the exchange checks its S256 verifier.
class FakeGraphService
{
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    // Both handlers capture this, so the object must stay at the address it was built at while
    // either server can still take requests.
    FakeGraphService()
        : api([this](const LocalHttpServer::Request &request, LocalHttpServer::Exchange &exchange) {
              serve(request, exchange);
          }),
          content([this](const LocalHttpServer::Request &request,
                         LocalHttpServer::Exchange &exchange) { serveContent(request, exchange); })
    {
    }

    // The third value is the application-folder root as text, the same prefix serve() checks every
    // drive request against.
    MicrosoftGraphConfig::Endpoints endpoints() const
    {
        return {api.url(QStringLiteral("/common/oauth2/v2.0/authorize")),
                api.url(QStringLiteral("/common/oauth2/v2.0/token")),
                api.url(QStringLiteral("/v1.0/me/drive/special/approot")).toString()};
    }

    // The form fields of a token request, decoded.
    static QMap<QString, QString> formFields(const QByteArray &body)
    {
        // Splits on '&', then at the first '=', so a value may itself hold '='. A pair with no '='
        // gets index -1, and both its name and value become the whole pair. Only percent escapes
        // are decoded, so a '+' stays a '+'. A repeated name keeps its last value.
        QMap<QString, QString> fields;
        for (const QByteArray &pair : body.split('&')) {
            const qsizetype equals = pair.indexOf('=');
            fields.insert(QString::fromUtf8(pair.left(equals)),
                          QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
        }
        return fields;
    }

    // Returns every recorded api request whose target ends in /token, in arrival order; the count
    // shows whether the provider reached the token endpoint at all.
    QList<LocalHttpServer::Request> tokenRequests() const
    {
        QList<LocalHttpServer::Request> found;
        for (const LocalHttpServer::Request &request : api.requests) {
            if (request.target.endsWith("/token"))
                found.append(request);
        }
        return found;
    }

    // Each server records what it was sent in requests, and tests clear api.requests between
    // cases.
    LocalHttpServer api;
    LocalHttpServer content;
    // File name to bytes.
    QMap<QString, QByteArray> files;
    // Names the listing answers with in place of the files, in this order.
    QList<QString> listingOverride;
    // Written by the test's browser from the last authorize address. An authorization_code
    // exchange is refused unless its verifier hashes to this value.
    QString challenge;
    // An authorization_code exchange is accepted only with this code; any other code gets a 400
    // invalid_grant.
    QString issuedCode = QStringLiteral("code-1");
    // Body, status and extra headers of every token answer that passes the code check, refresh
    // grants included, so a test can make refreshes fail or leave out the refresh token.
    QByteArray tokenAnswer = R"({"access_token":"access-1","refresh_token":"refresh-1",)"
                             R"("expires_in":3600,"token_type":"Bearer"})";
    int tokenStatus = 200;
    Headers tokenHeaders;
    // Drive routes answer 401 unless the Authorization header is exactly Bearer followed by this
    // token.
    QString acceptedToken = QStringLiteral("access-1");

private:
    static QByteArray json(const QJsonObject &object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    // Token requests are matched first and carry no bearer check. Every other route needs the
    // accepted token. It then matches the exact children query for the listing, then an item path
    // under the root followed by ':/'; anything else gets a 400.
    void serve(const LocalHttpServer::Request &request, LocalHttpServer::Exchange &exchange)
    {
        const QByteArray root = "/v1.0/me/drive/special/approot";
        if (request.target.endsWith("/token")) {
            const QMap<QString, QString> fields = formFields(request.body);
            // The code and verifier are checked only for the authorization_code grant, so refresh
            // grants go straight to the configured answer.
            if (fields.value("grant_type") == QLatin1String("authorization_code") &&
                (fields.value("code") != issuedCode ||
                 PKCEGenerator::codeChallenge(fields.value("code_verifier")) != challenge)) {
                exchange.respond(400, R"({"error":"invalid_grant"})");
                return;
            }
            exchange.respond(tokenStatus, tokenAnswer, tokenHeaders);
            return;
        }
        if (request.headers.value("authorization") != "Bearer " + acceptedToken.toUtf8()) {
            exchange.respond(401, "{}");
            return;
        }
        if (request.method == "GET" &&
            request.target == root + "/children?$select=name,lastModifiedDateTime") {
            // QMap keys come back sorted, so without an override the listing is in name order. An
            // override may name files that do not exist.
            const QList<QString> names = listingOverride.isEmpty() ? files.keys() : listingOverride;
            QJsonArray items;
            for (const QString &name : names)
                items.append(
                    QJsonObject{{"name", name}, {"lastModifiedDateTime", "2024-05-01T12:34:56Z"}});
            exchange.respond(200, json(QJsonObject{{"value", items}}));
            return;
        }
        // Item paths take the form root:/name or root:/name:/content.
        const QByteArray prefix = root + ":/";
        if (!request.target.startsWith(prefix)) {
            exchange.respond(400, "{}");
            return;
        }
        // For root:/A.json:/content, name starts as A.json:/content, and chopping the nine
        // characters of :/content leaves A.json.
        QByteArray name = request.target.mid(prefix.size());
        const bool isContent = name.endsWith(":/content");
        if (isContent)
            name.chop(9);
        const QString file = QString::fromUtf8(name);
        // A PUT to content stores or replaces the file whether or not it existed. It is tested
        // before the existence check that gives other methods their 404.
        if (request.method == "PUT" && isContent) {
            files.insert(file, request.body);
            exchange.respond(201, "{}");
        } else if (!files.contains(file)) {
            exchange.respond(404, R"({"error":{"code":"itemNotFound"}})");
        } else if (request.method == "GET" && isContent) {
            // Downloads are not answered here: the 302 points at the content server, which serves
            // the same map without checking any token.
            exchange.respond(302, QByteArray(),
                             {{"Location", content.url("/download/" + file).toEncoded()}});
        } else if (request.method == "DELETE" && !isContent) {
            files.remove(file);
            exchange.respond(204, QByteArray());
        } else {
            exchange.respond(400, "{}");
        }
    }

    void serveContent(const LocalHttpServer::Request &request, LocalHttpServer::Exchange &exchange)
    {
        // Everything after /download/ is taken as the file name, undecoded, and looked up in the
        // map the api server writes.
        const QString file = QString::fromUtf8(request.target.mid(QByteArray("/download/").size()));
        if (!files.contains(file)) {
            exchange.respond(404, "{}");
            return;
        }
        exchange.respond(200, files.value(file));
    }
};

} // namespace mossleaf
