#include "selvo_deroruda/src/orders/order_form/order_form_rules.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_create_or_update_order_form.h"
#include "selvo_deroruda/src/kit/core/named_values.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/state/status_looks.h"

#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"
#include "selvo/core/model/number_sums.h"
#include "selvo/core/model/update_body.h"

#include "selvo/products/product.h"
#include "selvo/stores/store.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <tuple>

namespace selvo::ui {

namespace {

std::optional<std::string> orderFormText(const QString& text)
{
    return text.toStdString();
}

std::optional<std::string> orderFormTextOrNone(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

// The customer and shipping fields, written alike by a new order and an update.
template <class Body>
void setCustomerAndShipping(Body& body, const OrderFormValues& values)
{
    body.customerName = orderFormText(values.customerName);
    body.customerPhone = orderFormText(values.customerPhone);
    body.customerEmail = orderFormTextOrNone(values.customerEmail);
    body.customerNote = orderFormText(values.customerNote);
    body.shippingNote = orderFormText(values.shippingNote);
    body.shippingAddress = orderFormText(values.shippingAddress);
    body.shippingCity = orderFormText(values.shippingCity);
    body.shippingState = orderFormText(values.shippingState);
    body.shippingCountry = orderFormTextOrNone(values.shippingCountry);
    body.shippingType = values.shippingType;
}

QString orderFormQ(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : QString();
}

// The custom field named by a message such as "The color field is required".
std::optional<std::string> customFieldNamedIn(const std::string& message)
{
    static const QRegularExpression pattern(QStringLiteral("^The\\s+(\\S+)\\s+field\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromStdString(message));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toStdString();
}

bool violationBelongsToCustomField(const SelvoViolation& v, const std::string& id)
{
    if (v.field == id || v.field == "customFields." + id)
        return true;
    if (v.field && *v.field != "customFields")
        return false;
    return customFieldNamedIn(v.message) == id;
}

}  // namespace

QString savedInternalNote(const Order& order)
{
    const Json note = order.metadata["note"];
    if (note.isString() && !note->get<std::string>().empty())
        return QString::fromStdString(note->get<std::string>());
    if (order.internalNote && !order.internalNote->empty())
        return QString::fromStdString(*order.internalNote);
    return {};
}

QString plainDecimalText(const std::optional<Number>& number)
{
    if (!number)
        return {};
    if (number->isWhole())
        return QString::number(number->toInt64());
    QString text = QString::number(number->toDouble(), 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

OrderFormValues valuesOf(const std::optional<Order>& order)
{
    return order ? valuesOver(*order, {}) : OrderFormValues{};
}

OrderFormValues valuesOver(const Order& order, OrderFormValues current)
{
    OrderFormValues& v = current;
    const auto keep = [](QString& field, const std::optional<std::string>& value) {
        if (value)
            field = QString::fromStdString(*value);
    };
    keep(v.customerName, order.customerName);
    v.customerPhone = orderFormQ(order.customerPhone);
    v.customerEmail = orderFormQ(order.customerEmail);
    keep(v.customerNote, order.customerNote);
    keep(v.shippingAddress, order.shippingAddress);
    keep(v.shippingCity, order.shippingCity);
    keep(v.shippingState, order.shippingState);
    keep(v.shippingCountry, order.shippingCountry);
    keep(v.shippingNote, order.shippingNote);
    v.internalNote = savedInternalNote(order);
    v.manualTotal = plainDecimalText(order.manualTotal);
    v.orderStatus = order.status;
    v.paymentStatus = order.paymentStatus;
    v.deliveryStatus = order.deliveryStatus;
    v.shippingType = order.shippingType;
    v.items = order.items.vector();
    v.customFields = order.customFields.empty() ? Json::object() : order.customFields.json();
    return current;
}

ManualTotal readManualTotal(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(trimmed).hasMatch())
        return {ManualTotal::Kind::invalid, {}};
    bool whole = false;
    const qlonglong asInteger = trimmed.toLongLong(&whole);
    if (whole)
        return {ManualTotal::Kind::number, Number(static_cast<long long>(asInteger))};
    const double value = trimmed.toDouble();
    if (!std::isfinite(value))
        return {ManualTotal::Kind::invalid, {}};
    return {ManualTotal::Kind::number, Number(value)};
}

OrderCreate buildOrderCreate(const OrderFormValues& values, const std::string& id, const QString& storeId)
{
    OrderCreate body;
    body.id = id;
    setCustomerAndShipping(body, values);
    body.items = values.items;
    if (const ManualTotal total = readManualTotal(values.manualTotal); total.kind == ManualTotal::Kind::number)
        body.manualTotal = total.value;
    body.storeId = storeId.toStdString();
    body.status = values.orderStatus;
    body.paymentStatus = values.paymentStatus;
    body.deliveryStatus = values.deliveryStatus;
    if (values.customFields.isObject() && values.customFields.size() > 0)
        body.customFields = JsonMap(values.customFields);
    body.metadata = values.internalNote.isEmpty()
                        ? JsonMap(Json::object())
                        : JsonMap(Json::object({{"note", Json(values.internalNote.toStdString())}}));
    return body;
}

namespace {

// A line of an order, told apart from the others by what was ordered.
auto lineKey(const OrderItem& line)
{
    return std::tie(line.productId, line.variantPath, line.offerCode);
}

// Lines `mine` changed from `base` laid over `theirs`; one changed here that
// `theirs` removed goes as `gone` says. A line changed on both sides takes the
// fields changed here over theirs (a price set there stays under a quantity set here).
List<OrderItem> linesOver(const List<OrderItem>& base, const List<OrderItem>& mine, const List<OrderItem>& theirs,
                          model::GoneEdit gone)
{
    return model::mergedBy(
        base, mine, theirs, lineKey,
        [](const OrderItem& was, const OrderItem& now, const OrderItem& their) { return model::changesOver(was, now, their); },
        gone);
}

// Custom fields `mine` changed from `base` laid over `theirs`, field by field.
Json fieldsOver(const Json& base, const Json& mine, const Json& theirs)
{
    const auto fields = [](const Json& values) { return JsonMap(values.isObject() ? values : Json::object()); };
    return changedMembersOver(fields(base), fields(mine), fields(theirs)).json();
}

// The update the values make whole, before the unchanged fields are left out.
OrderUpdate wholeUpdateOf(const OrderFormValues& values)
{
    OrderUpdate body;
    setCustomerAndShipping(body, values);
    body.items = List<OrderItem>(values.items);
    if (const ManualTotal total = readManualTotal(values.manualTotal); total.kind == ManualTotal::Kind::number)
        body.manualTotal = total.value;
    body.status = values.orderStatus;
    body.paymentStatus = values.paymentStatus;
    body.deliveryStatus = values.deliveryStatus;
    body.customFields = JsonMap(values.customFields.isObject() ? values.customFields : Json::object());
    return body;
}

}  // namespace

OrderUpdate buildOrderUpdate(const OrderFormValues& loaded, const OrderFormValues& values, const Order& fresh,
                             const QString& storeId)
{
    OrderUpdate body = wholeUpdateOf(values);
    const OrderUpdate before = wholeUpdateOf(loaded);
    // A final amount that does not read as a number is left as it is.
    if (readManualTotal(values.manualTotal).kind == ManualTotal::Kind::invalid)
        body.manualTotal = before.manualTotal;
    model::keepChangesOnly(body, before);
    body.storeId = storeId.toStdString();
    // Lines and custom fields go whole: what the form changed in them, over the
    // order as the server holds it, so a line or field written elsewhere stays.
    // A line changed here that was removed elsewhere refuses the save
    // (model::EntryGone): the change would be lost without a word.
    if (body.items)
        body.items = linesOver(*before.items, *body.items, fresh.items, model::GoneEdit::refuse);
    if (body.customFields)
        body.customFields = changedMembersOver(*before.customFields, *body.customFields, fresh.customFields);

    // The note lives in the metadata alone: the one typed, else the server's, set there or taken out.
    const QString note = values.internalNote != loaded.internalNote ? values.internalNote : savedInternalNote(fresh);
    const OrderedJson current = fresh.metadata.empty() ? OrderedJson::object() : fresh.metadata.json().value();
    OrderedJson metadata = current;
    if (note.isEmpty())
        metadata.erase("note");
    else
        metadata["note"] = note.toStdString();
    if (!jsonEquals(metadata, current))
        body.metadata = JsonMap(Json(std::move(metadata)));
    if (fresh.internalNote && !fresh.internalNote->empty())
        body.setToNull.push_back("internalNote");
    return body;
}

std::optional<std::size_t> lineAsItIsNow(const std::vector<OrderItem>& lines, const OrderItem& opened, int index)
{
    if (index >= 0 && std::size_t(index) < lines.size() && lineKey(lines[std::size_t(index)]) == lineKey(opened))
        return std::size_t(index);
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const OrderItem& line) { return lineKey(line) == lineKey(opened); });
    if (found == lines.end())
        return std::nullopt;
    return std::size_t(found - lines.begin());
}

OrderFormValues typedOverAnswer(const OrderFormValues& answered, const OrderFormValues& sent,
                                const OrderFormValues& now)
{
    OrderFormValues out = answered;
    const auto keep = [](auto& field, const auto& sentField, const auto& nowField) {
        if (!(nowField == sentField))
            field = nowField;
    };
    keep(out.customerName, sent.customerName, now.customerName);
    keep(out.customerPhone, sent.customerPhone, now.customerPhone);
    keep(out.customerEmail, sent.customerEmail, now.customerEmail);
    keep(out.customerNote, sent.customerNote, now.customerNote);
    keep(out.shippingAddress, sent.shippingAddress, now.shippingAddress);
    keep(out.shippingCity, sent.shippingCity, now.shippingCity);
    keep(out.shippingState, sent.shippingState, now.shippingState);
    keep(out.shippingCountry, sent.shippingCountry, now.shippingCountry);
    keep(out.shippingNote, sent.shippingNote, now.shippingNote);
    keep(out.internalNote, sent.internalNote, now.internalNote);
    keep(out.manualTotal, sent.manualTotal, now.manualTotal);
    keep(out.orderStatus, sent.orderStatus, now.orderStatus);
    keep(out.paymentStatus, sent.paymentStatus, now.paymentStatus);
    keep(out.deliveryStatus, sent.deliveryStatus, now.deliveryStatus);
    keep(out.shippingType, sent.shippingType, now.shippingType);
    // Lines and custom fields go one by one, so a teammate's stay under the form's changes.
    out.items = linesOver(List<OrderItem>(sent.items), List<OrderItem>(now.items), List<OrderItem>(answered.items),
                          model::GoneEdit::keep)
                    .vector();
    out.customFields = fieldsOver(sent.customFields, now.customFields, answered.customFields);
    return out;
}

namespace {

// Each single-valued field of the values, by name.
template <typename F>
void forEachScalar(F&& f)
{
    using V = OrderFormValues;
    f("customerName", &V::customerName);
    f("customerPhone", &V::customerPhone);
    f("customerEmail", &V::customerEmail);
    f("customerNote", &V::customerNote);
    f("shippingAddress", &V::shippingAddress);
    f("shippingCity", &V::shippingCity);
    f("shippingState", &V::shippingState);
    f("shippingCountry", &V::shippingCountry);
    f("shippingNote", &V::shippingNote);
    f("internalNote", &V::internalNote);
    f("manualTotal", &V::manualTotal);
    f("orderStatus", &V::orderStatus);
    f("paymentStatus", &V::paymentStatus);
    f("deliveryStatus", &V::deliveryStatus);
    f("shippingType", &V::shippingType);
}

}  // namespace

std::set<std::string> changedOnBothSides(const OrderFormValues& base, const OrderFormValues& mine,
                                         const OrderFormValues& theirs, const std::set<std::string>& heard)
{
    std::set<std::string> names;
    forEachScalar([&](const char* name, auto member) {
        if (model::changedOnBoth(base.*member, mine.*member, theirs.*member)
            || (heard.contains(name) && !(mine.*member == theirs.*member)))
            names.insert(name);
    });
    return names;
}

std::optional<std::vector<OrderItem>> linesToldOver(const std::vector<OrderItem>& base, const std::vector<OrderItem>& mine,
                                                    const std::vector<OrderItem>& theirs)
{
    const auto lineOf = [](const std::vector<OrderItem>& lines, const OrderItem& like) -> const OrderItem* {
        for (const OrderItem& line : lines)
            if (lineKey(line) == lineKey(like))
                return &line;
        return nullptr;
    };
    std::vector<OrderItem> told = base;
    bool any = false;
    for (OrderItem& line : told) {
        const OrderItem* now = lineOf(mine, line);
        const OrderItem* their = lineOf(theirs, line);
        if (!now || !their)
            continue;
        const std::set<std::string> both = model::changedOnBothFields(line, *now, *their);
        if (both.empty())
            continue;
        line = model::withFieldsOf(line, *their, both);
        any = true;
    }
    return any ? std::optional(std::move(told)) : std::nullopt;
}

QString changedMeanwhileText(const std::set<std::string>& fields, const OrderFormValues& theirs,
                             const i18n::Translations& t)
{
    const auto& f = t.app().orders().fields();
    const auto& form = t.createOrUpdateOrderForm();
    const std::vector<NamedValue> entries{
        {"customerName", f.customerName().label(), theirs.customerName},
        {"customerPhone", f.customerPhone().label(), theirs.customerPhone},
        {"customerEmail", form.customerEmail().customerEmail(), theirs.customerEmail},
        {"customerNote", f.customerNote().label(), {}},
        {"shippingAddress", f.shippingAddress().label(), theirs.shippingAddress},
        {"shippingCity", f.shippingCity().label(), theirs.shippingCity},
        {"shippingState", f.shippingState().label(), theirs.shippingState},
        {"shippingCountry", form.shipping().country(), theirs.shippingCountry},
        {"shippingNote", f.shippingNote().label(), {}},
        {"internalNote", form.control().summary().note(), {}},
        {"manualTotal", form.pricing().finalAmount(), theirs.manualTotal},
        {"orderStatus", f.status().label(), orderStatusText(t, theirs.orderStatus)},
        {"paymentStatus", f.paymentStatus().label(), statusText(t, theirs.paymentStatus)},
        {"deliveryStatus", f.deliveryStatus().label(), statusText(t, theirs.deliveryStatus)},
        {"shippingType", f.shippingType().label(), {}},
        {"items", t.app().orders().form().sections().orderItems(), {}},
    };
    return form.errors().changedMeanwhile(namedValues(fields, entries, t));
}

OrderFormValues baseOverAnswer(const OrderFormValues& answered, const OrderFormValues& sent, const OrderFormValues& now)
{
    OrderFormValues out = answered;
    // The same merges the other way: the change from `now` back to `sent`, laid over the answer.
    out.items = linesOver(List<OrderItem>(now.items), List<OrderItem>(sent.items), List<OrderItem>(answered.items),
                          model::GoneEdit::keep)
                    .vector();
    out.customFields = fieldsOver(now.customFields, sent.customFields, answered.customFields);
    return out;
}

std::optional<std::string> fieldMessageOf(const SelvoValidationException& error, const std::string& key)
{
    if (auto message = error.getFieldMessage(key))
        return message;
    const std::string prefix = "customFields.";
    if (key.rfind(prefix, 0) != 0)
        return std::nullopt;
    const std::string id = key.substr(prefix.size());
    if (auto message = error.getFieldMessage(id))
        return message;
    for (const auto& violation : error.errors()) {
        if (violation.field && *violation.field != "customFields")
            continue;
        if (customFieldNamedIn(violation.message) == id)
            return violation.message;
    }
    return std::nullopt;
}

std::optional<std::vector<SelvoViolation>> withoutCustomFieldViolations(const SelvoValidationException& error,
                                                                        const std::string& id)
{
    std::vector<SelvoViolation> kept;
    for (const auto& violation : error.errors())
        if (!violationBelongsToCustomField(violation, id))
            kept.push_back(violation);
    if (kept.size() == error.errors().size())
        return std::nullopt;
    return kept;
}

std::string violationsText(const SelvoViolation* first, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            out += ", ";
        out += first[i].field.value_or("null") + ": " + first[i].message;
    }
    return out;
}

bool isNumericText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

bool isEmailShape(const QString& text)
{
    static const QRegularExpression email(QStringLiteral(
        "^([a-z0-9!#$%&'*+/=?^_`{|}~\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}-]+"
        "(\\.[a-z0-9!#$%&'*+/=?^_`{|}~\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}-]+)*|\"[^\"]*\")"
        "@(([a-z0-9\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}]([a-z0-9\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}._~-]*"
        "[a-z0-9\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}])?)\\.)+"
        "[a-z\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}]([a-z0-9\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}._~-]*"
        "[a-z\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}])?$"));
    return email.match(text.toLower()).hasMatch();
}

QString joinedSummary(const QStringList& parts)
{
    QStringList kept;
    for (const auto& part : parts)
        if (!part.isEmpty())
            kept.push_back(part);
    return kept.join(QStringLiteral(" • "));
}

QString customerSummaryText(const OrderFormValues& values)
{
    return joinedSummary({values.customerName.trimmed(), values.customerPhone.trimmed()});
}

QString controlSummaryText(const OrderFormValues& values, const i18n::Translations& t)
{
    QStringList parts{orderStatusText(t, values.orderStatus), statusText(t, values.paymentStatus),
                      statusText(t, values.deliveryStatus)};
    if (!values.internalNote.trimmed().isEmpty())
        parts.push_back(t.createOrUpdateOrderForm().control().summary().note());
    return parts.join(QStringLiteral(" • "));
}

ItemsTotals itemsTotals(const std::vector<OrderItem>& items)
{
    ItemsTotals totals;
    for (const auto& item : items) {
        totals.count = clampedSum(totals.count, item.quantity.toInt64());
        totals.amount += item.price.toDouble() * item.quantity.toDouble();
    }
    return totals;
}

int heldAddonQuantity(double wanted, std::optional<double> most)
{
    double top = double(std::numeric_limits<int>::max());
    if (most && !std::isnan(*most))
        top = std::clamp(std::floor(*most), 0.0, top);
    if (std::isnan(wanted) || wanted <= 0)
        return 0;
    return int(std::min(std::floor(wanted), top));
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

QString formatTimeAgo(std::int64_t nowMicros, std::int64_t atMicros, const TimeAgoWords& words)
{
    const std::int64_t d = nowMicros - atMicros;
    if (const auto days = d / 86'400'000'000LL; days > 0)
        return QString::number(days) + words.days;
    if (const auto hours = d / 3'600'000'000LL; hours > 0)
        return QString::number(hours) + words.hours;
    if (const auto minutes = d / 60'000'000LL; minutes > 0)
        return QString::number(minutes) + words.minutes;
    return words.now;
}

std::optional<QString> chooseShippingPriceId(const std::vector<QString>& ids, const std::optional<QString>& selected,
                                             const std::optional<QString>& storeDefault)
{
    if (ids.size() == 1)
        return ids.front();
    if (ids.size() > 1) {
        if (selected && std::find(ids.begin(), ids.end(), *selected) != ids.end())
            return selected;
        return ids.front();
    }
    if (storeDefault && !storeDefault->isEmpty())
        return storeDefault;
    return std::nullopt;
}

std::vector<CustomField> customFieldsInForce(const std::optional<Store>& store, const std::vector<OrderItem>& items,
                                             const std::map<std::string, Product>& products)
{
    if (!store)
        return {};
    for (const auto& item : items) {
        const auto found = products.find(item.productId);
        if (found == products.end() || !found->second.integrationsData
            || !found->second.integrationsData->customFieldsData)
            continue;
        const auto& data = *found->second.integrationsData->customFieldsData;
        if (data.useProductFields)
            return data.customFields.vector();
    }
    if (!store->integrations.customFields)
        return {};
    return store->integrations.customFields->definitions.vector();
}

bool isFilledValue(const Json& value)
{
    if (value.isNull())
        return false;
    if (value.isString())
        return !value->get<std::string>().empty();
    if (value.isArray())
        return value.size() > 0;
    return true;
}

int filledCount(const std::vector<CustomField>& fields, const Json& values)
{
    int count = 0;
    for (const auto& field : fields)
        if (values.isObject() && values.contains(field.id) && isFilledValue(values[field.id]))
            ++count;
    return count;
}

bool usesBuiltInGeography(const std::vector<QString>& enabledCountries, const QString& country, const QString& city)
{
    bool cityIsNumber = false;
    city.trimmed().toInt(&cityIsNumber);
    return enabledCountries.empty() || country.trimmed().isEmpty() || cityIsNumber;
}

std::vector<QString> enabledCountriesOf(const std::optional<Store>& store)
{
    std::vector<QString> out;
    if (!store || !store->configs)
        return out;
    std::set<QString> seen;
    for (const auto& country : store->configs->countries) {
        const QString code = QString::fromStdString(country.code).toUpper();
        if (seen.insert(code).second)
            out.push_back(code);
    }
    return out;
}

}  // namespace selvo::ui
