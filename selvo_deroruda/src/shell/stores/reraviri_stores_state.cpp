#include "selvo_deroruda/src/shell/stores/reraviri_stores_state.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <array>

namespace selvo::ui {

namespace {

constexpr std::array<const char*, 16> kStatusNames{
    "initial",  "loading",  "loaded",     "loadError",      "finding",        "found",
    "findError", "creating", "created",   "createError",    "updating",       "updated",
    "updateError", "loadingProducts", "loadedProducts", "loadProductsError",
};

template <typename T>
OrderedJson listJson(const std::vector<T>& items)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& item : items)
        out.push_back(*item.toJson());
    return out;
}

template <typename T>
QString listText(const std::vector<T>& items)
{
    QStringList parts;
    for (const auto& item : items)
        parts << QString::fromStdString(item.toString());
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

template <typename T>
QString optionalText(const std::optional<T>& value)
{
    return value ? QString::fromStdString(value->toString()) : QStringLiteral("null");
}

}  // namespace

QString toWire(ReraviriStoresStatus status)
{
    return QString::fromLatin1(kStatusNames[static_cast<std::size_t>(status)]);
}

QString toString(ReraviriStoresStatus status)
{
    return QStringLiteral("ReraviriStoresStatus.") + toWire(status);
}

ReraviriStoresState ReraviriStoresState::copyWith(ReraviriStoresStateChanges changes) const
{
    ReraviriStoresState next;
    next.status = changes.status.value_or(status);
    next.stores = changes.stores ? std::move(*changes.stores) : stores;
    next.pendingInvites = changes.pendingInvites ? std::move(*changes.pendingInvites) : pendingInvites;
    next.store = changes.store.applyTo(store);
    next.summary = changes.summary.applyTo(summary);
    next.shippingMethods = changes.shippingMethods.applyTo(shippingMethods);
    next.error = changes.error.applyTo(error);
    next.errorMessage = changes.errorMessage.applyTo(errorMessage);
    return next;
}

const Store* ReraviriStoresState::storeById(const std::string& id) const
{
    for (const auto& entry : stores)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

Json ReraviriStoresState::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["status"] = toWire(status).toStdString();
    out["stores"] = listJson(stores);
    out["pendingInvites"] = listJson(pendingInvites);
    out["store"] = store ? *store->toJson() : OrderedJson();
    out["summary"] = summary ? *summary->toJson() : OrderedJson();
    out["shippingMethods"] = shippingMethods ? listJson(*shippingMethods) : OrderedJson();
    out["error"] = error ? *error->toJson() : OrderedJson();
    out["errorMessage"] = errorMessage ? OrderedJson(errorMessage->toStdString()) : OrderedJson();
    return Json(std::move(out));
}

QString ReraviriStoresState::toString() const
{
    return QStringLiteral("ReraviriStoresState(status: %1, stores: %2, pendingInvites: %3, store: %4, summary: %5, "
                          "shippingMethods: %6, error: %7, errorMessage: %8)")
        .arg(selvo::ui::toString(status), listText(stores), listText(pendingInvites), optionalText(store),
             optionalText(summary), shippingMethods ? listText(*shippingMethods) : QStringLiteral("null"),
             optionalText(error), errorMessage ? *errorMessage : QStringLiteral("null"));
}

}  // namespace selvo::ui
