#pragma once

// The baseline of a template editor: the schema and its default document,
// from the template host or from a store template of the marketplace.

#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"

#include <QCoroTask>
#include <QString>

class QNetworkAccessManager;

namespace selvo {
struct StoreTemplate;
}

namespace selvo::template_doc {

struct TemplateFetchResult final {
    TemplateSchema schema;
    Json data = Json::object();       // the default document
    Json rawSchema = Json::object();  // the schema JSON as it was read
    bool schemaReadonly = false;      // the schema belongs to another store

    // The template's schema and data maps; throws the schema reader's error.
    [[nodiscard]] static TemplateFetchResult fromStoreTemplate(const StoreTemplate& storeTemplate, bool schemaReadonly);
};

// A client of the template host with a connection of its own: no credentials
// and none of the SDK's headers, 10 s to connect and to receive. Make one per
// fetch; nothing is cached.
class TemplateService final {
public:
    // `host`: the build's template host, which the app hands down.
    explicit TemplateService(QString host, QNetworkAccessManager* network = nullptr);
    ~TemplateService();
    TemplateService(const TemplateService&) = delete;
    TemplateService& operator=(const TemplateService&) = delete;

    // GET /api/template/schema (read before anything else is asked), then
    // /api/template/defaults; both must be objects. Any failure throws
    // std::runtime_error("Failed to fetch template data: " + cause).
    QCoro::Task<TemplateFetchResult> fetchTemplateData();

private:
    QCoro::Task<Json> getObject(QString path);

    QString m_host;
    QNetworkAccessManager* m_network;
    bool m_ownsNetwork;
};

}  // namespace selvo::template_doc
