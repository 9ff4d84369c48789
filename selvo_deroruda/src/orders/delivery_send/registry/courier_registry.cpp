#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/delivery_log.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QStringList>

#include <algorithm>
#include <set>

namespace selvo::ui {

CourierDescriptor::SendMany bulkDialog(QCoro::Task<> (*show)(QWidget*, std::vector<Order>, Store))
{
    return [show](QWidget* context, std::vector<Order> orders, Store store, std::function<void()>) {
        return show(context, std::move(orders), std::move(store));
    };
}

CourierDescriptor::SendMany bulkDialog(QCoro::Task<> (*show)(QWidget*, std::vector<Order>, Store, DeliveryCallsRef),
                                       DeliveryCallsRef calls)
{
    return [show, calls](QWidget* context, std::vector<Order> orders, Store store, std::function<void()>) {
        return show(context, std::move(orders), std::move(store), calls);
    };
}

CourierDescriptor::SendOne sendDialog(QCoro::Task<> (*show)(QWidget*, Order, Store, DeliveryCallsRef),
                                      DeliveryCallsRef calls)
{
    return [show, calls](QWidget* context, Order order, Store store) {
        return show(context, std::move(order), std::move(store), calls);
    };
}

std::vector<std::string> labelNumbers(const std::vector<Order>& orders, std::optional<std::string> (*read)(const Order&))
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Order& order : orders) {
        std::optional<std::string> number;
        try {
            number = read(order);
        } catch (const std::exception&) {
        }
        if (number && !number->empty() && seen.insert(*number).second)
            out.push_back(*number);
    }
    return out;
}

Wording deliveryFailureWording(const std::exception_ptr& failure, const QString& separator)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SelvoValidationException& e) {
        QStringList lines;
        for (const std::string& m : e.messages())
            lines << QString::fromStdString(m);
        return lines.join(separator);
    } catch (const DeliveryStateError&) {
        return deliveryStateWording(failure);
    } catch (const HandoverException&) {
        return deliveryStateWording(failure);
    } catch (const CourierNotConnected&) {
        return [](const i18n::Translations& t) { return t.ordersView().deliveryServices().storeNotConnectedToCourier(); };
    } catch (const YalidineApiException& e) {
        if (!e.said().empty())
            return QString::fromStdString(e.said());
    } catch (const DeliveryRefusal& e) {
        if (*e.what())
            return QString::fromUtf8(e.what());  // the courier's own words
    } catch (...) {
    }
    return failureWording(failure);
}

std::optional<Wording> plainUnlinkFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CourierNotConnected&) {
        return std::nullopt;
    } catch (...) {
        return deliveryFailureWording(failure, QStringLiteral("\n"));
    }
}

Wording courierSendLabel()
{
    return [](const i18n::Translations& t) { return t.ordersView().send(); };
}

Glyph courierSendIcon() { return icons::rounded("send", true); }

CourierUnlinkTexts confirmCancelTexts(const i18n::Translations& texts, QString title)
{
    const auto& ds = texts.ordersView().deliveryServices();
    return {.title = std::move(title),
            .warning = ds.confirmCancelLink(),
            .submit = ds.cancelSending(),
            .success = ds.linkCancelledSuccessfully()};
}

CourierRegistry* CourierRegistry::of(const QObject* context)
{
    auto* scope = RootScope::of(context);
    return scope ? scope->holder<CourierRegistry>() : nullptr;
}

void CourierRegistry::add(CourierDescriptor descriptor)
{
    const auto held = std::find_if(m_couriers.begin(), m_couriers.end(),
                                   [&](const CourierDescriptor& c) { return c.key == descriptor.key; });
    if (held != m_couriers.end())
        *held = std::move(descriptor);
    else
        m_couriers.push_back(std::move(descriptor));
}

const CourierDescriptor* CourierRegistry::find(std::string_view key) const
{
    const auto held =
        std::find_if(m_couriers.begin(), m_couriers.end(), [&](const CourierDescriptor& c) { return c.key == key; });
    return held != m_couriers.end() ? &*held : nullptr;
}

const std::vector<CourierDescriptor>& registeredCouriers(const QObject* context)
{
    static const std::vector<CourierDescriptor> none;
    const CourierRegistry* registry = CourierRegistry::of(context);
    return registry ? registry->all() : none;
}

QList<QWidget*> courierCards(QWidget* parent, const Store& store, CourierCard::Section section, bool onboarding)
{
    QList<QWidget*> cards;
    const CourierRegistry* registry = CourierRegistry::of(parent);
    if (!registry)
        return cards;
    for (const CourierDescriptor& courier : registry->all())
        if (courier.card.make && courier.card.section == section && (!onboarding || courier.card.onboarding))
            cards.append(courier.card.make(parent, store));
    return cards;
}

QCoro::Task<> syncCouriers(QPointer<QWidget> context, Store store, bool force)
{
    std::vector<std::pair<std::string, decltype(CourierDescriptor::sync)>> syncs;
    for (const CourierDescriptor& courier : registeredCouriers(context))
        if (courier.sync)
            syncs.emplace_back(courier.key, courier.sync);
    for (const auto& [key, sync] : syncs) {
        if (!context)
            co_return;
        try {
            auto syncing = sync(context, store, force);
            const std::optional<QString> done = co_await std::move(syncing);
            if (done && context)
                showSuccessSnackBar(context, *done);
        } catch (const std::exception& e) {
            qCInfo(deliveryLog).noquote() << QString::fromStdString(key) << "sync failed:" << e.what();
        }
    }
}

}  // namespace selvo::ui
