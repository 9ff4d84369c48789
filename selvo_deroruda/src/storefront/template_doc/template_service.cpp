#include "selvo_deroruda/src/storefront/template_doc/template_service.h"

#include "selvo/store_templates/store_template.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <stdexcept>

namespace selvo::template_doc {

namespace {

constexpr int kTemplateHostTimeoutMs = 10000;

}  // namespace

TemplateFetchResult TemplateFetchResult::fromStoreTemplate(const StoreTemplate& storeTemplate, bool schemaReadonly)
{
    const Json schema = storeTemplate.schema.json();
    return {TemplateSchema::fromMap(schema), storeTemplate.data.json(), schema, schemaReadonly};
}

TemplateService::TemplateService(QString host, QNetworkAccessManager* network)
    : m_host(std::move(host)), m_network(network ? network : new QNetworkAccessManager), m_ownsNetwork(!network)
{
}

TemplateService::~TemplateService()
{
    if (m_ownsNetwork)
        m_network->deleteLater();
}

QCoro::Task<Json> TemplateService::getObject(QString path)
{
    QUrl url(m_host);
    url.setPath(url.path() + path);
    QNetworkRequest request(url);
    // 10 s without progress end the request, connecting included.
    request.setTransferTimeout(kTemplateHostTimeoutMs);
    request.setRawHeader("Accept", "application/json");  // and no credentials
    QNetworkReply* reply = m_network->get(request);
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed = reply->error() != QNetworkReply::NoError;
    const QString error = reply->errorString();
    const QByteArray bytes = failed ? QByteArray() : reply->readAll();  // an aborted reply is closed
    reply->deleteLater();
    if (failed || status < 200 || status > 299)
        throw std::runtime_error("HTTP " + std::to_string(status) + " " + error.toStdString());
    Json body = Json::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!body.isObject())
        throw std::runtime_error(path.toStdString() + " did not answer a JSON object");
    co_return body;
}

QCoro::Task<TemplateFetchResult> TemplateService::fetchTemplateData()
{
    try {
        TemplateFetchResult result;
        const QString schemaPath = QStringLiteral("/api/template/schema");
        result.rawSchema = co_await getObject(schemaPath);
        result.schema = TemplateSchema::fromMap(result.rawSchema);
        const QString defaultsPath = QStringLiteral("/api/template/defaults");
        result.data = co_await getObject(defaultsPath);
        co_return result;
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Failed to fetch template data: ") + e.what());
    }
}

}  // namespace selvo::template_doc
