#include "selvo_deroruda/src/orders/state/order_list_filters.h"

#include "braxo/query_match.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>

namespace selvo::ui {

namespace {

OrderedJson filterTextList(const std::vector<std::string>& values)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& value : values)
        out.push_back(value);
    return out;
}

bool listIsSet(const std::optional<std::vector<std::string>>& list)
{
    return list && !list->empty();
}

bool containsText(const std::vector<std::string>& list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The string member `key` of a JSON object, or nothing.
const std::string* stringMember(const OrderedJson& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Whether one entry of the order's tag history names a tag in `names`.
bool hasTagIn(const Order& order, const std::vector<std::string>& names)
{
    const OrderedJson& metadata = *order.metadata;
    const auto histories = metadata.find("customOrderTagHistories");
    if (histories == metadata.end() || !histories->is_array())
        return false;
    for (const auto& entry : *histories) {
        if (!entry.is_object())
            continue;
        const auto tag = entry.find("tag");
        if (tag == entry.end())
            continue;
        if (const std::string* name = stringMember(*tag, "name"); name && containsText(names, *name))
            return true;
    }
    return false;
}

bool historyMentions(const Order& order, const std::string& userId)
{
    const OrderedJson& metadata = *order.metadata;
    const auto history = metadata.find("history");
    if (history == metadata.end() || !history->is_array())
        return false;
    return std::any_of(history->begin(), history->end(), [&](const OrderedJson& event) {
        const std::string* id = stringMember(event, "userId");
        return id && *id == userId;
    });
}

bool handedTo(const Order& order, const DeliveryServiceFilter& service)
{
    const OrderedJson& metadata = *order.metadata;
    if (!metadata.is_object())
        return false;
    if (service.ownMark)
        return metadata.contains(service.key);
    const auto delivery = metadata.find("delivery");
    if (delivery == metadata.end())
        return false;
    const std::string* name = stringMember(*delivery, "service");
    return name && *name == service.key;
}

bool hasItem(const Order& order, const std::string& productId)
{
    return std::any_of(order.items.begin(), order.items.end(),
                       [&](const OrderItem& item) { return item.productId == productId; });
}

bool lowerContains(const std::optional<std::string>& field, std::string_view needle)
{
    return field && lowerText(*field).find(needle) != std::string::npos;
}

bool plainContains(const std::optional<std::string>& field, std::string_view needle)
{
    return field && field->find(needle) != std::string::npos;
}

template <class T>
void putWire(OrderedJson& out, const char* key, const std::optional<T>& value)
{
    if (value)
        out[key] = std::string(wireString(*value));
}

void putOptionalText(OrderedJson& out, const char* key, const std::optional<std::string>& value)
{
    if (value)
        out[key] = *value;
}

}  // namespace

const CourierFilterChoice* findCourierChoice(const CourierFilterChoices& choices, std::string_view key)
{
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [&](const CourierFilterChoice& c) { return c.service.key == key; });
    return found != choices.end() ? &*found : nullptr;
}

QString localCourierName(const CourierFilterChoice& choice, const i18n::Translations& texts)
{
    return choice.localName ? choice.localName(texts) : choice.name;
}

std::string lowerText(std::string_view text)
{
    std::string out(text);
    bool ascii = true;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            ascii = false;
            break;
        }
        if (byte >= 'A' && byte <= 'Z')
            c = static_cast<char>(byte + 32);
    }
    if (ascii)
        return out;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

bool searchInOrder(const Order& order, std::string_view needle)
{
    return lowerContains(order.customerName, needle) || lowerText(order.id).find(needle) != std::string::npos
        || plainContains(order.customerPhone, needle) || lowerContains(order.customerEmail, needle)
        || plainContains(order.customerIp, needle) || lowerContains(order.customerNote, needle)
        || lowerContains(order.internalNote, needle) || lowerContains(order.shippingNote, needle)
        || lowerContains(order.shippingAddress, needle) || plainContains(order.shippingCity, needle)
        || plainContains(order.shippingState, needle) || lowerContains(order.shippingCountry, needle);
}

Json OrderListFilters::toQueryParams() const
{
    OrderedJson out = OrderedJson::object();
    putOptionalText(out, "q", search);
    putWire(out, "status", status);
    putWire(out, "deliveryStatus", deliveryStatus);
    putWire(out, "paymentStatus", paymentStatus);
    putOptionalText(out, "customStatus", customStatus);
    if (createdAfter)
        out["createdAfter"] = createdAfter->toUtc().toIso8601();
    if (createdBefore)
        out["createdBefore"] = createdBefore->toUtc().toIso8601();
    putOptionalText(out, "shippingState", shippingState);
    putOptionalText(out, "shippingCity", shippingCity);
    if (listIsSet(tags))
        out["tags"] = filterTextList(*tags);
    else if (tag)
        out["tags"] = filterTextList({tag->name});
    if (product)
        out["products"] = filterTextList({product->id});
    if (member)
        out["confirmer"] = member->userId;
    if (deliveryService)
        out["deliveryService"] = deliveryService->key;
    if (listIsSet(sources))
        out["source"] = filterTextList(*sources);
    else if (source)
        out["source"] = *source;
    if (savedFilter)
        out["braxo"] = savedFilter->queryJson.dump();
    return Json(std::move(out));
}

