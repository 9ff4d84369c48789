#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_rules.h"

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/editor_launch.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace selvo::ui::landing_editor {

namespace {

constexpr const char* kLandingPageId = "landing_page";

std::string trimmedText(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

}  // namespace

EditorRouteData editorRouteData(const std::any& extra)
{
    if (const auto* launch = std::any_cast<ProductLandingPageEditorLaunch>(&extra))
        return {launch->page, launch->prefill};
    if (const auto* page = std::any_cast<ProductLandingPage>(&extra))
        return {*page, false};
    return {};
}

Json chooseSchemaMap(const ProductLandingPage& page, const Json& serviceSchema)
{
    if (page.schema && page.schema->json().isObject() && page.schema->size() > 0)
        return page.schema->json();
    return serviceSchema;
}

std::string chooseEditorPageId(const template_doc::TemplateSchema& schema, const template_doc::TemplateData& data)
{
    std::string chosen = kLandingPageId;
    if (!schema.pages.contains(kLandingPageId) && !schema.pages.empty())
        chosen = schema.pages.entries().front().first;
    for (const auto& [id, page] : data.pages)
        if (schema.pages.contains(id))
            return id;
    return chosen;
}

std::string chooseEditorBreakpoint(const template_doc::TemplateSchema& schema, const std::string& pageId)
{
    const template_doc::TemplatePageSchema* page = schema.pages.find(pageId);
    return page && !page->layout.empty() ? page->layout.entries().front().first : std::string("sm");
}

std::vector<Json> productLandingDocumentComposerAttachmentMaps(const ProductLandingPage& page,
                                                               const QString& productFallbackLabel,
                                                               const std::optional<Store>& store)
{
    std::vector<Json> suggestions;
    if (store) {
        Json entry = Json::object({{"type", "store"}, {"value", store->id}});
        const std::string name = trimmedText(store->name);
        if (!name.empty())
            entry = entry.with("label", name);
        suggestions.push_back(std::move(entry));
    }
    const std::string productName = page.product ? trimmedText(page.product->name) : std::string();
    suggestions.push_back(Json::object({{"type", "product"},
                                        {"value", page.productId},
                                        {"label", productName.empty() ? productFallbackLabel.toStdString() : productName}}));
    return suggestions;
}

ProductLandingPageUpdate landingPageDocumentUpdate(const template_doc::TemplateData& opened,
                                                   const template_doc::TemplateData& mine, const ProductLandingPage& fresh)
{
    std::optional<template_doc::TemplateData> theirs;
    try {
        theirs = template_doc::TemplateData::fromJson(fresh.defaults.json());
    } catch (const std::exception&) {
        // no document of its own to keep
    }
    const template_doc::TemplateData sent = theirs ? template_doc::editedDocumentOver(opened, mine, *theirs) : mine;
    return ProductLandingPageUpdate{.defaults = JsonMap(sent.toJson())};
}

}  // namespace selvo::ui::landing_editor
