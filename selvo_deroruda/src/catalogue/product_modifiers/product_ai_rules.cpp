#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_rules.h"

#include "selvo/config/app_config.h"
#include "selvo/core/model/enum_table.h"
#include "selvo/core/model/parse.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>

namespace selvo::ui::product_ai {

namespace {

using nlohmann::ordered_json;

// Stops an apply at a value of the wrong type.
struct WrongType {};

std::optional<std::string> textOrKeep(const ordered_json& reply, const char* key)
{
    if (!reply.contains(key) || reply[key].is_null())
        return std::nullopt;
    if (!reply[key].is_string())
        throw WrongType{};
    return reply[key].get<std::string>();
}

std::optional<Number> numberOf(const ordered_json& value)
{
    if (value.is_number_unsigned())
        return Number(value.get<unsigned long long>());
    if (value.is_number_integer())
        return Number(value.get<long long>());
    if (value.is_number_float())
        return Number(value.get<double>());
    return std::nullopt;
}

template <typename E>
std::optional<E> enumIgnoringCase(const std::string& text)
{
    const QString wanted = QString::fromStdString(text);
    int index = 0;
    for (const auto& entry : EnumTable<E>::entries) {
        if (QString::fromLatin1(entry.wire.data(), qsizetype(entry.wire.size())).compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<E>(index);
        ++index;
    }
    return std::nullopt;
}

bool safeImage(const std::string& url)
{
    return product_editor::isAllowedMediaUrl(QString::fromStdString(url));
}

// The object entries of a list read as models; `skipped` is set when an entry was left out.
template <typename M>
List<M> readEntries(const ordered_json& list, bool& skipped)
{
    std::vector<M> items;
    for (const ordered_json& entry : list) {
        if (!entry.is_object()) {
            skipped = true;
            continue;
        }
        items.push_back(parseModel<M>(entry.dump()));
    }
    return List<M>(std::move(items));
}

// Add-ons keep only safe images.
List<ProductAddon> safeAddons(const List<ProductAddon>& addons)
{
    std::vector<ProductAddon> items = addons.vector();
    for (ProductAddon& addon : items)
        if (addon.photoUrl && !safeImage(*addon.photoUrl))
            addon.photoUrl.reset();
    return List<ProductAddon>(std::move(items));
}

// Reads one modifier key; false when it is there but could not be read whole.
bool readModifier(ProductEditorValues& values, const ordered_json& reply, const std::string& key)
{
    if (!reply.contains(key))
        return true;
    const ordered_json& value = reply[key];
    try {
        if (key == "variant") {
            if (value.is_object())
                values.variant = parseModel<ProductVariant>(value.dump());
            return value.is_object() || value.is_null();
        }
        if (!value.is_array())
            return value.is_null();
        bool skipped = false;
        if (key == "offers")
            values.offers = readEntries<ProductOffer>(value, skipped);
        else {
            values.addons = safeAddons(readEntries<ProductAddon>(value, skipped));
        }
        return !skipped;
    } catch (const JsonReadError&) {
        return false;
    }
}

}  // namespace

QString instructionText(const Json& snapshot, const QString& prompt)
{
    return QStringLiteral("CURRENT USER EDITS (Json format) OVERRIDE YOUR PRODUCT DATA WITH THIS:\n")
           + QString::fromStdString(snapshot.dump()) + QStringLiteral("\n\nUSER WANT YOU TO:\n") + prompt
           + QStringLiteral("\n");
}

Json productSnapshot(const ProductEditorModel& model)
{
    return model.mode() == ProductEditorMode::create ? model.createPayload().toJson() : model.updatePayload().toJson();
}

bool isGeminiModel(const std::optional<QString>& modelId)
{
    const QString id = modelId.value_or(QString()).trimmed().toLower();
    return id.isEmpty() || id.startsWith(QStringLiteral("gemini-")) || id.startsWith(QStringLiteral("google/gemini"));
}

std::vector<AIModel> assistantTextModels(const AppConfig* config)
{
    std::vector<AIModel> all;
    if (config && config->aiModels)
        all = config->aiModels->models;
    if (config && config->models) {
        for (const ModelCatalogRow& row : config->models->data) {
            const bool listed = std::any_of(all.begin(), all.end(), [&](const AIModel& m) { return m.id == row.id; });
            if (listed)
                continue;
            AIModel model{.id = row.id, .name = row.name, .active = true};
            std::vector<std::string> capabilities;
            if (row.architecture && row.architecture->contains("output_modalities"))
                if (const Json outputs = (*row.architecture)["output_modalities"]; outputs.isArray())
                    for (const auto& entry : outputs.value())
                        if (entry.is_string())
                            capabilities.push_back(entry.get<std::string>());
            model.capabilities = List<std::string>(std::move(capabilities));
            all.push_back(std::move(model));
        }
    }
    std::vector<AIModel> text;
    for (AIModel& model : all) {
        const auto& caps = model.capabilities.vector();
        const auto has = [&caps](const char* name) { return std::find(caps.begin(), caps.end(), name) != caps.end(); };
        if (model.active && has("text") && !has("image") && !has("video") && !has("voice") && !has("audio"))
            text.push_back(std::move(model));
    }
    return text;
}

std::optional<QString> effectiveModelId(const std::vector<AIModel>& models, const std::optional<QString>& chosen)
{
    if (models.empty())
        return std::nullopt;
    if (chosen)
        for (const AIModel& model : models)
            if (QString::fromStdString(model.id) == *chosen)
                return chosen;
    return QString::fromStdString(models.front().id);
}

std::vector<Attachment> productMediaAsAttachments(const ProductEditorValues& values)
{
    std::vector<Attachment> attachments;
    const std::optional<std::string> main = product_editor::mainPhotoUrl(values.photoUrl, values.media);
    if (main && !main->empty())
        attachments.push_back({.kind = AttachmentKind::image, .value = *main});
    for (const std::string& url : values.media)
        if (!url.empty() && url != main)
            attachments.push_back({.kind = AttachmentKind::image, .value = url});
    return attachments;
}

std::vector<Attachment> composerSuggestions(const Store* store, const ProductEditorModel& model)
{
    std::vector<Attachment> suggestions;
    if (store)
        suggestions.push_back({.kind = AttachmentKind::store, .value = store->id, .label = store->name});
    if (model.mode() == ProductEditorMode::update) {
        const QString name = QString::fromStdString(model.values().name).trimmed();
        Attachment product{.kind = AttachmentKind::product, .value = model.id()};
        if (!name.isEmpty())
            product.label = model.values().name;
        suggestions.push_back(std::move(product));
    }
    return suggestions;
}

ApplyOutcome applyProductJson(ProductEditorValues& values, const Json& replyJson)
{
    ApplyOutcome outcome;
    if (!replyJson.isObject())
        return {.complete = false};
    const ordered_json& reply = replyJson.value();
    try {
        if (auto name = textOrKeep(reply, "name"))
            values.name = *name;
        outcome.slug = textOrKeep(reply, "slug");
        if (reply.contains("photoUrl") && !reply["photoUrl"].is_null() && !reply["photoUrl"].is_string())
            throw WrongType{};
        values.photoUrl.reset();
        if (reply.contains("photoUrl") && reply["photoUrl"].is_string()) {
            const std::string url = reply["photoUrl"].get<std::string>();
            if (safeImage(url))
                values.photoUrl = url;
        }
        if (reply.contains("media") && reply["media"].is_array()) {
            std::vector<std::string> media;
            for (const ordered_json& entry : reply["media"])
                if (entry.is_string() && safeImage(entry.get<std::string>()))
                    media.push_back(entry.get<std::string>());
            values.media = std::move(media);
        }
        if (reply.contains("categoryId") && reply["categoryId"].is_string())
            values.categoryId = reply["categoryId"].get<std::string>();
        if (reply.contains("category") && reply["category"].is_object() && reply["category"].contains("id")
            && reply["category"]["id"].is_string())
            values.categoryId = reply["category"]["id"].get<std::string>();
        if (auto title = textOrKeep(reply, "title"))
            values.title = *title;
        if (auto description = textOrKeep(reply, "description"))
            values.description = *description;
        if (auto body = textOrKeep(reply, "body"))
            values.body = withoutUnsafeImages(*body);
        if (auto sku = textOrKeep(reply, "sku"))
            values.sku = *sku;
        if (auto barcode = textOrKeep(reply, "barcode"))
            values.barcode = *barcode;
        if (reply.contains("price") && !reply["price"].is_null()) {
            const auto price = numberOf(reply["price"]);
            if (!price)
                throw WrongType{};
            values.price = *price;
        }
        const auto numberOrNone = [&reply](const char* key) {
            return reply.contains(key) ? numberOf(reply[key]) : std::nullopt;
        };
        values.discount = numberOrNone("discount");
        values.stock = numberOrNone("stock");
        values.cost = numberOrNone("cost");
        if (auto id = textOrKeep(reply, "shippingMethodId"))
            values.shippingMethodId = *id;
        if (auto id = textOrKeep(reply, "shippingPriceId"))
            values.shippingPriceId = *id;
        for (const char* key : {"variant", "offers", "addons"})
            if (!readModifier(values, reply, key))
                outcome.complete = false;
        if (reply.contains("status") && reply["status"].is_string())
            if (auto status = enumIgnoringCase<ProductStatus>(reply["status"].get<std::string>()))
                values.status = *status;
        if (reply.contains("type") && reply["type"].is_string())
            if (auto type = enumIgnoringCase<ProductType>(reply["type"].get<std::string>()))
                values.type = *type;
        if (reply.contains("integrationsData") && reply["integrationsData"].is_object()) {
            try {
                values.integrationsData = parseModel<IntegrationsData>(reply["integrationsData"].dump());
            } catch (const JsonReadError&) {
                outcome.complete = false;
            }
        }
    } catch (const WrongType&) {
        outcome.complete = false;
    }
    return outcome;
}

ApplyOutcome applyNameReply(ProductEditorValues& values, const Json& replyJson)
{
    ApplyOutcome outcome;
    if (!replyJson.isObject())
        return outcome;
    const ordered_json& reply = replyJson.value();
    const char* key = reply.contains("name") && !reply["name"].is_null() ? "name" : "title";
    if (reply.contains(key) && reply[key].is_string()) {
        const QString name = QString::fromStdString(reply[key].get<std::string>()).trimmed();
        if (!name.isEmpty())
            values.name = name.toStdString();
    }
    if (reply.contains("slug") && reply["slug"].is_string())
        outcome.slug = reply["slug"].get<std::string>();
    return outcome;
}

void applyTitleReply(ProductEditorValues& values, const Json& replyJson)
{
    if (!replyJson.isObject())
        return;
    const ordered_json& reply = replyJson.value();
    const char* key = reply.contains("title") && !reply["title"].is_null() ? "title" : "name";
    if (reply.contains(key) && reply[key].is_string())
        // A blank title is kept as empty text, so the next update clears it on the server too.
        values.title = QString::fromStdString(reply[key].get<std::string>()).trimmed().toStdString();
}

bool applyFieldReply(ProductEditorValues& values, const Json& reply, const std::string& key)
{
    if (!reply.isObject() || !reply.value().contains(key))
        return true;
    ProductEditorValues probe = values;
    const ApplyOutcome outcome = applyProductJson(probe, Json::object({{key, reply[key]}}));
    if (key == "description")
        values.description = probe.description;
    else if (key == "price")
        values.price = probe.price;
    return outcome.complete;
}

bool applyModifierReply(ProductEditorValues& values, const Json& replyJson, const std::string& key)
{
    if (!replyJson.isObject())
        return false;
    return readModifier(values, replyJson.value(), key);
}

std::string withoutUnsafeImages(const std::string& markdown)
{
    static const QRegularExpression image(QStringLiteral(R"(!\[([^\]]*)\]\(\s*<?([^)\s>]*)>?(?:\s+"[^"]*")?\s*\))"));
    QString text = QString::fromStdString(markdown);
    QString out;
    qsizetype last = 0;
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(last, match.capturedStart() - last);
        if (product_editor::isAllowedMediaUrl(match.captured(2)))
            out += match.captured(0);
        last = match.capturedEnd();
    }
    out += text.mid(last);
    return out.toStdString();
}

QString bodyPrompt(const Json& snapshot, const QString& input)
{
    return QStringLiteral("> Product body must be **Markdown only** (headings, lists, links, images ![alt](url), tables). "
                          "Do not output HTML, <style>, or <script>.\n"
                          "> This is the current product JSON \u2014 use name, description, media, variants, price, etc. as "
                          "context.\n> product json data: ")
           + QString::fromStdString(snapshot.dump()) + QStringLiteral("\nUSER INPUT:\n") + input + QStringLiteral("\n");
}

}  // namespace selvo::ui::product_ai
