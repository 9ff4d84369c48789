// The controller's AI placeholders: creating them, their requests, the runs
// with their late-reply guard, stop, cancel and invalidation, and the by-id
// find, replace and delete they use.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/actions/actions.h"
#include "selvo/core/http_types.h"
#include "selvo/core/answer_lost.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>

namespace selvo::template_doc {

Q_LOGGING_CATEGORY(lcTemplateAi, "selvo.templateEditor.ai")

namespace {

OrderedJson placeholderPropsDraft(const JsonMap& props) { return props.empty() ? OrderedJson::object() : props.json().value(); }

std::string textOf(const Json& value) { return value.isNull() ? std::string() : jsonValueText(value.value()); }

std::string nowUtcIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

bool blankText(const std::string& text) { return QString::fromStdString(text).trimmed().isEmpty(); }

std::optional<QString> qtext(const std::optional<std::string>& text)
{
    return text ? std::optional(QString::fromStdString(*text)) : std::nullopt;
}

std::optional<Json> jsonOf(const std::optional<JsonMap>& map)
{
    return map ? std::optional<Json>(map->json()) : std::nullopt;
}

// A layout map read entry by entry; unreadable entries are skipped, and an
// empty result or a failure counts as none.
std::optional<SlotsLayout> slotsLayoutFrom(const std::optional<Json>& layout)
{
    if (!layout || !layout->isObject() || layout->size() == 0)
        return std::nullopt;
    std::vector<SlotsLayout::Entry> entries;
    try {
        for (auto it = layout->value().begin(); it != layout->value().end(); ++it)
            if (std::optional<SlotLayoutNode> node = SlotLayoutNode::fromJson(*it))
                entries.emplace_back(it.key(), std::move(*node));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (entries.empty())
        return std::nullopt;
    return SlotsLayout(std::move(entries));
}

// Slot lists of node JSON, each node read with fresh ids; none for an empty map.
std::optional<Slots> slotsFromPayloadJson(const std::optional<Json>& slotLists)
{
    if (!slotLists || !slotLists->isObject() || slotLists->size() == 0)
        return std::nullopt;
    std::vector<Slots::Entry> entries;
    for (auto it = slotLists->value().begin(); it != slotLists->value().end(); ++it) {
        if (!it->is_array())
            continue;
        std::vector<TemplateComponent> nodes;
        for (const OrderedJson& item : *it)
            nodes.push_back(TemplateComponent::fromJson(item).withFreshInstanceIds());
        entries.emplace_back(it.key(), ComponentList(std::move(nodes)));
    }
    return Slots(std::move(entries));
}

void walkPlaceholders(const TemplateComponent& node, const std::function<void(const std::string&)>& visit)
{
    if (isAiPlaceholder(node) && node.instanceId && !node.instanceId->empty())
        visit(*node.instanceId);
    for (const TemplateComponent& child : node.children)
        walkPlaceholders(child, visit);
    if (node.slotChildren)
        for (const auto& [name, list] : *node.slotChildren)
            for (const TemplateComponent& child : list)
                walkPlaceholders(child, visit);
}

// Depth first: the node, its children, then its slot lists.
const TemplateComponent* findInSubtree(const TemplateComponent& node, const std::string& id)
{
    if (node.instanceId == id)
        return &node;
    for (const TemplateComponent& child : node.children)
        if (const TemplateComponent* found = findInSubtree(child, id))
            return found;
    if (node.slotChildren)
        for (const auto& [name, list] : *node.slotChildren)
            for (const TemplateComponent& child : list)
                if (const TemplateComponent* found = findInSubtree(child, id))
                    return found;
    return nullptr;
}

const TemplateComponent* findInPage(const TemplatePage& page, const std::string& id)
{
    for (const auto& [sectionId, section] : page.sections)
        for (const TemplateComponent& root : section.components)
            if (const TemplateComponent* found = findInSubtree(root, id))
                return found;
    return nullptr;
}

// The reply as an inline custom node.
TemplateComponent customComponentFromAiResponse(bool isEdit, const AiDocumentGenPayload& payload,
                                                const AICustomComponentResponse& reply, std::string instanceId)
{
    std::optional<Slots> slotLists;
    if (reply.slotLists && !reply.slotLists->empty()) {
        std::vector<Slots::Entry> entries;
        for (const auto& [name, list] : *reply.slotLists) {
            std::vector<TemplateComponent> nodes;
            for (const JsonMap& item : list)
                nodes.push_back(TemplateComponent::fromJson(item.json()).withFreshInstanceIds());
            entries.emplace_back(name, ComponentList(std::move(nodes)));
        }
        slotLists = Slots(std::move(entries));
    } else if (isEdit) {
        slotLists = slotsFromPayloadJson(payload.currentSlots);
    }
    std::optional<JsonMap> slotsSchema;
    if (reply.slotsSchema) {
        OrderedJson schema = OrderedJson::object();
        for (const auto& [name, entry] : *reply.slotsSchema)
            schema[name] = placeholderPropsDraft(entry);
        slotsSchema = JsonMap(Json(std::move(schema)));
    } else if (isEdit) {
        slotsSchema = payload.currentSlotsSchema;
    }
    std::optional<SlotsLayout> layout = slotsLayoutFrom(jsonOf(reply.slotsLayout));
    if (!layout && isEdit)
        layout = slotsLayoutFrom(payload.currentSlotsLayout);
    std::optional<std::string> title;
    if (reply.title)
        if (const QString trimmed = QString::fromStdString(*reply.title).trimmed(); !trimmed.isEmpty())
            title = trimmed.toStdString();
    return TemplateComponent{
        .type = "custom",
        .instanceId = std::move(instanceId),
        .title = std::move(title),
        .code = reply.code.value_or(std::string()),
        .propsSchema = reply.propsSchema.value_or(JsonMap()),
        .slotsSchema = std::move(slotsSchema),
        .slotsLayout = std::move(layout),
        .props = TemplateEditorController::normalizeComponentProps(reply.props.value_or(JsonMap())),
        .slotChildren = std::move(slotLists),
    };
}

// A placeholder's props as a draft again: Start offered, no run, no error line.
void asDraft(OrderedJson& props)
{
    props[std::string(ai_prop::status)] = "draft";
    props.erase(std::string(ai_prop::startedAt));
    props.erase(std::string(ai_prop::error));
}

}  // namespace

std::optional<TemplateComponent> TemplateEditorController::findByInstanceId(const std::string& instanceId,
                                                                          bool everyPage) const
{
    if (const TemplatePage* page = m_data.pages.find(m_pageId))
        if (const TemplateComponent* found = findInPage(*page, instanceId))
            return *found;
    if (everyPage)
        for (const auto& [pageId, page] : m_data.pages)
            if (pageId != m_pageId)
                if (const TemplateComponent* found = findInPage(page, instanceId))
                    return *found;
    return std::nullopt;
}

std::optional<TemplateComponent> TemplateEditorController::findComponentByInstanceId(const std::string& instanceId) const
{
    return findByInstanceId(instanceId, false);
}

bool TemplateEditorController::replaceByInstanceId(const std::string& instanceId, const TemplateComponent& replacement,
                                                   bool everyPage)
{
    std::vector<std::string> order{m_pageId};
    if (everyPage)
        for (const auto& [pageId, page] : m_data.pages)
            if (pageId != m_pageId)
                order.push_back(pageId);
    for (const std::string& pageId : order) {
        const TemplatePage* page = m_data.pages.find(pageId);
        if (!page)
            continue;
        for (const auto& [sectionId, section] : page->sections)
            for (std::size_t i = 0; i < section.components.size(); ++i) {
                const TemplateComponent& root = section.components[i];
                std::optional<TemplateComponent> next = root.instanceId == instanceId
                                                            ? std::optional(replacement)
                                                            : replaceTemplateSubtreeNodeByInstanceId(root, instanceId,
                                                                                                     replacement);
                if (!next)
                    continue;
                std::vector<TemplateComponent> nodes = section.components.vector();
                nodes[i] = std::move(*next);
                const TemplatePage changedPage{
                    page->props, page->sections.with(sectionId, TemplateSectionData{ComponentList(std::move(nodes))})};
                m_data = m_data.copyWith([&](TemplateData& d) { d.pages = d.pages.with(pageId, changedPage); });
                emit changed();
                return true;
            }
    }
    return false;
}

bool TemplateEditorController::replaceComponentByInstanceId(const std::string& instanceId,
                                                            const TemplateComponent& replacement)
{
    return replaceByInstanceId(instanceId, replacement, false);
}

bool TemplateEditorController::deleteComponentByInstanceId(const std::string& instanceId)
{
    const std::optional<TemplateComponent> node = findComponentByInstanceId(instanceId);
    if (!node)
        return false;
    invalidateAiPlaceholdersUnder(*node);
    const std::optional<TemplateComponent> selected = selectedComponent();
    const TemplatePage& page = m_data.pages.at(m_pageId);
    for (const auto& [sectionId, section] : page.sections)
        for (std::size_t i = 0; i < section.components.size(); ++i) {
            const TemplateComponent& root = section.components[i];
            std::vector<TemplateComponent> nodes = section.components.vector();
            if (root.instanceId == instanceId) {
                nodes.erase(nodes.begin() + std::ptrdiff_t(i));
            } else {
                std::optional<TemplateComponent> rest = removeTemplateSubtreeNodeByInstanceId(root, instanceId);
                if (!rest || *rest == root)
                    continue;
                nodes[i] = std::move(*rest);
            }
            writeSection(sectionId, ComponentList(std::move(nodes)));
            keepSelectionOn(selected);
            emit changed();
            return true;
        }
    return false;
}

void TemplateEditorController::insertTemplateComponentIntoSection(TemplateComponent node, int layoutIndex,
                                                                  const std::string& sectionId)
{
    const TemplateSectionData* found = currentSection(sectionId);
    std::vector<TemplateComponent> nodes = found ? found->components.vector() : std::vector<TemplateComponent>();
    nodes.insert(nodes.begin(), std::move(node));
    writeSection(sectionId, ComponentList(std::move(nodes)));
    setSelection({.layout = layoutIndex, .section = sectionId, .component = 0});
}

std::string TemplateEditorController::insertAiPlaceholderForCreate(int layoutIndex, const std::string& prompt,
                                                                   const std::string& sectionId)
{
    const std::string id = claimFreshId(std::string(kAiPlaceholderType) + "_" + std::to_string(instanceIdMicros()));
    const JsonMap props = normalizeComponentProps(JsonMap{{std::string(ai_prop::prompt), Json(prompt)},
                                                          {std::string(ai_prop::status), Json("draft")},
                                                          {std::string(ai_prop::source), Json("create")}});
    insertTemplateComponentIntoSection(TemplateComponent{.type = std::string(kAiPlaceholderType), .instanceId = id,
                                                         .props = props},
                                       layoutIndex, sectionId);
    return id;
}

std::optional<std::string> TemplateEditorController::replaceSelectionWithAiPlaceholder(const TemplateSelection& selection,
                                                                                      const std::string& prompt)
{
    const std::optional<TemplateComponent> node = componentAtSelection(selection);
    if (!node || !node->instanceId || node->instanceId->empty() || node->type != "custom")
        return std::nullopt;
    const std::string id = claimFreshId(std::string(kAiPlaceholderType) + "_" + std::to_string(instanceIdMicros()));
    const JsonMap props = normalizeComponentProps(JsonMap{{std::string(ai_prop::prompt), Json(prompt)},
                                                          {std::string(ai_prop::status), Json("draft")},
                                                          {std::string(ai_prop::source), Json("replace_custom")},
                                                          {std::string(ai_prop::previousCustom), node->toJson()}});
    const TemplateComponent placeholder{.type = std::string(kAiPlaceholderType), .instanceId = id, .props = props};
    if (!replaceComponentByInstanceId(*node->instanceId, placeholder))
        return std::nullopt;
    m_selection = selection;
    return id;
}

std::optional<AiDocumentGenPayload> TemplateEditorController::documentAiGenPayloadFor(const std::string& instanceId) const
{
    const auto it = m_aiGenPayloads.find(instanceId);
    return it == m_aiGenPayloads.end() ? std::nullopt : std::optional(it->second);
}

std::vector<Json> TemplateEditorController::attachmentsWithDefaultProduct(const std::vector<Json>& attachments) const
{
    const QString product =
        QString::fromStdString(m_options.aiCodegenDefaultProductId.value_or(std::string())).trimmed();
    std::vector<Json> out = attachments;
    if (product.isEmpty())
        return out;
    for (const Json& item : attachments)
        if (textOf(item["type"]) == "product" && QString::fromStdString(textOf(item["value"])).trimmed() == product)
            return out;
    out.push_back(Json::object({{"type", "product"}, {"value", product.toStdString()}}));
    return out;
}

void TemplateEditorController::registerDocumentAiGenPayload(const std::string& instanceId,
                                                            const AiDocumentGenPayload& payload)
{
    std::optional<JsonMap> snapshot = payload.previousCustom;
    if (!snapshot)
        if (const std::optional<TemplateComponent> node = findComponentByInstanceId(instanceId))
            snapshot = aiPlaceholderPreviousCustomJson(*node);
    AiDocumentGenPayload stored = payload;
    stored.attachments = attachmentsWithDefaultProduct(payload.attachments);
    stored.previousCustom = std::move(snapshot);
    m_aiGenPayloads[instanceId] = std::move(stored);
}

void TemplateEditorController::ensureDocumentAiGenPayloadRegistered(const std::string& instanceId)
{
    if (m_aiGenPayloads.contains(instanceId))
        return;
    if (const std::optional<AiDocumentGenPayload> payload = bootstrapAiDocumentGenPayloadFromPlaceholder(instanceId))
        registerDocumentAiGenPayload(instanceId, *payload);
}

std::optional<AiDocumentGenPayload> TemplateEditorController::bootstrapAiDocumentGenPayloadFromPlaceholder(
    const std::string& instanceId) const
{
    const std::optional<TemplateComponent> node = findComponentByInstanceId(instanceId);
    if (!node || !isAiPlaceholder(*node))
        return std::nullopt;
    const std::string prompt = textOf(node->props[ai_prop::prompt]);
    if (const std::optional<JsonMap> snapshot = aiPlaceholderPreviousCustomJson(*node);
        snapshot && isAiPlaceholderReplaceCustom(*node)) {
        try {
            const TemplateComponent custom = TemplateComponent::fromJson(snapshot->json());
            if (custom.code && !blankText(*custom.code)) {
                return AiDocumentGenPayload{
                    .mode = AICodeGenerationMode::edit,
                    .prompt = prompt,
                    .currentCode = custom.code,
                    .currentPropsSchema = custom.propsSchema,
                    .currentProps = custom.props,
                    .currentSlotsSchema = custom.slotsSchema,
                    .currentSlots = custom.slotChildren && !custom.slotChildren->empty()
                                        ? std::optional(SlotsConverter::toJson(custom.slotChildren))
                                        : std::nullopt,
                    .currentSlotsLayout = custom.slotsLayout && !custom.slotsLayout->empty()
                                              ? std::optional(SlotsLayoutConverter::toJson(custom.slotsLayout))
                                              : std::nullopt,
                };
            }
        } catch (const std::exception& e) {
            qCWarning(lcTemplateAi) << "bootstrap AiDocumentGenPayload: replace_custom snapshot invalid" << e.what();
        }
    }
    return AiDocumentGenPayload{.mode = AICodeGenerationMode::create, .prompt = prompt};
}

bool TemplateEditorController::patchPlaceholderProps(const std::string& instanceId,
                                                     const std::function<void(OrderedJson&)>& change, bool everyPage)
{
    const std::optional<TemplateComponent> node = findByInstanceId(instanceId, everyPage);
    if (!node || !isAiPlaceholder(*node))
        return false;
    OrderedJson props = placeholderPropsDraft(node->props);
    change(props);
    const TemplateComponent patched = node->copyWith([&](TemplateComponent& n) {
        n.props = normalizeComponentProps(JsonMap(Json(std::move(props))));
    });
    return replaceByInstanceId(instanceId, patched, everyPage);
}

void TemplateEditorController::applyDocumentAiPlaceholderDraftUpdate(const AiDocumentGenPayload& payload,
                                                                     const std::string& instanceId)
{
    std::optional<JsonMap> snapshot;
    if (const auto stored = m_aiGenPayloads.find(instanceId); stored != m_aiGenPayloads.end())
        snapshot = stored->second.previousCustom;
    const std::optional<TemplateComponent> node = findComponentByInstanceId(instanceId);
    if (!snapshot && node)
        snapshot = aiPlaceholderPreviousCustomJson(*node);
    if (!snapshot)
        snapshot = payload.previousCustom;
    AiDocumentGenPayload stored = payload;
    stored.attachments = attachmentsWithDefaultProduct(payload.attachments);
    stored.previousCustom = std::move(snapshot);
    m_aiGenPayloads[instanceId] = std::move(stored);
    patchPlaceholderProps(instanceId, [&payload](OrderedJson& props) {
        props[std::string(ai_prop::status)] = "draft";
        props[std::string(ai_prop::prompt)] = payload.prompt;
        props.erase(std::string(ai_prop::error));
        props.erase(std::string(ai_prop::startedAt));
    }, false);
}

void TemplateEditorController::setDocumentAiGenTextModel(const std::string& instanceId,
                                                         std::optional<std::string> textModel)
{
    std::optional<AiDocumentGenPayload> payload = documentAiGenPayloadFor(instanceId);
    if (!payload)
        payload = bootstrapAiDocumentGenPayloadFromPlaceholder(instanceId);
    if (!payload)
        return;
    payload->textModel = std::move(textModel);
    registerDocumentAiGenPayload(instanceId, *payload);
    emit changed();
}

QCoro::Task<> TemplateEditorController::startDocumentAiPlaceholderGeneration(AiRunContext context,
                                                                             std::string instanceId)
{
    ensureDocumentAiGenPayloadRegistered(instanceId);
    const std::optional<AiDocumentGenPayload> payload = documentAiGenPayloadFor(instanceId);
    if (!payload)
        co_return;
    if (blankText(payload->prompt) && payload->attachments.empty()) {
        if (context.notify)
            context.notify(AiRunNotice::emptyPrompt);
        co_return;
    }
    const std::optional<TemplateComponent> node = findComponentByInstanceId(instanceId);
    if (!node || !isAiPlaceholder(*node) || textOf(node->props[ai_prop::status]) == "pending")
        co_return;
    patchPlaceholderProps(instanceId, [](OrderedJson& props) {
        props[std::string(ai_prop::status)] = "pending";
        props[std::string(ai_prop::startedAt)] = nowUtcIso();
        props.erase(std::string(ai_prop::error));
    }, false);
    auto run = runDocumentAiCustomComponentGeneration(std::move(context), std::move(instanceId));
    co_await std::move(run);
}

QCoro::Task<> TemplateEditorController::runDocumentAiCustomComponentGeneration(AiRunContext context,
                                                                               std::string instanceId)
{
    const std::optional<AiDocumentGenPayload> stored = documentAiGenPayloadFor(instanceId);
    if (!stored)
        co_return;
    const AiDocumentGenPayload payload = *stored;
    const std::optional<std::string> storeId = context.currentStoreId ? context.currentStoreId() : std::nullopt;
    if (!storeId) {
        patchAiPlaceholderUiState(instanceId, context.storeNotFoundText);
        co_return;
    }
    const int ticket = ++m_aiRunGeneration[instanceId];
    const CancelToken token;
    m_aiCancelTokens.insert_or_assign(instanceId, token);
    const bool isEdit = payload.mode == AICodeGenerationMode::edit && payload.currentCode.has_value();
    CustomComponentCodeRequest request{
        .attachments = payload.attachments.empty() ? std::nullopt : std::optional(payload.attachments),
        .currentCode = isEdit ? qtext(payload.currentCode) : std::nullopt,
        .currentProps = isEdit ? jsonOf(payload.currentProps) : std::nullopt,
        .currentPropsSchema = isEdit ? jsonOf(payload.currentPropsSchema) : std::nullopt,
        .currentSlots = isEdit ? payload.currentSlots : std::nullopt,
        .currentSlotsLayout = isEdit ? payload.currentSlotsLayout : std::nullopt,
        .currentSlotsSchema = isEdit ? jsonOf(payload.currentSlotsSchema) : std::nullopt,
        .input = QString::fromStdString(payload.prompt).trimmed(),
        .mediaResolution = qtext(payload.mediaResolution),
        .mode = payload.mode,
        .storeId = QString::fromStdString(*storeId),
        .textModel = qtext(payload.textModel),
    };
    QPointer<TemplateEditorController> self(this);
    std::optional<AICustomComponentResponse> reply;
    std::optional<std::string> failure;
    try {
        auto call = m_options.calls->generateCustomComponentCode(std::move(request), token);
        reply = co_await std::move(call);
    } catch (const RequestCancelled&) {
        co_return;  // stopped, cancelled or removed: nothing to report
    } catch (const HttpException& e) {
        qCWarning(lcTemplateAi) << "AI component request failed:" << e.what();
        failure = std::string();  // no line on the card; the program's text stays in the log
    } catch (const std::exception& e) {
        qCWarning(lcTemplateAi) << "runDocumentAiCustomComponentGeneration failed" << e.what();
        failure = std::string();
    }
    if (!self)
        co_return;  // the editor went away with its screen
    const auto releaseToken = [this, &instanceId, &token] {
        if (const auto it = m_aiCancelTokens.find(instanceId);
            it != m_aiCancelTokens.end() && it->second.state() == token.state())
            m_aiCancelTokens.erase(it);
    };
    if (m_aiRunGeneration[instanceId] != ticket) {
        releaseToken();
        co_return;
    }
    if (!failure && reply) {
        try {
            if (reply->hasPayload()) {
                const std::string customId = claimFreshId("custom_" + std::to_string(instanceIdMicros()));
                const TemplateComponent custom = customComponentFromAiResponse(isEdit, payload, *reply, customId);
                if (replaceByInstanceId(instanceId, custom, true)) {
                    m_aiRunGeneration.erase(instanceId);
                    m_aiGenPayloads.erase(instanceId);
                    if (context.notify)
                        context.notify(AiRunNotice::applied);
                }
            } else if (answerLost(reply->failure)) {
                // It may have been made (and charged): a draft again with its prompt, told so.
                patchPlaceholderProps(instanceId, asDraft, true);
                if (context.notify)
                    context.notify(AiRunNotice::mayHaveGoneThrough);
            } else {
                patchAiPlaceholderUiState(instanceId, reply->error.value_or(reply->message));
            }
        } catch (const std::exception& e) {
            qCWarning(lcTemplateAi) << "runDocumentAiCustomComponentGeneration failed" << e.what();
            failure = std::string();
        }
    }
    if (failure)
        patchAiPlaceholderUiState(instanceId, *failure);
    releaseToken();
}

void TemplateEditorController::patchAiPlaceholderUiState(const std::string& instanceId, const std::string& errorText)
{
    patchPlaceholderProps(instanceId, [&errorText](OrderedJson& props) {
        props[std::string(ai_prop::status)] = "failed";
        props[std::string(ai_prop::error)] = errorText;
    }, true);
}

int TemplateEditorController::aiRunGenerationOf(const std::string& instanceId) const
{
    const auto it = m_aiRunGeneration.find(instanceId);
    return it == m_aiRunGeneration.end() ? 0 : it->second;
}

void TemplateEditorController::abortAiPlaceholderHttp(const std::string& instanceId)
{
    ++m_aiRunGeneration[instanceId];
    if (const auto it = m_aiCancelTokens.find(instanceId); it != m_aiCancelTokens.end()) {
        const CancelToken token = it->second;
        m_aiCancelTokens.erase(it);
        token.cancel();
    }
}

void TemplateEditorController::stopDocumentAiPlaceholderGeneration(const std::string& instanceId)
{
    abortAiPlaceholderHttp(instanceId);
    patchPlaceholderProps(instanceId, asDraft, false);
}

void TemplateEditorController::clearAiPlaceholderSession(const std::string& instanceId)
{
    m_aiRunGeneration.erase(instanceId);
    m_aiGenPayloads.erase(instanceId);
}

std::optional<JsonMap> TemplateEditorController::readAiPlaceholderRestoreSnapshot(const std::string& instanceId) const
{
    if (const auto stored = m_aiGenPayloads.find(instanceId);
        stored != m_aiGenPayloads.end() && stored->second.previousCustom)
        return stored->second.previousCustom;
    const std::optional<TemplateComponent> node = findComponentByInstanceId(instanceId);
    return node ? aiPlaceholderPreviousCustomJson(*node) : std::nullopt;
}

void TemplateEditorController::cancelDocumentAiPlaceholder(const std::string& instanceId)
{
    abortAiPlaceholderHttp(instanceId);
    const std::optional<JsonMap> snapshot = readAiPlaceholderRestoreSnapshot(instanceId);
    clearAiPlaceholderSession(instanceId);
    if (!snapshot) {
        deleteComponentByInstanceId(instanceId);
        return;
    }
    try {
        replaceComponentByInstanceId(instanceId, TemplateComponent::fromJson(snapshot->json()));
    } catch (const std::exception& e) {
        qCWarning(lcTemplateAi) << "cancelDocumentAiPlaceholder: restore failed" << e.what();
    }
}

void TemplateEditorController::invalidateAiPlaceholderId(const std::string& instanceId)
{
    abortAiPlaceholderHttp(instanceId);
    m_aiGenPayloads.erase(instanceId);
}

void TemplateEditorController::invalidateAiPlaceholdersUnder(const TemplateComponent& node)
{
    walkPlaceholders(node, [this](const std::string& id) { invalidateAiPlaceholderId(id); });
}

}  // namespace selvo::template_doc
