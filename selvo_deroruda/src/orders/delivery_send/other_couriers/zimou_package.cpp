#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_package.h"

#include "selvo/core/model/number_sums.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_matching.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo::ui {


ZimouNames zimouNames(const std::optional<std::string>& name, const QString& customer)
{
    if (!name)
        return {customer.toStdString(), customer.toStdString()};
    std::vector<std::string> words;
    std::size_t from = 0;
    while (true) {
        const std::size_t space = name->find(' ', from);
        words.push_back(name->substr(from, space == std::string::npos ? std::string::npos : space - from));
        if (space == std::string::npos)
            break;
        from = space + 1;
    }
    return {words.front(), words.back()};
}

std::string zimouItemSummary(const OrderItem& item)
{
    QString name = QString::fromStdString(item.productName);
    if (name.size() > 20)
        name = name.left(20) + QStringLiteral("...");
    std::string offer;
    if (item.offerName && !item.offerName->empty())
        offer = "(" + *item.offerName + ")";
    return name.toStdString() + " " + item.variantPath.value_or("") + " " + offer;
}

std::string zimouObservation(const Order& order, const QString& orderFromStore)
{
    std::string out;
    for (std::size_t i = 0; i < order.items.size(); ++i)
        out += (i ? ", " : "") + zimouItemSummary(order.items[i]);
    return out.empty() ? orderFromStore.toStdString() : out;
}

std::int64_t zimouQuantity(const Order& order)
{
    std::int64_t sum = 0;
    for (const auto& item : order.items)
        sum = clampedSum(sum, item.quantity.toInt64());
    return std::clamp<std::int64_t>(sum, 1, 10000);
}

std::optional<std::int64_t> zimouWilayaNumber(const std::optional<std::string>& state)
{
    if (!state)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = QString::fromStdString(*state).trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

ZimouForm zimouInitialForm(const Order& order, const ZimouTexts& texts)
{
    ZimouForm form;
    const ZimouNames names = zimouNames(order.customerName, texts.customer);
    form.firstName = names.first;
    form.lastName = names.last;
    form.phone = order.customerPhone.value_or("");
    form.address = order.shippingAddress && !order.shippingAddress->empty() ? *order.shippingAddress : "unknown";
    form.wilayaId = zimouWilayaNumber(order.shippingState).value_or(16);
    form.observation = zimouObservation(order, texts.orderFromStore);
    form.quantity = zimouQuantity(order);
    form.price = order.total.toInt64();
    return form;
}

std::string zimouDeliveryTypeWire(int type)
{
    if (type == 3)
        return "point relais";
    if (type == 11)
        return "Flexible";
    return "Express";
}

Json zimouSendBody(const Order& order, const ZimouForm& form, const std::string& wilaya, const std::string& commune)
{
    auto positive = [](std::int64_t value) { return value > 0 ? OrderedJson(value) : OrderedJson(); };
    OrderedJson volumetric;
    if (form.length > 0 || form.width > 0 || form.height > 0)
        volumetric = {{"length", positive(form.length)}, {"width", positive(form.width)}, {"height", positive(form.height)}};
    OrderedJson body = {{"type", "ecommerce"},
                        {"name", order.id},
                        {"client_last_name", form.lastName},
                        {"client_first_name", form.firstName},
                        {"client_phone", form.phone},
                        {"address", form.address},
                        {"order_id", order.id},
                        {"price", std::to_string(form.price)},
                        {"free_delivery", form.freeDelivery ? "1" : "0"},
                        {"delivery_type", zimouDeliveryTypeWire(form.deliveryType)},
                        {"wilaya", wilaya},
                        {"commune", commune},
                        {"can_be_opened", form.canBeOpened},
                        {"client_phone2", form.phone2.empty() ? OrderedJson() : OrderedJson(form.phone2)},
                        {"quantity_items", form.quantity},
                        {"observation", form.observation},
                        {"weight", positive(form.weight)},
                        {"volumetric", volumetric}};
    return Json(std::move(body));
}

std::optional<std::int64_t> zimouCommuneOf(const Order& order, std::int64_t wilaya, const std::vector<ZimouCity>& cities)
{
    if (zimouWilayaNumber(order.shippingState) != wilaya || !order.shippingCity)
        return std::nullopt;
    QString name = QString::fromStdString(*order.shippingCity).trimmed();
    bool position = false;
    const int code = name.toInt(&position);
    if (position) {
        const auto city = code > 0 ? getCityByCode(QString::number(code), QString::number(wilaya)) : std::nullopt;
        if (!city)
            return std::nullopt;
        name = city->name;
    }
    const auto plain = [](const QString& text) {
        QString folded = text.normalized(QString::NormalizationForm_D);
        folded.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        return normalizeString(folded);
    };
    const QString wanted = plain(name);
    if (wanted.isEmpty())
        return std::nullopt;
    std::optional<std::int64_t> best;
    double bestScore = 0.8;  // below this a name is another commune
    for (const ZimouCity& city : cities) {
        const QString candidate = plain(QString::fromStdString(city.name));
        if (candidate == wanted)
            return city.id;
        if (const double score = calculateSimilarity(candidate, wanted); score > bestScore) {
            bestScore = score;
            best = city.id;
        }
    }
    return best;
}

std::optional<ZimouState> zimouWilayaOf(const std::vector<ZimouState>& states, const std::optional<std::string>& state)
{
    const auto number = zimouWilayaNumber(state);
    if (!number)
        return std::nullopt;
    const auto it = std::find_if(states.begin(), states.end(), [&](const ZimouState& s) { return s.id == *number; });
    return it == states.end() ? std::nullopt : std::optional(*it);
}

std::optional<Json> buildZimouPackage(const Order& order, const std::vector<ZimouState>& states, const ZimouTexts& texts)
{
    const auto wilaya = zimouWilayaOf(states, order.shippingState);
    if (!wilaya)
        return std::nullopt;
    const ZimouNames names = zimouNames(order.customerName, texts.customer);
    OrderedJson package = {
        {"type", "ecommerce"},
        {"name", order.id},
        {"client_last_name", names.last},
        {"client_first_name", names.first},
        {"client_phone", order.customerPhone.value_or("")},
        {"address", order.shippingAddress && !order.shippingAddress->empty() ? *order.shippingAddress : "unknown"},
        {"order_id", order.id},
        {"price", std::to_string(order.total.toInt64())},
        {"free_delivery", "0"},
        {"delivery_type", "2"},
        {"wilaya", wilaya->name},
        {"commune", wilaya->name},
        {"can_be_opened", false},
        {"client_phone2", nullptr},
        {"quantity_items", zimouQuantity(order)},
        {"observation", zimouObservation(order, texts.orderFromStore)},
        {"weight", 1},
        {"volumetric", {{"length", 10}, {"width", 10}, {"height", 10}}}};
    return Json(std::move(package));
}

}  // namespace selvo::ui