Json OrderListFilters::snapshot() const
{
    OrderedJson out = *toQueryParams();
    // Fields the query leaves out or folds together.
    if (tag)
        out["tag"] = *tag->toJson();
    if (tags)
        out["tagsList"] = filterTextList(*tags);
    if (member)
        out["member"] = *member->toJson();
    if (product)
        out["product"] = *product->toJson();
    if (source)
        out["sourceText"] = *source;
    if (sources)
        out["sourcesList"] = filterTextList(*sources);
    if (createdAfter)
        out["createdAfterWall"] = createdAfter->toIso8601();
    if (createdBefore)
        out["createdBeforeWall"] = createdBefore->toIso8601();
    if (savedFilter)
        out["savedFilter"] = *savedFilter->toJson();
    return Json(std::move(out));
}

std::size_t OrderListFilters::hash() const
{
    return snapshot().hash();
}

OrderRefs OrderListFilters::applyTo(const OrderRefs& orders) const
{
    if (!hasActiveFilters())
        return orders;
    const std::optional<std::string> needle =
        search && !search->empty() ? std::optional<std::string>(lowerText(*search)) : std::nullopt;
    const std::optional<std::vector<std::string>> tagNames =
        listIsSet(tags) ? tags : (tag ? std::optional<std::vector<std::string>>({tag->name}) : std::nullopt);

    // A stored tree that cannot be read narrows nothing, as the server reads it.
    std::optional<braxo::ApiQuery> tree;
    if (savedFilter) {
        try {
            tree = braxo::ApiQuery::fromJson(savedFilter->queryJson);
        } catch (const std::exception&) {
        }
    }
    OrderRefs out;
    out.reserve(orders.size());
    for (const OrderRef& ref : orders) {
        const Order& o = *ref;
        if (needle && !searchInOrder(o, *needle))
            continue;
        if (tree && !braxo::matches(o.toJson(), *tree))
            continue;
        if ((status && o.status != *status) || (deliveryStatus && o.deliveryStatus != *deliveryStatus)
            || (paymentStatus && o.paymentStatus != *paymentStatus))
            continue;
        if (customStatus && o.customStatus != customStatus)
            continue;
        if ((createdAfter && !(o.createdAt > *createdAfter)) || (createdBefore && !(o.createdAt < *createdBefore)))
            continue;
        if ((shippingState && o.shippingState != shippingState) || (shippingCity && o.shippingCity != shippingCity))
            continue;
        if (tagNames && !hasTagIn(o, *tagNames))
            continue;
        if (member && !historyMentions(o, member->userId))
            continue;
        if (product && !hasItem(o, product->id))
            continue;
        if (deliveryService && !handedTo(o, *deliveryService))
            continue;
        if (listIsSet(sources)) {
            if (!o.source || !containsText(*sources, *o.source))
                continue;
        } else if (source && o.source != source) {
            continue;
        }
        out.push_back(ref);
    }
    return out;
}

bool OrderListFilters::hasActiveFilters() const
{
    return search || status || deliveryStatus || paymentStatus || customStatus || createdAfter || createdBefore
        || shippingState || shippingCity || tag || listIsSet(tags) || member || product || deliveryService || source
        || listIsSet(sources) || savedFilter;
}

OrderListFilters OrderListFilters::clearDates() const
{
    OrderListFilters copy = *this;
    copy.createdAfter.reset();
    copy.createdBefore.reset();
    return copy;
}

OrderListFilters OrderListFilters::clearCustomerState() const
{
    OrderListFilters copy = *this;
    copy.shippingState.reset();
    copy.shippingCity.reset();
    return copy;
}

OrderListFilters OrderListFilters::clearTag() const
{
    OrderListFilters copy = *this;
    copy.tag.reset();
    copy.tags.reset();
    return copy;
}

OrderListFilters OrderListFilters::clearMember() const
{
    OrderListFilters copy = *this;
    copy.member.reset();
    return copy;
}

OrderListFilters OrderListFilters::clearProduct() const
{
    OrderListFilters copy = *this;
    copy.product.reset();
    return copy;
}

OrderListFilters OrderListFilters::clearDeliveryService() const
{
    OrderListFilters copy = *this;
    copy.deliveryService.reset();
    return copy;
}

OrderListFilters OrderListFilters::clearSource() const
{
    OrderListFilters copy = *this;
    copy.source.reset();
    copy.sources.reset();
    return copy;
}

OrderListFilters OrderListFilters::clearSavedFilter() const
{
    OrderListFilters copy = *this;
    copy.savedFilter.reset();
    return copy;
}

}  // namespace selvo::ui
