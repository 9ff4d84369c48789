// Cancelling courier links: the bulk confirmation over the selected orders and
// the confirmation of one row.
#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/delivery/maystro/maystro_service.h"
#include "selvo/delivery/mdm_express/mdm_express_service.h"
#include "selvo/delivery/noest/noest_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/procolis/procolis_service.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo/delivery/zrexpress/zrexpress_service.h"
#include "selvo/orders/order_repository.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/order_delivery_menus/delivery_menus_parts.h"
#include "selvo_deroruda/widgets/form_dialog.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QLabel>

namespace selvo::ui::delivery_menus {

namespace {

// The store lost the courier's integration: the dialog shows it and stays open.
class MissingIntegration final : public SelvoError {
public:
    explicit MissingIntegration(std::string_view courier)
        : SelvoError("The store is not connected to " + std::string(courier))
    {
    }
};

FormDialog* confirmationDialog(const QString& title, const QString& text, const QString& submitLabel,
                               SubmitAction submit, const QString& objectName)
{
    auto* body = new QLabel(text);
    body->setObjectName(QStringLiteral("unlinkConfirmText"));
    body->setWordWrap(true);
    body->setMinimumWidth(320);
    FormDialog::Options o;
    o.title = title;
    o.fields = body;
    o.showCancelButton = true;
    o.submitLabel = submitLabel;
    o.onSubmit = std::move(submit);
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(objectName);
    return dialog;
}

struct BulkUnlinkLook {
    QString title;
    QString warning;
    QString courierName;
};

BulkUnlinkLook bulkUnlinkLook(const QWidget* context, LinkedCourier courier)
{
    const auto& t = menuTexts(context).ordersView();
    const auto& ds = t.deliveryServices();
    switch (courier) {
    case LinkedCourier::ecotrack:
        return {t.cancelLinkWithEcotrack2(), ds.cancellingLinkWillPermanentlyDeleteOrder2(), QStringLiteral("Ecotrack")};
    case LinkedCourier::zrexpress:
        return {t.cancelLinkWithZrExpress2(), ds.cancellingLinkWillPermanentlyDeleteOrder(), QStringLiteral("ZR Express")};
    case LinkedCourier::mdmExpress:
        return {ds.cancelLinkWithMdmExpress2(), ds.thisRemovesMdmTrackingFromOrder(), QStringLiteral("MDM Express")};
    case LinkedCourier::maystro:
        return {ds.cancelLinkWithMaystro(), ds.cancellingLinkWillRemoveOrderFrom(), QStringLiteral("Maystro")};
    }
    return {};
}

template <typename Service, typename Integration>
QCoro::Task<> detachThrough(const std::optional<Integration>& member, LinkedCourier courier, std::string storeId,
                            Order order)
{
    if (!member)
        throw MissingIntegration(courierKey(courier));
    Service service(*member, sv.client, std::move(storeId));
    co_await service.detach(std::move(order));
}

// The courier's own detach; MDM Express only removes the link.
QCoro::Task<> detachWith(LinkedCourier courier, const Store& store, Order order)
{
    const auto& i = store.integrations;
    switch (courier) {
    case LinkedCourier::zrexpress:
        co_await detachThrough<ZrexpressDeliveryService>(i.zrexpress, courier, store.id, std::move(order));
        break;
    case LinkedCourier::mdmExpress:
        co_await detachThrough<MdmExpressDeliveryService>(i.mdmExpress, courier, store.id, std::move(order));
        break;
    case LinkedCourier::maystro:
        co_await detachThrough<MaystroDeliveryService>(i.maystroDelivery, courier, store.id, std::move(order));
        break;
    case LinkedCourier::ecotrack:
        co_await detachThrough<EcotrackDeliveryService>(i.ecotrack, courier, store.id, std::move(order));
        break;
    }
}

struct BulkUnlinkJob {
    QPointer<QWidget> context;
    SharedMenus shared;
    LinkedCourier courier;
    Store store;
    std::vector<Order> orders;
    std::vector<std::string> trackings;
    QString failedPattern;
    QString successPattern;
};

void reportCounts(const BulkUnlinkJob& job, std::int64_t succeeded, std::int64_t failed)
{
    if (!job.context)
        return;
    if (failed != 0)
        showErrorSnackBar(job.context, i18n::fillTokens(job.failedPattern, {{u"successCount", QString::number(succeeded)},
                                                                            {u"failCount", QString::number(failed)}}));
    else
        showSuccessSnackBar(job.context, i18n::fillTokens(job.successPattern, {{u"count", QString::number(succeeded)}}));
    if (job.shared->env.clearSelection)
        job.shared->env.clearSelection();
}

// Never fails towards the dialog: every outcome is a notice.
QCoro::Task<std::any> runBulkUnlink(BulkUnlinkJob job)
{
    if (job.courier == LinkedCourier::ecotrack) {
        std::exception_ptr failure;
        try {
            if (!job.store.integrations.ecotrack)
                throw MissingIntegration(courier::ecotrack);
            EcotrackDeliveryService service(*job.store.integrations.ecotrack, sv.client, job.store.id);
            const Json answer = co_await service.deleteManyOrders(job.trackings);
            const UnlinkCounts counts = deleteManyCounts(answer);
            reportCounts(job, counts.succeeded, counts.failed);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && job.context)
            showErrorSnackBar(job.context, failureText(failure, QStringLiteral("\n")));
        co_return std::any(true);
    }
    std::int64_t succeeded = 0;
    std::int64_t failed = 0;
    for (Order& order : job.orders) {
        bool ok = true;
        try {
            co_await detachWith(job.courier, job.store, std::move(order));
        } catch (...) {
            ok = false;
        }
        ++(ok ? succeeded : failed);
    }
    reportCounts(job, succeeded, failed);
    co_return std::any(true);
}

}  // namespace

void startBulkUnlink(QWidget* context, SharedMenus shared, LinkedCourier courier, Store store)
{
    const OrderRefs linked = selectedOrdersWith(courier, shared->env.selected(), shared->env.visible());
    const BulkUnlinkLook look = bulkUnlinkLook(context, courier);
    const auto& t = menuTexts(context).ordersView();
    if (linked.empty()) {
        showInfoSnackBar(context, i18n::fillTokens(t.deliveryMenus().noneLinkedTo(), {{u"courier", look.courierName}}));
        return;
    }
    BulkUnlinkJob job{context, shared, courier, std::move(store), {}, ecotrackTrackings(linked),
                      t.deliveryServices().linkCancelledForOrderFailed(),
                      t.deliveryServices().linkCancelledSuccessfullyForOrder()};
    for (const OrderRef& o : linked)
        job.orders.push_back(*o);
    // The count words are the same in every language.
    const QString count = QString::number(linked.size()) +
                          (linked.size() == 1 ? QStringLiteral(" order") : QStringLiteral(" orders"));
    FormDialog* dialog =
        confirmationDialog(look.title, look.warning + QStringLiteral("\n\n") + count, t.deliveryServices().cancelSending(),
                           [job]() { return runBulkUnlink(job); }, QStringLiteral("bulkUnlinkDialog"));
    openFormDialog(context, dialog);
}

namespace {

struct RowUnlinkLook {
    QString title;
    QString body;
    QString submit;  // empty: the dialog's own
    QString success;
};

RowUnlinkLook rowUnlinkLook(const QWidget* context, RowEntry entry)
{
    const auto& t = menuTexts(context).ordersView();
    const auto& ds = t.deliveryServices();
    switch (entry) {
    case RowEntry::cancelYalidine:
        return {t.cancelLinkWithYalidine2(), ds.confirmCancelLink(), ds.cancelSending(), ds.linkCancelledSuccessfully()};
    case RowEntry::cancelEcotrack:
        return {t.cancelLinkWithEcotrack2(), ds.cancellingLinkWillPermanentlyDeleteOrder2(), ds.cancelSending(),
                ds.linkCancelledSuccessfully()};
    case RowEntry::cancelZrexpress:
        return {t.cancelLinkWithZrExpress2(), ds.cancellingLinkWillPermanentlyDeleteOrder(), ds.cancelSending(),
                ds.zrExpressLinkCancelledSuccessfully()};
    case RowEntry::cancelMdmExpress:
        return {ds.cancelLinkWithMdmExpress2(), ds.thisRemovesMdmTrackingFromOrder(), ds.cancelSending(),
                ds.mdmExpressLinkCleared()};
    case RowEntry::cancelMaystro:
        return {ds.cancelLinkWithMaystro(), ds.cancellingLinkWillRemoveOrderFrom(), ds.cancelSending(),
                ds.maystroLinkCancelledSuccessfully()};
    case RowEntry::cancelProcolis:
        return {t.cancelLinkWithProcolis2(), ds.confirmCancelLink(), ds.cancelSending(), ds.linkCancelledSuccessfully()};
    case RowEntry::cancelNoest:
        return {t.cancelLinkWithNoest2(), ds.cancellingLinkWillPermanentlyDeleteOrder3(), QString(),
                ds.noestLinkCancelledSuccessfully()};
    case RowEntry::cancelEcomanager:
        return {ds.cancelEcomanagerLink(), ds.ecomanagerLinkDataWillBeRemoved(), ds.cancelLink(),
                ds.ecomanagerLinkCancelledSuccessfully()};
    default: return {};
    }
}

enum class FailureKind { missingIntegration, validation, http, other };

FailureKind kindOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MissingIntegration&) {
        return FailureKind::missingIntegration;  // the dialog's to show
    } catch (const SelvoValidationException&) {
        return FailureKind::validation;
    } catch (const HttpException&) {
        return FailureKind::http;
    } catch (...) {
        return FailureKind::other;
    }
}

