// ZR Express, Maystro Delivery and MDM Express in the orders list's delivery menus.
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zr_maystro_mdm_couriers.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

namespace selvo::ui {

namespace {

struct LinkedCourierTexts final {
    QString send;      // a row's send and the selection's hand-over
    QString followUp;  // a linked row's first entry: its label, or its tracking id copied
    QString cancel;    // a linked row's cancel and the selection's
    QString allSent;   // the selection holds only orders already linked
    QString labels;    // the selection's labels, for a courier that prints them
};

// A courier that links an order by an id: its row sends while the store has it
// on, a linked row follows up and cancels, the selection cancels links and
// hands over the rest.
struct LinkedCourier final {
    std::string_view key;
    int sendPlace = 0;
    int linkedPlace = 0;
    int selectionPlace = 0;
    bool (*on)(const Store& store) = nullptr;
    LinkId linkId = nullptr;
    // Object names: "rowSend" + name, "rowPrint" + name, "rowCancel" + name,
    // "cancelLink" + name, "sendTo" + name, "print" + name + "Labels".
    const char* name = "";
    LinkedCourierTexts (*texts)(const i18n::TranslationsOrdersViewAr& t) = nullptr;
    // The linked row's first entry copies the tracking id instead of printing
    // the label, and the follow-ups show only while the store has it on.
    bool copiesTracking = false;
    // The selection's hand-over comes before its cancel and sends a single
    // order alone (`menu_entries::handOver`'s `oneAlone`).
    bool handOverFirst = false;
    std::optional<CourierMenuIcon> cancelLinksIcon;
    bool printsLabels = false;
};

QString named(const char* prefix, const LinkedCourier& c, const char* suffix = "")
{
    return QString::fromLatin1(prefix) + QString::fromLatin1(c.name) + QString::fromLatin1(suffix);
}

CourierMenuEntry copyTracking(const LinkedCourier& c, QString text, const Order& order)
{
    const QString tracking = QString::fromStdString(c.linkId(order).value_or(std::string()));
    return {.text = std::move(text),
            .objectName = QStringLiteral("rowCopyMdmTracking"),
            .icon = menu_entries::logo(c.key),
            .run = [tracking](const MenuHost& host) {
                QWidget* screen = host->context();
                if (!screen)
                    return;
                UrlLauncher::of(screen)->copyText(tracking);
                showSuccessSnackBar(screen,
                                    [](const i18n::Translations& t) {
                                        return t.ordersView().deliveryServices().mdmTrackingIdCopied();
                                    });
            }};
}

CourierMenus menusOf(const LinkedCourier& c)
{
    CourierMenus out{.sendPlace = c.sendPlace, .linkedPlace = c.linkedPlace, .selectionPlace = c.selectionPlace};
    out.entries = [c](const QWidget* context, const Order& order, const Store* store) {
        const LinkedCourierTexts t = c.texts(RootScope::translationsOf(context).ordersView());
        const Store s = store ? *store : Store{};
        CourierRowEntries row;
        const bool on = store && c.on(*store);
        if (on)
            row.send.push_back(menu_entries::send(c.key, t.send, named("rowSend", c), order, s, menu_entries::logo(c.key)));
        if ((c.copiesTracking && !on) || !isLinkedBy(c.linkId, order))
            return row;
        row.linked = {c.copiesTracking ? copyTracking(c, t.followUp, order)
                                       : menu_entries::print(c.key, t.followUp, named("rowPrint", c), order, s, menu_entries::logo(c.key)),
                      menu_entries::cancel(c.key, t.cancel, named("rowCancel", c), order, s)};
        return row;
    };
    out.selection = [c](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
        if (!c.on(store))
            return {};
        const LinkedCourierTexts t = c.texts(RootScope::translationsOf(context).ordersView());
        CourierMenuEntry cancel = menu_entries::cancelLinks({c.key, t.cancel, named("cancelLink", c), store, c.cancelLinksIcon});
        const Wording allSent = [texts = c.texts](const i18n::Translations& in) { return texts(in.ordersView()).allSent; };
        CourierMenuEntry handOver = menu_entries::handOver({c.key, t.send, named("sendTo", c), store}, c.linkId, allSent, c.handOverFirst);
        if (c.handOverFirst)
            return {std::move(handOver), std::move(cancel)};
        return {std::move(cancel), std::move(handOver)};
    };
    if (c.printsLabels)
        // Offered only while the store has the courier on.
        out.labels = [c](const QWidget* context, const std::optional<Store>& store) -> std::vector<CourierMenuEntry> {
            if (!store || !c.on(*store))
                return {};
            const LinkedCourierTexts t = c.texts(RootScope::translationsOf(context).ordersView());
            return {menu_entries::printLabels(c.key, t.labels, named("print", c, "Labels"), store)};
        };
    out.linkId = c.linkId;
    return out;
}

}  // namespace

CourierMenus zrexpressMenus()
{
    return menusOf({.key = courier::zrexpress,
                    .sendPlace = 7,
                    .linkedPlace = 3,
                    .selectionPlace = 8,
                    .on = [](const Store& s) { return switchedOn(s.integrations.zrexpress); },
                    .linkId = zrexpressParcelId,
                    .name = "Zrexpress",
                    .texts = [](const i18n::TranslationsOrdersViewAr& t) -> LinkedCourierTexts {
                        return {.send = t.deliveryServices().sendToZrExpress(),
                                .followUp = t.printLabelZrExpress(),
                                .cancel = t.cancelLinkWithZrExpress(),
                                .allSent = t.deliveryServices().allSelectedOrdersAreAlreadySent3(),
                                .labels = t.printZrExpressLabels()};
                    },
                    .printsLabels = true});
}

CourierMenus maystroMenus()
{
    return menusOf({.key = courier::maystroDelivery,
                    .sendPlace = 9,
                    .linkedPlace = 5,
                    .selectionPlace = 10,
                    .on = [](const Store& s) { return switchedOn(s.integrations.maystroDelivery); },
                    .linkId = maystroDeliveryOrderId,
                    .name = "Maystro",
                    .texts = [](const i18n::TranslationsOrdersViewAr& t) -> LinkedCourierTexts {
                        return {.send = t.deliveryServices().sendToMaystro(),
                                .followUp = t.printLabelMaystro(),
                                .cancel = t.deliveryServices().cancelLinkWithMaystro(),
                                .allSent = t.deliveryServices().allSelectedOrdersAreAlreadySent()};
                    }});
}

CourierMenus mdmExpressMenus()
{
    return menusOf({.key = courier::mdmExpress,
                    .sendPlace = 8,
                    .linkedPlace = 4,
                    .selectionPlace = 9,
                    .on = [](const Store& s) { return switchedOn(s.integrations.mdmExpress); },
                    .linkId = mdmExpressTrackingId,
                    .name = "MdmExpress",
                    .texts = [](const i18n::TranslationsOrdersViewAr& t) -> LinkedCourierTexts {
                        return {.send = t.deliveryServices().sendToMdmExpress(),
                                .followUp = t.deliveryServices().copyMdmTrackingId(),
                                .cancel = t.deliveryServices().cancelLinkWithMdmExpress(),
                                .allSent = t.deliveryServices().allSelectedOrdersAreAlreadySent2()};
                    },
                    .copiesTracking = true,
                    .handOverFirst = true,
                    .cancelLinksIcon = CourierMenuIcon{.thin = 58616}});
}

}  // namespace selvo::ui
