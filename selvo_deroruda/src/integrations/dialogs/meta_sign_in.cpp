#include "selvo_deroruda/src/integrations/dialogs/meta_sign_in.h"

#include "selvo/core/model/number.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <memory>
#include <stdexcept>

namespace selvo::ui::integrations {

namespace {

QString trimmedBase(const QString& base)
{
    QString trimmed = base;
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed;
}

QString queryComponent(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value)).replace(QStringLiteral("%20"), QStringLiteral("+"));
}

QString jsonText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::number(value.toDouble(), 'g', 17);
}

}  // namespace

QUrl metaSignInStartUrl(const QString& base, const std::string& storeId)
{
    return QUrl(trimmedBase(base) + QStringLiteral("/social/facebook/marketing/redirect?storeId=") +
                    queryComponent(QString::fromStdString(storeId)) + QStringLiteral("&callbackScheme=selvo"),
                QUrl::StrictMode);
}

QUrl metaSignInResultUrl(const QString& base, const QString& nonce)
{
    return QUrl(trimmedBase(base) + QStringLiteral("/social/facebook/marketing/mobile-result?nonce=") +
                    queryComponent(nonce),
                QUrl::StrictMode);
}

MetaSignInCallback readMetaSignInCallback(const QUrl& callback)
{
    const QUrlQuery query(callback);
    return {.error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded),
            .nonce = query.queryItemValue(QStringLiteral("nonce"), QUrl::FullyDecoded)};
}

MetaSignInAnswer readMetaSignInAnswer(const QByteArray& body)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        throw std::runtime_error("the answer is not a JSON object");
    const QJsonObject object = document.object();
    MetaSignInAnswer answer;
    answer.keys = object.keys();
    if (const QJsonValue error = object.value(QStringLiteral("error")); !error.isUndefined() && !error.isNull())
        answer.error = jsonText(error);
    if (const QJsonValue grant = object.value(QStringLiteral("oauth2")); !grant.isUndefined()) {
        const QJsonObject fields = grant.toObject();
        if (!grant.isObject() || !fields.value(QStringLiteral("accessToken")).isString())
            throw std::runtime_error("oauth2 has no accessToken");
        FacebookMarketingOAuth oauth;
        oauth.accessToken = fields.value(QStringLiteral("accessToken")).toString().toStdString();
        if (const QJsonValue type = fields.value(QStringLiteral("tokenType")); type.isString())
            oauth.tokenType = type.toString().toStdString();
        if (const QJsonValue expires = fields.value(QStringLiteral("expiresIn")); expires.isDouble())
            oauth.expiresIn = truncateToInt64(expires.toDouble());
        answer.oauth2 = std::move(oauth);
    }
    if (const QJsonValue pixels = object.value(QStringLiteral("pixels")); !pixels.isUndefined()) {
        if (!pixels.isArray())
            throw std::runtime_error("pixels is not a list");
        std::vector<QJsonObject> entries;
        for (const QJsonValue& entry : pixels.toArray()) {
            if (!entry.isObject())
                throw std::runtime_error("a pixel is not an object");
            entries.push_back(entry.toObject());
        }
        answer.pixels = std::move(entries);
    }
    return answer;
}

std::vector<PixelFormEntry> chosenMetaPixels(const std::vector<QJsonObject>& fetched,
                                             const std::vector<QString>& chosenIds, const QString& unnamed)
{
    std::vector<PixelFormEntry> chosen;
    for (const QString& id : chosenIds) {
        for (const QJsonObject& entry : fetched) {
            if (entry.value(QStringLiteral("id")).toString() != id)
                continue;
            const QJsonValue name = entry.value(QStringLiteral("name"));
            const QJsonValue token = entry.value(QStringLiteral("pixelAccessToken"));
            chosen.push_back({.name = (name.isString() ? name.toString() : unnamed).toStdString(),
                              .id = id.toStdString(),
                              .key = token.isString() ? std::optional(token.toString().toStdString()) : std::nullopt});
            break;
        }
    }
    return chosen;
}

QString withoutSecret(QString text, const QString& secret)
{
    if (secret.isEmpty())
        return text;
    const QString ellipsis = QStringLiteral("…");
    text.replace(secret, ellipsis);
    text.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)), ellipsis);
    return text;
}

QCoro::Task<PlainAnswer> plainGet(QUrl address, std::chrono::milliseconds timeout)
{
    auto network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address);
    request.setTransferTimeout(int(timeout.count()));
    std::unique_ptr<QNetworkReply> reply(network->get(request));
    co_await qCoro(reply.get()).waitForFinished();
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw std::runtime_error("No answer within " + std::to_string(timeout.count() / 1000) + " s");
    if (status == 0)
        throw std::runtime_error(reply->errorString().toStdString());
    co_return PlainAnswer{.status = status, .body = reply->readAll()};
}

}  // namespace selvo::ui::integrations
