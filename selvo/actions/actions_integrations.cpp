#include "selvo/actions/actions.h"

#include "selvo/actions/answer_fields.h"
#include "selvo/core/http_client.h"
#include "selvo/core/parsed_json.h"
#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo/integrations/tiktok_pixel_integration.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace selvo {

Q_DECLARE_LOGGING_CATEGORY(lcActions)

using actions_detail::AnswerFields;

namespace {

OrderedJson textList(const std::vector<QString>& texts)
{
    OrderedJson list = OrderedJson::array();
    for (const QString& text : texts)
        list.push_back(text.toStdString());
    return list;
}

OrderedJson eventBody(std::string_view event, const QString& storeId)
{
    OrderedJson body = OrderedJson::object();
    body["event"] = std::string(event);
    body["storeId"] = storeId.toStdString();
    return body;
}

Json objectAnswer(const HttpResponse& response)
{
    return withParsedJson(response.body, [](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError("expected a JSON object in the answer");
        return Json::fromElement(root);
    });
}

// Shop catalogues handed over by the importer actions are read up to this size.
constexpr qsizetype kMaxImporterAnswerBytes = qsizetype{50} << 20;

void refuseOversizedImport(const HttpResponse& response)
{
    if (response.body.size() > kMaxImporterAnswerBytes)
        throw JsonReadError("the answer is larger than 50 MB");
}

std::vector<Json> objectListAnswer(const HttpResponse& response)
{
    return withParsedJson(response.body, [](simdjson::dom::element root) {
        simdjson::dom::array items;
        if (root.get_array().get(items))
            throw JsonReadError("expected a list in the answer");
        std::vector<Json> out;
        out.reserve(items.size());
        for (simdjson::dom::element item : items) {
            if (!item.is_object())
                throw JsonReadError("expected a list of objects in the answer");
            out.push_back(Json::fromElement(item));
        }
        return out;
    });
}

// A null (or empty) body reads as an empty object.
template <class Read>
auto courierAnswer(const HttpResponse& response, Read&& read)
{
    QByteArray body = response.body.trimmed();
    if (body.isEmpty() || body == "null")
        body = "{}";
    return actions_detail::readAnswer(body, read);
}

// Awaits the call; a failure is logged and rethrown.
template <class T>
QCoro::Task<T> logFailure(QCoro::Task<T> call, const char* logLine)  // outlives the call: a literal
{
    try {
        co_return co_await std::move(call);
    } catch (const std::exception& error) {
        qCWarning(lcActions).noquote().nospace() << logLine << error.what();
        throw;
    }
}

QCoro::Task<Json> postForObject(HttpClient& client, QString path, OrderedJson body,
                                std::optional<std::chrono::milliseconds> timeout = std::nullopt)
{
    HttpRequest request{.method = "POST", .path = std::move(path), .json = Json(std::move(body)), .timeout = timeout};
    const HttpResponse response = co_await client.send(std::move(request));
    co_return objectAnswer(response);
}

// Actions a merchant waits for in a dialog end after this long ("Request timed out").
constexpr std::chrono::milliseconds kDialogActionTimeout{30000};

// Posts and returns the answer object; a failure is logged and rethrown.
QCoro::Task<Json> postLogged(HttpClient& client, QString path, OrderedJson body, const char* logLine,
                             std::optional<std::chrono::milliseconds> timeout = std::nullopt)
{
    return logFailure(postForObject(client, std::move(path), std::move(body), timeout), logLine);
}

QCoro::Task<std::vector<Json>> getObjectList(HttpClient& client, QString path, QString key, QString value,
                                             bool importer = false,
                                             std::optional<std::chrono::milliseconds> timeout = std::nullopt)
{
    QueryPairs query;
    query.emplace_back(std::move(key), std::move(value));
    HttpRequest request{.method = "GET", .path = std::move(path), .query = std::move(query), .timeout = timeout};
    const HttpResponse response = co_await client.send(std::move(request));
    if (importer)
        refuseOversizedImport(response);
    co_return objectListAnswer(response);
}

}  // namespace

QCoro::Task<Json> Actions::sendEventToMetaPixel(SendEventToMetaPixelActionEvents event, QString orderId,
                                                QString storeId)
{
    OrderedJson body = eventBody(platformEventName(event), storeId);
    body["orderId"] = orderId.toStdString();
    return postLogged(m_client, QStringLiteral("/actions/sendEventToMetaPixel"), std::move(body),
                      "Error sending Meta Pixel event: ");
}

