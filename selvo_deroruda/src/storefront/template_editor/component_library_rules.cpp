#include "selvo_deroruda/src/storefront/template_editor/component_library_rules.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include "selvo/core/http_types.h"
#include "selvo/core/page_counts.h"
#include "selvo/core/validation_exception.h"

#include <QStringList>

#include <nlohmann/json.hpp>

namespace selvo::ui::library {

using template_doc::Slots;
using template_doc::SlotsLayout;
using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

namespace {

bool slotPlace(const AddComponentTarget& t) { return t.slotKey && t.slotRootIndex && t.slotInsertIndex; }
bool layoutPlace(const AddComponentTarget& t) { return t.layoutRootIndex && t.layoutParentPath && t.layoutChildIndex; }
bool hasPrefix(const AddComponentTarget& t) { return t.slotPathPrefix && !t.slotPathPrefix->empty(); }

void insertIntoSlot(TemplateEditorController& controller, const AddComponentTarget& t,
                    TemplateEditorController::NewNode node)
{
    if (hasPrefix(t))
        controller.addComponentToSlotAtPath(*t.slotPathPrefix, t.sectionId, *t.slotInsertIndex, *t.slotKey,
                                            *t.slotRootIndex, std::move(node));
    else
        controller.addComponentToSlot(t.sectionId, *t.slotInsertIndex, *t.slotKey, *t.slotRootIndex, std::move(node));
}

std::optional<std::string> titleOf(const selvo::TemplateComponent& entry)
{
    return entry.title.empty() ? std::nullopt : std::optional(entry.title);
}

QString libText(const std::string& value) { return QString::fromStdString(value); }

// An element of "errors": its message, else its rule, else its own text.
QString violationText(const Json& element)
{
    if (element.isObject()) {
        const Json message = element["message"];
        if (message.isString())
            return libText(message->get<std::string>());
        const Json rule = element["rule"];
        if (rule.isString())
            return libText(rule->get<std::string>());
    }
    return element.isString() ? libText(element->get<std::string>()) : libText(element.dump());
}

}  // namespace

void insertBuiltIn(TemplateEditorController& controller, const AddComponentTarget& t, const std::string& type)
{
    if (slotPlace(t))
        insertIntoSlot(controller, t, {.componentType = type});
    else if (layoutPlace(t))
        controller.addChildToLayoutComponentAtPath(type, *t.layoutChildIndex, t.layoutIndex, *t.layoutParentPath,
                                                   *t.layoutRootIndex, t.sectionId);
    else if (!t.sectionInsertIndex)
        controller.addComponentToSection(type, t.layoutIndex, t.sectionId);
    else
        controller.insertComponentIntoSection(type, *t.sectionInsertIndex, t.layoutIndex, t.sectionId);
}

void insertReference(TemplateEditorController& controller, const AddComponentTarget& t,
                     const selvo::TemplateComponent& entry)
{
    const JsonMap props = entry.propsDefault;
    std::optional<Slots> seeded = seedSlotsFromLibraryEntry(entry.slotsDefault);
    if (slotPlace(t)) {
        insertIntoSlot(controller, t,
                       {.component = controller.buildReferenceComponent(entry.id, entry.version, props, std::move(seeded),
                                                                        titleOf(entry))});
    } else if (layoutPlace(t)) {
        controller.insertReferenceIntoLayoutAtPath(*t.layoutChildIndex, t.layoutIndex, *t.layoutParentPath, entry.id,
                                                   entry.version, *t.layoutRootIndex, t.sectionId, props,
                                                   std::move(seeded), titleOf(entry));
    } else if (!t.sectionInsertIndex) {
        controller.addReferenceToSection(t.layoutIndex, entry.id, entry.version, t.sectionId, props, std::move(seeded),
                                         titleOf(entry));
    } else {
        controller.insertReferenceIntoSection(*t.sectionInsertIndex, t.layoutIndex, entry.id, entry.version,
                                              t.sectionId, props, std::move(seeded), titleOf(entry));
    }
}

std::optional<Slots> seedSlotsFromLibraryEntry(const std::optional<JsonMap>& slotsDefault)
{
    if (!slotsDefault)
        return std::nullopt;
    return TemplateEditorController::decodeSlotsDefault(slotsDefault->json());
}

QString readableRequestError(const selvo::HttpException& error)
{
    const Json body = error.body();
    if (body.isObject()) {
        const Json message = body["message"];
        if (message.isString()) {
            const QString trimmed = libText(message->get<std::string>()).trimmed();
            if (!trimmed.isEmpty())
                return trimmed;
        }
        const Json errors = body["errors"];
        if (errors.isArray() && errors.size() > 0) {
            QStringList parts;
            for (std::size_t i = 0; i < errors.size(); ++i)
                parts << violationText(errors.at(i));
            return parts.join(QStringLiteral(", "));
        }
    }
    return {};
}

QString errorText(const std::exception_ptr& error)
{
    // The client's own texts are English and technical: never shown.
    try {
        std::rethrow_exception(error);
    } catch (const selvo::HttpException& e) {
        return readableRequestError(e);
    } catch (const SelvoValidationException& e) {
        QStringList lines;
        for (const std::string& message : e.messages())
            lines << libText(message);
        return lines.join(QStringLiteral(", "));
    } catch (...) {
        return {};
    }
}

PageOutcome pageOutcome(std::int64_t requestedPage, std::optional<std::int64_t> currentPage,
                        std::optional<std::int64_t> perPage, std::optional<std::int64_t> total)
{
    if (!currentPage)
        return {requestedPage, true};
    // An answer with a page but no counts: nothing says another page exists.
    if (!perPage || !total)
        return {*currentPage, false};
    return {*currentPage, pagesEndBefore(*currentPage, *perPage, *total)};
}

QString queryKey(const std::optional<QString>& listStoreId, const QString& query)
{
    return listStoreId.value_or(QString()) + QLatin1Char('|') + query;
}

bool wantsNextPage(int position, int maximum, bool loading, bool hasMore)
{
    return position >= maximum - 240 && !loading && hasMore;
}

std::optional<SaveRefusal> saveRefusal(const TemplateEditorController& controller)
{
    const template_doc::TemplateSelection& selection = controller.selection();
    if (!selection.layout || !selection.section || !selection.component)
        return SaveRefusal::noSelection;
    if (selection.hasChild())
        return SaveRefusal::child;
    const std::optional<TemplateComponent> node = controller.selectedComponent();
    if (!node)
        return SaveRefusal::notFound;
    if (node->isInlineCustom() && QString::fromStdString(node->code.value_or("")).trimmed().isEmpty())
        return SaveRefusal::noCode;
    if (!node->isInlineCustom())
        return SaveRefusal::notCustom;
    return std::nullopt;
}

std::optional<TemplateComponent> savableNode(const TemplateEditorController& controller)
{
    if (saveRefusal(controller))
        return std::nullopt;
    return controller.selectedComponent();
}

List<std::string> parseTags(const QString& value)
{
    std::vector<std::string> tags;
    for (const QString& part : value.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            tags.push_back(trimmed.toStdString());
    }
    return tags;
}

std::optional<JsonMap> slotsDefaultFromPlacement(const std::optional<Slots>& seeded)
{
    if (!seeded || seeded->empty())
        return std::nullopt;
    Json out = Json::object();
    for (const auto& [name, children] : *seeded) {
        Json list = Json::array();
        for (const TemplateComponent& child : children)
            list = list.appended(TemplateComponent::stripInstanceIdsFromJson(child.toJson()));
        out = out.with(name, list);
    }
    return JsonMap(out);
}

std::optional<JsonMap> slotsLayoutToWire(const std::optional<SlotsLayout>& layout)
{
    if (!layout)
        return std::nullopt;
    Json out = Json::object();
    for (const auto& [breakpoint, node] : *layout)
        out = out.with(breakpoint, node.toJson());
    return JsonMap(out);
}

TemplateComponentCreate saveToLibraryPayload(const std::string& storeId, const TemplateComponent& node,
                                             const SaveFields& fields)
{
    const auto optionalText = [](const QString& value) -> std::optional<std::string> {
        const QString trimmed = value.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed.toStdString());
    };
    return TemplateComponentCreate{
        .storeId = storeId,
        .title = fields.title.trimmed().toStdString(),
        .code = node.code.value_or(""),
        .subtitle = optionalText(fields.subtitle),
        .category = optionalText(fields.category),
        .tags = parseTags(fields.tags),
        .imageUrl = optionalText(fields.imageUrl),
        .propsSchema = node.propsSchema.value_or(JsonMap(Json::object())),
        .slotsSchema = node.slotsSchema,
        .propsDefault = node.props,
        .slotsDefault = slotsDefaultFromPlacement(node.slotChildren),
        .slotsLayout = slotsLayoutToWire(node.slotsLayout),
        .policy = fields.policy,
    };
}

}  // namespace selvo::ui::library