template <typename T>
const T& memberOrThrow(const std::optional<T>& member, const char* courier)
{
    if (!member)
        throw MissingIntegration(courier);
    return *member;
}

QCoro::Task<> ecomanagerUnlink(Order order, QString message)
{
    const auto& auth = sv.users->auth();
    if (!auth)
        throw SelvoError("No signed-in user");
    OrderUpdate update = ecomanagerUnlinkUpdate(order, message.toStdString(), auth->user.id);
    co_await sv.orders.update(std::move(update), qs(order.id));
}

// The unlink of one row; failures the row reports itself end as notices, the
// others reach the dialog, which stays open.
QCoro::Task<std::any> runRowUnlink(QPointer<QWidget> context, RowEntry entry, Order order, Store store, QString success,
                                   QString ecomanagerMessage)
{
    const auto& texts = menuTexts(context);
    const auto& noest = texts.app().orders().dialogs().noest();
    const QString noestError = noest.error();
    const QString unknownError = noest.unknownError();
    const QString errorCancelling = texts.ordersView().deliveryServices().errorCancellingLink();
    const auto& i = store.integrations;
    std::exception_ptr failure;
    try {
        switch (entry) {
        case RowEntry::cancelYalidine: {
            YalidineDeliveryService service(memberOrThrow(i.yalidine, "yalidine"), sv.client);
            co_await service.detach(order);
            break;
        }
        case RowEntry::cancelEcotrack: co_await detachWith(LinkedCourier::ecotrack, store, order); break;
        case RowEntry::cancelZrexpress: co_await detachWith(LinkedCourier::zrexpress, store, order); break;
        case RowEntry::cancelMdmExpress: co_await detachWith(LinkedCourier::mdmExpress, store, order); break;
        case RowEntry::cancelMaystro: co_await detachWith(LinkedCourier::maystro, store, order); break;
        case RowEntry::cancelProcolis: {
            ProcolisDeliveryService service(memberOrThrow(i.procolis, "procolis"), sv.client);
            co_await service.detach(order);
            break;
        }
        case RowEntry::cancelNoest: {
            const std::shared_ptr<HttpClient> client = makeNoestClient(noestDialogBaseUrl());
            NoestDeliveryService service(memberOrThrow(i.noest, "noest"), *client);
            co_await service.detach(order);
            break;
        }
        case RowEntry::cancelEcomanager: co_await ecomanagerUnlink(order, ecomanagerMessage); break;
        default: break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (context)
            showSuccessSnackBar(context, success);
        co_return std::any(true);
    }
    const FailureKind kind = kindOf(failure);
    const bool memberMissing = kind == FailureKind::missingIntegration;
    if (entry == RowEntry::cancelEcotrack || (memberMissing && entry != RowEntry::cancelEcomanager))
        std::rethrow_exception(failure);
    if (entry == RowEntry::cancelNoest) {
        if (kind == FailureKind::validation) {
            if (context)
                showErrorSnackBar(context, noestError + QStringLiteral(": ") + failureText(failure, QStringLiteral(", ")));
        } else if (kind == FailureKind::http) {
            const QString message = failureText(failure, QStringLiteral(", "));
            if (context)
                showErrorSnackBar(context, message.isEmpty() ? unknownError : message);
        } else {
            std::rethrow_exception(failure);
        }
        co_return std::any(true);
    }
    if (context) {
        if (entry == RowEntry::cancelEcomanager)
            showErrorSnackBar(context, i18n::fillTokens(errorCancelling, {{u"error", failureText(failure, QStringLiteral(", "))}}));
        else
            showErrorSnackBar(context, failureText(failure, QStringLiteral("\n")));
    }
    co_return std::any(true);
}

}  // namespace

void openRowUnlink(QWidget* context, RowEntry entry, Order order, Store store)
{
    const RowUnlinkLook look = rowUnlinkLook(context, entry);
    const QPointer<QWidget> guard(context);
    // The history message is in the language of the moment of the press.
    const QString ecomanagerMessage = look.success;
    FormDialog* dialog = confirmationDialog(
        look.title, look.body, look.submit,
        [guard, entry, order, store, success = look.success, ecomanagerMessage]() {
            return runRowUnlink(guard, entry, order, store, success, ecomanagerMessage);
        },
        QStringLiteral("rowUnlinkDialog"));
    openFormDialog(context, dialog);
}

}  // namespace selvo::ui::delivery_menus
