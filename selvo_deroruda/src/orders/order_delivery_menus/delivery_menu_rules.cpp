#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menu_rules.h"

#include "selvo/delivery/order_delivery.h"

#include <algorithm>

namespace selvo::ui::delivery_menus {

std::vector<const CourierDescriptor*> couriersByPlace(const std::vector<CourierDescriptor>& couriers,
                                                      int CourierMenus::*place)
{
    std::vector<const CourierDescriptor*> out;
    for (const CourierDescriptor& c : couriers)
        if (c.menus.*place > 0)
            out.push_back(&c);
    std::stable_sort(out.begin(), out.end(), [place](const CourierDescriptor* a, const CourierDescriptor* b) {
        return a->menus.*place < b->menus.*place;
    });
    return out;
}

std::vector<CourierMenuEntry> rowEntries(const QWidget* context, const std::vector<CourierDescriptor>& couriers,
                                         const Order& order, const Store* store)
{
    std::vector<CourierMenuEntry> sends;
    std::vector<CourierMenuEntry> linked;
    const auto take = [](std::vector<CourierMenuEntry>& out, std::vector<CourierMenuEntry> entries) {
        std::move(entries.begin(), entries.end(), std::back_inserter(out));
    };
    for (const CourierDescriptor* c : couriersByPlace(couriers, &CourierMenus::sendPlace))
        if (c->menus.entries)
            take(sends, c->menus.entries(context, order, store).send);
    for (const CourierDescriptor* c : couriersByPlace(couriers, &CourierMenus::linkedPlace))
        if (c->menus.entries)
            take(linked, c->menus.entries(context, order, store).linked);
    return !linked.empty() || holdsData(deliveryData, order) ? linked : sends;
}

std::vector<CourierMenuEntry> selectionEntries(const QWidget* context, const std::vector<CourierDescriptor>& couriers,
                                               const Store& store, const OrderRefs& selected,
                                               const std::optional<OrderRefs>& visible)
{
    std::vector<CourierMenuEntry> out;
    for (const CourierDescriptor* c : couriersByPlace(couriers, &CourierMenus::selectionPlace)) {
        if (!c->menus.selection)
            continue;
        const bool anyLinked = c->menus.linkId && !selectedOrdersWith(c->menus.linkId, selected, visible).empty();
        for (CourierMenuEntry& e : c->menus.selection(context, store))
            if (!e.needsLinked || anyLinked)
                out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::vector<CourierMenuEntry>> labelEntries(const QWidget* context,
                                                          const std::vector<CourierDescriptor>& couriers,
                                                          const OrderRefs& selected,
                                                          const std::optional<OrderRefs>& visible,
                                                          const std::optional<Store>& store)
{
    const std::vector<const CourierDescriptor*> printing = couriersByPlace(couriers, &CourierMenus::selectionPlace);
    const bool anyLinked = std::any_of(printing.begin(), printing.end(), [&](const CourierDescriptor* c) {
        return c->menus.labels && c->menus.linkId && !selectedOrdersWith(c->menus.linkId, selected, visible).empty();
    });
    if (!anyLinked)
        return std::nullopt;
    std::vector<CourierMenuEntry> out;
    for (const CourierDescriptor* c : printing)
        if (c->menus.labels)
            for (CourierMenuEntry& e : c->menus.labels(context, store))
                out.push_back(std::move(e));
    return out;
}

}  // namespace selvo::ui::delivery_menus
