#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/mdm_express_dialogs.h"

#include "selvo/core/validation_exception.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/mdm_express/mdm_express_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_mdm_express.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/courier_city_metadata.h"
#include "selvo_deroruda/src/orders/order_actions/parcel_send_form_dialog.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(mdmLog, "selvo.ui.mdmExpress")

QString mdmCount(QString text, const char* key, std::size_t n)
{
    return text.replace(QLatin1Char('{') + QLatin1String(key) + QLatin1Char('}'), QString::number(n));
}

bool mdmAlreadySent(const Order& order)
{
    try {
        const auto tracking = mdmExpressTrackingId(order);
        return tracking && !tracking->empty();
    } catch (const std::exception&) {
        return false;
    }
}

// Yes only for the Send button.
QCoro::Task<bool> confirmMdmBatch(QWidget* context, std::size_t count)
{
    const Theme& theme = RootScope::themeOf(context);
    // Its texts follow a language switch while it asks.
    auto* message = new QLabel;
    message->setObjectName(QStringLiteral("mdmConfirmText"));
    message->setWordWrap(true);
    showWording(message, [count](const i18n::Translations& t) {
        return mdmCount(t.ordersView().deliveryServices().sendOrderInOneBatchTo(), "count", count);
    }, context);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("mdmConfirmCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, [](const i18n::Translations& t) { return t.ordersView().cancel(); }, context);
    auto* send = new QPushButton;
    send->setObjectName(QStringLiteral("mdmConfirmSend"));
    send->setProperty("variant", QStringLiteral("filled"));
    showWording(send, [](const i18n::Translations& t) { return t.ordersView().send(); }, context);
    const Wording heading = [](const i18n::Translations& t) {
        return t.ordersView().deliveryServices().sendToMdmExpressBulk();
    };
    QWidget* title =
        makeTitleRow(icons::rounded("local_shipping"), heading, theme.colors.primary, QStringLiteral("mdmConfirmTitle"));
    Route* route = showIconDialog(context, title, message, {cancel, send});
    route->setObjectName(QStringLiteral("mdmConfirmRoute"));
    QPointer<Route> guard(route);
    QObject::connect(cancel, &QPushButton::clicked, route, [guard] {
        if (guard)
            guard->close(false);
    });
    QObject::connect(send, &QPushButton::clicked, route, [guard] {
        if (guard)
            guard->close(true);
    });
    auto result = route->result<bool>();
    const std::optional<bool> answer = co_await result;
    co_return answer.value_or(false);
}

Route* openMdmLoading(QWidget* context)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("mdmLoading"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#mdmLoading { background: %1; border-radius: 16px; }")
                           .arg(RootScope::themeOf(context).colors.surface.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(16);
    auto* logo = new SelvoAnimatedLogo({});
    logo->setFixedSize(24, 24);
    row->addWidget(logo);
    auto* sending = new QLabel;
    sending->setObjectName(QStringLiteral("mdmLoadingText"));
    showWording(sending, [](const i18n::Translations& t) { return t.ordersView().deliveryServices().sendingToMdmExpress(); },
                context);
    row->addWidget(sending);
    Route::Options options;
    options.barrierDismissible = false;
    options.escapeDismisses = false;
    auto* route = new DialogRoute(options, box);
    route->setObjectName(QStringLiteral("mdmLoadingRoute"));
    route->open(OverlayHost::rootOf(context));
    return route;
}

}  // namespace

QCoro::Task<> showSendToMdmExpressDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls)
{
    if (!store.integrations.mdmExpress)
        co_return;
    const MdmExpressDeliveryIntegration integration = *store.integrations.mdmExpress;
    const std::string storeId = store.id;
    const QString noCityId = storesTexts(context).mdmExpress().send().chooseCommuneThatHasMdmCity();
    ParcelSendFormBindings bindings;
    bindings.title = [](const i18n::Translations& t) { return t.mdmExpress().send().sendToMdmExpress(); };
    bindings.successMessage = [](const i18n::Translations& t) { return t.mdmExpress().send().sentToMdmExpress(); };
    bindings.send = [integration, storeId, noCityId, calls](Order order, ParcelSendRequest request) -> QCoro::Task<> {
        const QString cityId = QString::fromStdString(request.deliveryAddress.cityTerritoryId.value_or("")).trimmed();
        if (cityId.isEmpty())
            throw SelvoValidationException(
                {SelvoViolation{.message = noCityId.toStdString(), .field = std::string("deliveryAddress.cityTerritoryId")}});
        MdmExpressDeliveryService service(integration, calls->client, storeId);
        co_await service.send(std::move(order), std::move(request));
    };
    // No offices marked; the wilaya's ZR Express hub is still taken as its hub.
    bindings.wilayaHub = [calls](std::string country, std::string code) {
        return zrexpressWilayaHub(calls, std::move(country), std::move(code));
    };
    bindings.useParcelSendTexts = true;
    co_await showParcelSendFormDialog(context, std::move(bindings), std::move(order), std::move(store),
                                      mdmExpressTerritoryIdsFromCity);
}

