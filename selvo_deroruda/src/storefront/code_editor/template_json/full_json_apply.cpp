#include "selvo_deroruda/src/storefront/code_editor/template_json/full_json_apply.h"

#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/storefront/template_doc/ai_placeholder.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace selvo::template_json {

namespace {

Q_LOGGING_CATEGORY(lcFullJson, "selvo.templateEditor.json")

using template_doc::ComponentList;
using template_doc::TemplateComponent;
using template_doc::TemplateData;

// A placeholder whose run stays with the old controller becomes a draft.
TemplateComponent settled(const TemplateComponent& node);

ComponentList settledList(const ComponentList& list)
{
    std::vector<TemplateComponent> out;
    out.reserve(list.size());
    for (const TemplateComponent& node : list)
        out.push_back(settled(node));
    return ComponentList(std::move(out));
}

TemplateComponent settled(const TemplateComponent& node)
{
    TemplateComponent copy = node;
    if (template_doc::isPendingAiPlaceholder(node)) {
        OrderedJson props = node.props.json().value();
        props[std::string(template_doc::ai_prop::status)] = "draft";
        props.erase(std::string(template_doc::ai_prop::startedAt));
        copy.props = JsonMap(Json(std::move(props)));
        return copy;  // a placeholder's own subtree is not walked
    }
    copy.children = settledList(node.children);
    if (node.slotChildren) {
        std::vector<template_doc::Slots::Entry> slotLists;
        for (const auto& [name, list] : *node.slotChildren)
            slotLists.emplace_back(name, settledList(list));
        copy.slotChildren = template_doc::Slots(std::move(slotLists));
    }
    return copy;
}

TemplateData withDraftPlaceholders(const TemplateData& data)
{
    if (!template_doc::templateDataHasPendingAiPlaceholder(data))
        return data;
    std::vector<OrderedMap<template_doc::TemplatePage>::Entry> pages;
    for (const auto& [pageId, page] : data.pages) {
        std::vector<OrderedMap<template_doc::TemplateSectionData>::Entry> sections;
        for (const auto& [sectionId, section] : page.sections)
            sections.emplace_back(sectionId, template_doc::TemplateSectionData{.components = settledList(section.components)});
        template_doc::TemplatePage copy = page;
        copy.sections = OrderedMap<template_doc::TemplateSectionData>(std::move(sections));
        pages.emplace_back(pageId, std::move(copy));
    }
    TemplateData out = data;
    out.pages = OrderedMap<template_doc::TemplatePage>(std::move(pages));
    return out;
}

FullJsonApplyResult failed(FullJsonApplyFailure failure, QString error = {})
{
    return {.failure = failure, .error = std::move(error)};
}

}  // namespace

QString schemaEditorText(const template_doc::TemplateEditorController& controller)
{
    const Json& raw = controller.rawSchema();
    return QString::fromStdString((raw.isNull() ? OrderedJson::object() : raw.value())
                                      .dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

QString documentEditorText(const template_doc::TemplateEditorController& controller)
{
    return QString::fromStdString(controller.data().toJson().value().dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

QString FullJsonApplyResult::message(const i18n::TranslationsTemplateEditorAr& t) const
{
    if (!failure)
        return controller && controller->schemaReadonly() ? t.templateDataUpdatedSchemaUnchanged()
                                                          : t.templateSchemaAndDataUpdated();
    switch (*failure) {
    case FullJsonApplyFailure::schemaNotObject: return t.schemaMustBeJsonObjectAt();
    case FullJsonApplyFailure::dataNotObject: return t.dataMustBeJsonObjectAt();
    case FullJsonApplyFailure::invalidJson:
    case FullJsonApplyFailure::unreadable: break;
    }
    return t.couldNotApply(error);
}

std::string keptBreakpoint(const template_doc::TemplateSchema& schema, const std::string& pageId,
                           const std::string& breakpoint)
{
    const template_doc::TemplatePageSchema* page = schema.pages.find(pageId);
    if (!page || page->layout.empty() || page->layout.contains(breakpoint))
        return breakpoint;
    return page->layout.entries().front().first;
}

FullJsonApplyResult applyFullTemplateJson(const template_doc::TemplateEditorController& current,
                                          const QString& schemaText, const QString& documentText)
{
    const bool readonly = current.schemaReadonly();
    Json schemaJson;
    Json documentJson;
    try {
        schemaJson = Json::parse(schemaText.toStdString());
        documentJson = Json::parse(documentText.toStdString());
    } catch (const std::exception& e) {
        return failed(FullJsonApplyFailure::invalidJson, QString::fromUtf8(e.what()));
    }
    if (!readonly && !schemaJson.isObject())
        return failed(FullJsonApplyFailure::schemaNotObject);
    if (!documentJson.isObject())
        return failed(FullJsonApplyFailure::dataNotObject);
    try {
        const TemplateData document = withDraftPlaceholders(TemplateData::fromJson(documentJson));
        if (document.pages.empty())
            throw std::runtime_error("the document has no page");
        const std::string pageId =
            document.pages.contains(current.currentPageId()) ? current.currentPageId() : document.pages.entries().front().first;
        Json rawSchema = readonly ? current.rawSchema() : schemaJson;
        template_doc::TemplateSchema schema = readonly ? current.schema() : template_doc::TemplateSchema::fromMap(schemaJson);
        std::string breakpoint = keptBreakpoint(schema, pageId, current.breakpoint());
        template_doc::TemplateEditorOptions options = current.options();
        options.schemaReadonly = readonly;
        return {.controller = std::make_unique<template_doc::TemplateEditorController>(
                    std::move(breakpoint), pageId, document, current.baseline(), std::move(rawSchema), std::move(schema),
                    std::move(options))};
    } catch (const std::exception& e) {
        qCWarning(lcFullJson).noquote() << "Full template JSON apply failed" << e.what();
        return failed(FullJsonApplyFailure::unreadable, QString::fromUtf8(e.what()));
    }
}

}  // namespace selvo::template_json
