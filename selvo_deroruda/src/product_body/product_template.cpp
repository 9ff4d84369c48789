#include "selvo_deroruda/src/product_body/product_template.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace selvo::product_template {

namespace {

constexpr int kTimeoutMs = 10000;

Json pageSchemaOf(const Json& schema, const std::string& pageId)
{
    return schema["pages"][pageId];
}

Json cutSchema(const Json& schema, const std::string& pageId)
{
    const Json props = schema["propsSchema"].isObject() ? schema["propsSchema"] : Json::object();
    return schema.with("pages", Json::object({{pageId, pageSchemaOf(schema, pageId)}})).with("propsSchema", props);
}

Json defaultPageOf(const Json& defaults, const std::string& pageId)
{
    const Json page = defaults["pages"][pageId];
    return page.isObject() && page.size() > 0 ? page : emptyPage();
}

Json defaultPropsOf(const Json& defaults)
{
    const Json props = defaults["props"];
    return props.isObject() ? props : Json::object();
}

std::string requirePage(const TemplateFetchResult& fetched, const std::optional<std::string>& held)
{
    std::optional<std::string> id = held ? held : pickProductPageId(schemaPageIds(fetched.schema));
    if (!id)
        throw std::runtime_error("Template schema has no pages");
    if (!pageSchemaOf(fetched.schema, *id).isObject())
        throw std::runtime_error("Product page not found in template schema");
    return *id;
}

}  // namespace

Json emptyPage()
{
    return Json::object({{"props", Json::object()}, {"sections", Json::object()}, {"layout", Json::object()}});
}

std::vector<std::string> schemaPageIds(const Json& schema)
{
    std::vector<std::string> ids;
    const Json pages = schema["pages"];
    if (!pages.isObject())
        return ids;
    for (auto it = pages->begin(); it != pages->end(); ++it)
        ids.push_back(it.key());
    return ids;
}

std::optional<std::string> pickProductPageId(const std::vector<std::string>& pageIds)
{
    for (const std::string& id : pageIds) {
        std::string lower = id;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find("product") != std::string::npos)
            return id;
    }
    if (pageIds.empty())
        return std::nullopt;
    return pageIds.front();
}

Json filterPageOnly(const Json& source, const std::string& pageId, const Json& fallbackPage, const Json& baseProps)
{
    Json page = fallbackPage;
    Json props = baseProps.isObject() ? baseProps : Json::object();
    if (!source.isNull()) {
        if (!source.isObject())
            throw std::runtime_error("Template document is not an object");
        const Json pages = source["pages"];
        if (!pages.isNull()) {
            if (!pages.isObject())
                throw std::runtime_error("Template pages are not an object");
            const Json own = pages[pageId];
            if (!own.isNull() && !own.isObject())
                throw std::runtime_error("Template page is not an object");
            if (own.isObject())
                page = own;
        }
        const Json sourceProps = source["props"];
        if (!sourceProps.isNull()) {
            if (!sourceProps.isObject())
                throw std::runtime_error("Template props are not an object");
            for (auto it = sourceProps->begin(); it != sourceProps->end(); ++it)
                props = props.with(it.key(), Json(*it));
        }
    }
    return Json::object({{"pages", Json::object({{pageId, page}})}, {"props", props}});
}

std::string PreparedTemplate::breakpoint() const
{
    const Json layout = schemaJson["pages"][pageId]["layout"];
    if (layout.isObject() && layout.size() > 0)
        return layout->begin().key();
    return "sm";
}

PreparedTemplate prepareReset(const TemplateFetchResult& fetched, const std::optional<std::string>& heldPageId)
{
    const std::string pageId = requirePage(fetched, heldPageId);
    return {pageId,
            filterPageOnly(fetched.defaults, pageId, defaultPageOf(fetched.defaults, pageId), defaultPropsOf(fetched.defaults)),
            cutSchema(fetched.schema, pageId)};
}

PreparedTemplate prepareOpening(const TemplateFetchResult& fetched, const Json& savedTemplateData)
{
    const std::string pageId = requirePage(fetched, std::nullopt);
    return {pageId,
            filterPageOnly(savedTemplateData, pageId, defaultPageOf(fetched.defaults, pageId), defaultPropsOf(fetched.defaults)),
            cutSchema(fetched.schema, pageId)};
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

QCoro::Task<Json> TemplateService::getJson(QString path)
{
    QUrl url(m_host);
    url.setPath(url.path() + path);
    QNetworkRequest request(url);
    // From the request on, 10 s without progress end it (connecting included).
    request.setTransferTimeout(kTimeoutMs);
    request.setRawHeader("Accept", "application/json");  // and no credentials
    QNetworkReply* reply = m_network->get(request);
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    const QString error = reply->errorString();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();
    if (failed || status < 200 || status > 299)
        throw std::runtime_error("HTTP " + std::to_string(status) + " " + error.toStdString());
    co_return Json::parse(bytes.toStdString());
}

QCoro::Task<TemplateFetchResult> TemplateService::fetchTemplateData()
{
    try {
        TemplateFetchResult result;
        const QString schemaPath = QStringLiteral("/api/template/schema");
        result.schema = co_await getJson(schemaPath);
        const QString defaultsPath = QStringLiteral("/api/template/defaults");
        result.defaults = co_await getJson(defaultsPath);
        co_return result;
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Failed to fetch template data: ") + e.what());
    }
}

}  // namespace selvo::product_template
