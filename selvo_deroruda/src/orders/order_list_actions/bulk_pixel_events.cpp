#include "selvo_deroruda/src/orders/order_list_actions/list_actions.h"
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_rules.h"

#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace selvo::ui {

using namespace list_actions;

namespace {

struct PixelEventTexts final {
    QString entry;  // the submenu's
    QString name;   // {eventName}
};

PixelEventTexts metaEventTexts(const i18n::Translations& t, MetaPixelEvent event)
{
    const auto& v = t.ordersView();
    const auto& n = v.pixelEvents().metaPixel();
    switch (event) {
    case MetaPixelEvent::purchase: return {v.sendPurchaseEvents(), n.purchase()};
    case MetaPixelEvent::lead: return {v.sendLeadEvents(), n.lead()};
    case MetaPixelEvent::viewContent: return {v.sendViewContentEvents(), n.viewContent()};
    case MetaPixelEvent::addToCart: return {v.sendAddToCartEvents(), n.addToCart()};
    case MetaPixelEvent::initiateCheckout: return {v.sendInitiateCheckoutEvents(), n.initiateCheckout()};
    case MetaPixelEvent::none: break;
    }
    return {};
}

PixelEventTexts tiktokEventTexts(const i18n::Translations& t, TiktokPixelEvent event)
{
    const auto& v = t.ordersView();
    const auto& n = v.pixelEvents().tiktokPixel();
    switch (event) {
    case TiktokPixelEvent::purchase: return {v.sendPurchaseEvents(), n.purchase()};
    case TiktokPixelEvent::placeAnOrder: return {v.sendPlaceOrderEvents(), n.placeOrder()};
    case TiktokPixelEvent::viewContent: return {v.sendViewContentEvents(), n.viewContent()};
    case TiktokPixelEvent::addToWishlist: return {v.sendAddToWishlistEvents(), n.addToWishlist()};
    case TiktokPixelEvent::search: return {v.sendSearchEvents(), n.search()};
    case TiktokPixelEvent::addPaymentInfo: return {v.sendAddPaymentInfoEvents(), n.addPaymentInfo()};
    case TiktokPixelEvent::addToCart: return {v.sendAddToCartEvents(), n.addToCart()};
    case TiktokPixelEvent::initiateCheckout: return {v.sendInitiateCheckoutEvents(), n.initiateCheckout()};
    case TiktokPixelEvent::completeRegistration: return {v.sendCompleteRegistrationEvents(), n.completeRegistration()};
    case TiktokPixelEvent::none: break;
    }
    return {};
}

using BulkPixelSend = std::function<QCoro::Task<Json>(std::vector<QString> orderIds, QString storeId)>;
// The event's name ({eventName}) in the texts of the moment.
using EventNameOf = std::function<QString(const i18n::Translations&)>;

// A loading mark and the text, over a barrier that taps and Escape do not lift.
Route* openPixelProgress(QWidget* context, Wording text)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("pixelProgress"));
    card->setAutoFillBackground(true);
    card->setStyleSheet(QStringLiteral("#pixelProgress { background: %1; border-radius: 12px; }")
                            .arg(RootScope::themeOf(context).colors.surface.name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(16);
    row->addWidget(new SelvoAnimatedLogo(card));
    auto* line = new QLabel;
    line->setObjectName(QStringLiteral("pixelProgressText"));
    showWording(line, std::move(text), context);
    row->addWidget(line, 1);
    Route::Options options;
    options.barrierDismissible = false;
    options.escapeDismisses = false;
    auto* route = new DialogRoute(options, card);
    route->setObjectName(QStringLiteral("pixelProgressRoute"));
    route->open(OverlayHost::rootOf(context));
    return route;
}

void startBulkPixelFlow(const OrderListActionsHost& host, EventNameOf eventName, const QString& pixelType,
                        std::size_t pixelCount, BulkPixelSend send)
{
    QWidget* context = host.screen;
    if (!context || !host.selectedOrders)
        return;
    const std::size_t count = host.selectedOrders().size();
    if (count == 0)
        return;
    const std::optional<Store> store = currentStoreOf(host);
    if (!store)
        return;
    const QString n = QString::number(count);

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    auto* question = new QLabel;
    question->setObjectName(QStringLiteral("pixelQuestion"));
    question->setWordWrap(true);
    column->addWidget(question);
    auto* note = new QLabel;
    note->setObjectName(QStringLiteral("pixelNote"));
    showInLanguage(fields, context, [=](const i18n::Translations& now) {
        const auto& words = now.ordersView().pixelEvents();
        question->setText(
            i18n::fillTokens(words.confirmSendEventsForAllSelected(), {{u"eventName", eventName(now)}, {u"pixelType", pixelType}}));
        note->setText(
            i18n::fillTokens(words.eventsWillBeSentToPixel(), {{u"count", n}, {u"pixelCount", QString::number(pixelCount)}}));
    });
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;")
                            .arg(RootScope::themeOf(context).colors.onSurfaceVariant.name()));
    column->addWidget(note);

    const Wording sending = [eventName](const i18n::Translations& now) {
        return i18n::fillTokens(now.ordersView().pixelEvents().sendingEvents(), {{u"eventName", eventName(now)}});
    };
    const QString storeId = QString::fromStdString(store->id);
    FormDialog::Options o;
    o.title = [eventName, n](const i18n::Translations& now) {
        return i18n::fillTokens(now.ordersView().pixelEvents().sendEventsForOrders(), {{u"eventName", eventName(now)}, {u"count", n}});
    };
    o.fields = fields;
    o.showCancelButton = true;
    o.submitLabel = [](const i18n::Translations& now) { return now.ordersView().pixelEvents().sendEvents(); };
    o.submitIcon = icons::rounded("send");
    o.onSubmit = [host, send, eventName, sending, storeId]() -> QCoro::Task<std::any> {
        QPointer<Route> progress = host.screen ? openPixelProgress(host.screen, sending) : nullptr;
        std::vector<QString> ids;
        for (const OrderRef& o : host.screen ? host.selectedOrders() : std::vector<OrderRef>{})
            ids.push_back(QString::fromStdString(o->id));
        std::optional<Wording> failure;
        bool lost = false;
        PixelSendCounts counts;
        try {
            const Json answer = co_await send(ids, storeId);
            counts = pixelSendCountsOf(answer);
        } catch (...) {
            lost = answerLost(std::current_exception());
            failure = failureWording(std::current_exception());
        }
        if (progress)
            progress->dismiss();
        if (!host.screen)
            co_return std::any();
        // The events may have been counted: the selection stays, sending again is the merchant's.
        if (lost) {
            showMayHaveGoneThrough(host.screen);
            co_return std::any();
        }
        // The bars read their texts as they show and again on a language switch.
        if (failure) {
            const Wording failed = [eventName, why = *failure](const i18n::Translations& now) {
                return i18n::fillTokens(now.ordersView().pixelEvents().errorSendingEvents(),
                                        {{u"eventName", eventName(now)}, {u"error", why.in(now)}});
            };
            showErrorSnackBar(host.screen, failed);
            co_return std::any();
        }
        if (host.clearSelection)
            host.clearSelection();
        const QString successful = QString::number(counts.successful);
        if (counts.failed == 0) {
            const Wording allSent = [eventName, successful](const i18n::Translations& now) {
                return i18n::fillTokens(now.ordersView().pixelEvents().successfullySentEventsForAllOrders(),
                                        {{u"eventName", eventName(now)}, {u"successfulEvents", successful}});
            };
            showSuccessSnackBar(host.screen, allSent);
        } else {
            const Wording someFailed = [successful, failedEvents = QString::number(counts.failed),
                                        total = QString::number(counts.total)](const i18n::Translations& now) {
                return i18n::fillTokens(now.ordersView().pixelEvents().successfullySentEventEventFailedOut(),
                                        {{u"successfulEvents", successful}, {u"failedEvents", failedEvents},
                                         {u"totalOrders", total}});
            };
            showErrorSnackBar(host.screen, someFailed);
        }
        co_return std::any();
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("bulkPixelDialog"));
    openFormDialog(context, dialog);
}