QCoro::Task<> showBulkSendToMdmExpressDialog(QWidget* context, std::function<void()> afterSend,
                                             std::vector<Order> orders, Store store, DeliveryCallsRef calls)
{
    QPointer<QWidget> view(context);
    if (!store.integrations.mdmExpress || !store.integrations.mdmExpress->active) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().mdmExpressServiceIsNotEnabled();
        });
        co_return;
    }
    const Wording allSent = [](const i18n::Translations& t) {
        return t.ordersView().deliveryServices().allSelectedOrdersAreAlreadySent2();
    };
    const bool yes = co_await confirmMdmBatch(context, orders.size());
    if (!yes || !view)
        co_return;

    QPointer<Route> loading = openMdmLoading(context);
    // Closes our own loading dialog, once; never the screen under it.
    auto closeLoading = [&loading] {
        if (loading && !loading->isCompleted())
            loading->dismiss();
        loading = nullptr;
    };
    try {
        std::vector<Order> toSend;
        std::vector<ParcelSendRequest> requests;
        ParcelCommuneCache communes;  // each wilaya's communes asked once
        QElapsedTimer sinceYield;
        sinceYield.start();
        for (const Order& order : orders) {
            if (mdmAlreadySent(order))
                continue;
            if (sinceYield.elapsed() >= 8) {  // requests from cached lists build without waiting
                co_await yieldToEventLoop();
                sinceYield.restart();
            }
            ParcelSendRequest request =
                co_await buildParcelSendRequestFromOrder(order, store, mdmExpressTerritoryIdsFromCity, &communes);
            toSend.push_back(order);
            requests.push_back(std::move(request));
        }
        if (toSend.empty()) {
            closeLoading();
            if (view)
                showSnackBar(view, allSent);
            co_return;
        }
        const std::size_t total = toSend.size();
        MdmExpressDeliveryService service(*store.integrations.mdmExpress, calls->client, store.id);
        const DeliveryBulkSendApiResult result = co_await service.sendMany(std::move(toSend), std::move(requests));
        closeLoading();
        if (!view)
            co_return;
        const std::size_t created = result.created.size();
        const std::size_t failed = result.failed.size() + result.notRecorded.size();
        qCInfo(mdmLog) << "MDM Express batch:" << created << "created," << failed << "failed," << result.unknown.size()
                       << "unknown of" << total;
        if (failed > 0 || !result.unknown.empty()) {
            QString first;
            QString changed;  // the first order left out as it changed meanwhile
            if (!result.failed.empty() && isChangedRow(result.failed.front()))
                changed = QString::fromStdString(delivery_detail::textMember(result.failed.front(), "reference").value_or(""));
            else if (!result.failed.empty())
                first = QString::fromStdString(
                    deliveryBulkFailedUserMessage(deliveryBulkFailedItemFromMap(result.failed.front())).value_or(""));
            const bool unknown = !result.unknown.empty();
            showErrorSnackBar(view, [created, total, failed, first, changed, unknown](const i18n::Translations& t) {
                QString text = mdmCount(
                    mdmCount(mdmCount(t.ordersView().deliveryServices().sentOfFailed(), "created", created), "total", total),
                    "failed", failed);
                if (!changed.isEmpty())
                    text += QLatin1Char('\n') + t.ordersView().deliveryServices().orderChangedMeanwhile(changed);
                if (!first.isEmpty())
                    text += QLatin1Char('\n') + first;
                if (unknown)
                    text += QLatin1Char('\n') + t.app().orders().dialogs().parcelSend().outcomeUnknown();
                return text;
            });
        } else {
            showSuccessSnackBar(view, [created](const i18n::Translations& t) {
                return mdmCount(t.ordersView().deliveryServices().orderSentToMdmExpress(), "count", created);
            });
        }
        if (created > 0 && afterSend)
            afterSend();
    } catch (const SelvoValidationException& e) {
        closeLoading();
        QStringList lines;
        for (const auto& m : e.messages())
            lines << QString::fromStdString(m);
        if (view)
            showErrorSnackBar(view, lines.join(QLatin1Char('\n')));
    } catch (const std::exception&) {
        closeLoading();
        qCWarning(mdmLog) << "MDM Express batch failed";
        if (view)
            showErrorSnackBar(view, failureWording(std::current_exception()));
    }
}

}  // namespace selvo::ui
