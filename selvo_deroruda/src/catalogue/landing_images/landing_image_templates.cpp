#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"

#include "selvo/core/endpoints.h"
#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QLoggingCategory>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcLandingTemplates, "selvo.landing_images")

const QString kTemplatesResource = QStringLiteral(":/selvo/landing_images/landing_page_image_templates.json");

QString requiredText(const OrderedJson& record, const char* key, std::size_t index)
{
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
        throw JsonReadError("landing page image template " + std::to_string(index) + ": missing \"" + key + "\"");
    return QString::fromStdString(found->get<std::string>());
}

std::vector<LandingPageImageTemplate> loadBundled()
{
    QFile file(kTemplatesResource);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcLandingTemplates) << "built-in templates not found:" << kTemplatesResource;
        return {};
    }
    const QByteArray bytes = file.readAll();
    try {
        return readLandingPageImageTemplates(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                             QString::fromUtf8(kStorageBaseUrl.data(), qsizetype(kStorageBaseUrl.size())));
    } catch (const std::exception& error) {
        qCCritical(lcLandingTemplates) << "built-in templates unreadable:" << error.what();
        return {};
    }
}

}  // namespace

Json LandingPageImageTemplate::toJson() const
{
    return Json::object({{"name", name.toStdString()},
                         {"description", description.toStdString()},
                         {"requirements", requirements.toStdString()},
                         {"prompt", prompt.toStdString()},
                         {"previewImageUrl", previewImageUrl.toStdString()}});
}

std::vector<LandingPageImageTemplate> readLandingPageImageTemplates(std::string_view text, const QString& storageBase)
{
    const Json document = Json::parse(text);
    if (!document.isArray())
        throw JsonReadError("landing page image templates: expected a list");
    const OrderedJson& records = *document;
    std::vector<LandingPageImageTemplate> templates;
    templates.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const OrderedJson& record = records[i];
        if (!record.is_object())
            throw JsonReadError("landing page image template " + std::to_string(i) + ": expected an object");
        templates.push_back({.name = requiredText(record, "name", i),
                             .description = requiredText(record, "description", i),
                             .requirements = requiredText(record, "requirements", i),
                             .prompt = requiredText(record, "prompt", i),
                             .previewImageUrl = storageBase + requiredText(record, "previewImagePath", i)});
    }
    return templates;
}

const std::vector<LandingPageImageTemplate>& landingPageImageTemplates()
{
    static const std::vector<LandingPageImageTemplate> templates = loadBundled();
    return templates;
}

const LandingPageImageTemplate* landingPageImageTemplateNamed(const QString& name)
{
    for (const LandingPageImageTemplate& item : landingPageImageTemplates())
        if (item.name == name)
            return &item;
    return nullptr;
}

}  // namespace selvo::ui