QAction* addHeader(QMenu& menu, const QString& text)
{
    QAction* header = menu.addAction(text);
    header->setEnabled(false);
    return header;
}

}  // namespace

void sendBulkMetaPixelEvents(const OrderListActionsHost& host, MetaPixelEvent event)
{
    const std::optional<Store> store = currentStoreOf(host);
    if (!host.screen || !store)
        return;
    const auto& meta = store->integrations.metaPixel;
    BulkPixelSend send = [event, calls = host.calls](std::vector<QString> ids, QString storeId) {
        return calls->sendMetaPixelEvents(event, std::move(ids), std::move(storeId));
    };
    startBulkPixelFlow(host, [event](const i18n::Translations& t) { return metaEventTexts(t, event).name; },
                       QStringLiteral("Meta Pixel"),
                       meta ? meta->pixels.size() : 0, std::move(send));
}

void sendBulkTiktokPixelEvents(const OrderListActionsHost& host, TiktokPixelEvent event)
{
    const std::optional<Store> store = currentStoreOf(host);
    if (!host.screen || !store)
        return;
    const auto& tiktok = store->integrations.tiktokPixel;
    BulkPixelSend send = [event, calls = host.calls](std::vector<QString> ids, QString storeId) {
        return calls->sendTiktokPixelEvents(event, std::move(ids), std::move(storeId));
    };
    startBulkPixelFlow(host, [event](const i18n::Translations& t) { return tiktokEventTexts(t, event).name; },
                       QStringLiteral("TikTok Pixel"),
                       tiktok ? tiktok->pixels.size() : 0, std::move(send));
}