QCoro::Task<Json> Actions::sendEventsToMetaPixel(SendEventToMetaPixelActionEvents event,
                                                 std::vector<QString> orderIds, QString storeId)
{
    OrderedJson body = eventBody(platformEventName(event), storeId);
    body["orderIds"] = textList(orderIds);
    return postLogged(m_client, QStringLiteral("/actions/sendEventsToMetaPixel"), std::move(body),
                      "Error sending bulk Meta Pixel events: ");
}

QCoro::Task<Json> Actions::sendEventToTiktokPixel(SendEventToTiktokPixelActionEvents event, QString orderId,
                                                  QString storeId)
{
    OrderedJson body = eventBody(platformEventName(event), storeId);
    body["orderId"] = orderId.toStdString();
    return postLogged(m_client, QStringLiteral("/actions/sendEventToTiktokPixel"), std::move(body),
                      "Error sending TikTok Pixel event: ");
}

QCoro::Task<Json> Actions::sendEventsToTiktokPixel(SendEventToTiktokPixelActionEvents event,
                                                   std::vector<QString> orderIds, QString storeId)
{
    OrderedJson body = eventBody(platformEventName(event), storeId);
    body["orderIds"] = textList(orderIds);
    return postLogged(m_client, QStringLiteral("/actions/sendEventsToTiktokPixel"), std::move(body),
                      "Error sending bulk TikTok Pixel events: ");
}

QCoro::Task<Json> Actions::sendMetaPixelTestEvent(MetaPixel pixel, QString code)
{
    OrderedJson body = OrderedJson::object();
    body["id"] = pixel.id;
    body["key"] = pixel.key ? OrderedJson(*pixel.key) : OrderedJson(nullptr);
    body["code"] = code.toStdString();
    return postLogged(m_client, QStringLiteral("/actions/sendMetaPixelTestEvent"), std::move(body),
                      "Error sending Meta Pixel test event: ", kDialogActionTimeout);
}

QCoro::Task<Json> Actions::sendTiktokPixelTestEvent(TiktokPixel pixel, QString testCode)
{
    OrderedJson body = OrderedJson::object();
    body["id"] = pixel.id;
    body["accessToken"] = pixel.accessToken ? OrderedJson(*pixel.accessToken) : OrderedJson(nullptr);
    body["testCode"] = testCode.toStdString();
    return postLogged(m_client, QStringLiteral("/actions/sendTiktokPixelTestEvent"), std::move(body),
                      "Error sending TikTok Pixel test event: ", kDialogActionTimeout);
}

QCoro::Task<std::vector<Json>> Actions::fetchGoogleSheetsFilesByStoreId(QString storeId)
{
    return getObjectList(m_client, QStringLiteral("/actions/fetchGoogleSheetsFilesByStoreId"),
                         QStringLiteral("storeId"), std::move(storeId), false, kDialogActionTimeout);
}

QCoro::Task<std::vector<SheetTab>> Actions::fetchGoogleSheetsTabsByFileId(QString storeId, QString fileId)
{
    QueryPairs query;
    query.emplace_back(QStringLiteral("storeId"), std::move(storeId));
    query.emplace_back(QStringLiteral("fileId"), std::move(fileId));
    HttpRequest request{.method = "GET",
                        .path = QStringLiteral("/actions/fetchGoogleSheetsTabsByFileId"),
                        .query = std::move(query),
                        .timeout = kDialogActionTimeout};
    const HttpResponse response = co_await m_client.send(std::move(request));
    co_return withParsedJson(response.body, [](simdjson::dom::element root) {
        simdjson::dom::array items;
        if (root.get_array().get(items))
            throw JsonReadError("expected a list of tabs in the answer");
        std::vector<SheetTab> tabs;
        for (simdjson::dom::element item : items) {
            const AnswerFields f(item);
            std::optional<std::string> title = f.text("title");
            if (!title)
                throw JsonReadError("title: expected a text");
            tabs.push_back(SheetTab{f.integer("id"), f.integer("index"), std::move(*title)});
        }
        return tabs;
    });
}

QCoro::Task<QString> Actions::getGoogleSheetsAuthUrl(QString storeId)
{
    QueryPairs query;
    query.emplace_back(QStringLiteral("storeId"), std::move(storeId));
    QString path = QStringLiteral("/oauth2/google/sheets/auth-url");
    const HttpResponse response = co_await m_client.get(std::move(path), std::move(query));
    co_return withParsedJson(response.body, [](simdjson::dom::element root) {
        const std::optional<std::string> url = AnswerFields(root).text("authUrl");
        if (!url)
            throw JsonReadError("authUrl: expected a text");
        return QString::fromStdString(*url);
    });
}