void addBulkPixelEventsMenu(QMenu& menu, const OrderListActionsHost& host)
{
    const std::optional<Store> store = currentStoreOf(host);
    const bool meta = metaPixelUsable(store);
    const bool tiktok = tiktokPixelUsable(store);
    if (!meta && !tiktok)
        return;
    const i18n::Translations& t = ordersTexts(host.screen);
    QMenu* pixels = menu.addMenu(t.ordersView().ui().sendMetaPixelEvents());
    pixels->setObjectName(QStringLiteral("bulkPixelMenu"));
    if (meta) {
        addHeader(*pixels, QStringLiteral("Meta Pixel"));
        for (const MetaPixelEvent event : kBulkMetaEvents) {
            QAction* entry = pixels->addAction(metaEventTexts(t, event).entry);
            entry->setObjectName(QStringLiteral("meta_") + QString::fromLatin1(platformEventName(event).data(),
                                                                                 qsizetype(platformEventName(event).size())));
            QObject::connect(entry, &QAction::triggered, pixels, [host, event] { sendBulkMetaPixelEvents(host, event); });
        }
        if (tiktok)
            pixels->addSeparator();
    }
    if (tiktok) {
        addHeader(*pixels, QStringLiteral("TikTok Pixel"));
        for (const TiktokPixelEvent event : kBulkTiktokEvents) {
            QAction* entry = pixels->addAction(tiktokEventTexts(t, event).entry);
            entry->setObjectName(QStringLiteral("tiktok_") + QString::fromLatin1(platformEventName(event).data(),
                                                                                   qsizetype(platformEventName(event).size())));
            QObject::connect(entry, &QAction::triggered, pixels,
                             [host, event] { sendBulkTiktokPixelEvents(host, event); });
        }
    }
}

}  // namespace selvo::ui