QCoro::Task<Json> Actions::syncHeaders(std::vector<Json> columns, QString sheetId, QString sheetName,
                                       QString storeId)
{
    OrderedJson body = OrderedJson::object();
    body["sheetId"] = sheetId.toStdString();
    body["sheetName"] = sheetName.toStdString();
    OrderedJson list = OrderedJson::array();
    for (const Json& column : columns)
        list.push_back(column.value());
    body["columns"] = std::move(list);
    return postLogged(m_client,
                      QStringLiteral("/stores/") + pathSegment(storeId)
                          + QStringLiteral("/integrations/google-sheets/sync-headers"),
                      std::move(body), "Error syncing Google Sheets headers: ");
}

QCoro::Task<Json> Actions::generateCatalogCsv(QString platform, QString storeId)
{
    OrderedJson body = OrderedJson::object();
    body["storeId"] = storeId.toStdString();
    body["platform"] = platform.toStdString();
    return postLogged(m_client, QStringLiteral("/actions/generateCatalogCsv"), std::move(body),
                      "Error getting catalog CSV download link: ", kDialogActionTimeout);
}

QCoro::Task<> Actions::syncEcotrackOrders(QString by, std::vector<std::pair<QString, QString>> data, QString storeId)
{
    OrderedJson body = OrderedJson::object();
    body["storeId"] = storeId.toStdString();
    OrderedJson statuses = OrderedJson::object();
    for (const auto& [key, status] : data)
        statuses[key.toStdString()] = status.toStdString();
    body["data"] = std::move(statuses);
    body["by"] = by.toStdString();
    QString path = QStringLiteral("/actions/syncEcotrackOrders");
    co_await logFailure(m_client.post(std::move(path), Json(std::move(body))), "Error syncing Ecotrack orders: ");
}

QCoro::Task<EcotrackLoginTokenResult> Actions::createTokenForEcotrackByEmailAndPassword(QString baseUrl,
                                                                                       QString email,
                                                                                       QString password)
{
    OrderedJson body = OrderedJson::object();
    body["baseUrl"] = baseUrl.toStdString();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    QString path = QStringLiteral("/actions/createTokenForEcotrackByEmailAndPassword");
    const HttpResponse response = co_await m_client.post(std::move(path), Json(std::move(body)));
    co_return courierAnswer(response, [](const AnswerFields& f) {
        return EcotrackLoginTokenResult{.success = f.flag("success"),
                                        .message = f.textOr("message", ""),
                                        .apiToken = f.text("apiToken"),
                                        .profile = f.object("profile")};
    });
}

QCoro::Task<MdmExpressProvisionResult> Actions::createMdmExpressApiKeyFromUserLogin(QString password,
                                                                                    QString username)
{
    OrderedJson body = OrderedJson::object();
    body["username"] = username.toStdString();
    body["password"] = password.toStdString();
    QString path = QStringLiteral("/actions/createMdmExpressApiKeyFromUserLogin");
    const HttpResponse response = co_await m_client.post(std::move(path), Json(std::move(body)));
    co_return courierAnswer(response, [](const AnswerFields& f) {
        return MdmExpressProvisionResult{.success = f.flag("success"),
                                         .message = f.textOr("message", ""),
                                         .apiKey = f.text("apiKey"),
                                         .mdmStoreId = f.text("mdmStoreId"),
                                         .mdmSellerId = f.text("mdmSellerId")};
    });
}

QCoro::Task<Json> Actions::fetchLightfunnelsProductByUrl(QString url)
{
    QueryPairs query;
    query.emplace_back(QStringLiteral("url"), std::move(url));
    QString path = QStringLiteral("/actions/fetchLightfunnelsProductByUrl");
    const HttpResponse response = co_await m_client.get(std::move(path), std::move(query));
    refuseOversizedImport(response);
    co_return objectAnswer(response);
}

QCoro::Task<std::vector<Json>> Actions::fetchYoucanProductsByHost(QString host)
{
    return getObjectList(m_client, QStringLiteral("/actions/fetchYoucanProductsByHost"), QStringLiteral("host"),
                       std::move(host), true);
}

QCoro::Task<std::vector<Json>> Actions::fetchWoocommerceProductsByHost(QString host)
{
    return getObjectList(m_client, QStringLiteral("/actions/fetchWoocommerceProductsByHost"), QStringLiteral("host"),
                       std::move(host), true);
}

QCoro::Task<std::vector<Json>> Actions::fetchFoorwebProductsBySubdomain(QString subdomain)
{
    return getObjectList(m_client, QStringLiteral("/actions/fetchFoorwebProductsBySubdomain"),
                       QStringLiteral("subdomain"), std::move(subdomain), true);
}

QCoro::Task<std::vector<Json>> Actions::fetchStoreinoProductsByUrl(QString url)
{
    return getObjectList(m_client, QStringLiteral("/actions/fetchStoreinoProductsByUrl"), QStringLiteral("url"),
                       std::move(url), true);
}

}  // namespace selvo
