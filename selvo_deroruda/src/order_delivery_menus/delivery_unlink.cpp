// Cancelling courier links: the bulk confirmation over the selected orders and
// the confirmation of one row.
#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/orders/order_repository.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/order_delivery_menus/delivery_menus_parts.h"
#include "selvo_deroruda/widgets/form_dialog.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QLabel>

namespace selvo::ui::delivery_menus {

namespace {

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

using Unlink = decltype(CourierDescriptor::unlink);

// The courier's own cancel, from its descriptor; empty when none is registered.
Unlink unlinkOf(const QWidget* context, std::string_view key)
{
    const CourierRegistry* registry = CourierRegistry::of(context);
    const CourierDescriptor* courier = registry ? registry->find(key) : nullptr;
    return courier ? courier->unlink : Unlink();
}

// A courier without a cancel fails as CourierNotConnected, which the dialog shows.
QCoro::Task<> detachWith(Unlink unlink, std::string key, Order order, Store store)
{
    if (!unlink)
        throw CourierNotConnected(key);
    auto unlinking = unlink(std::move(order), std::move(store));
    co_await std::move(unlinking);
}

struct BulkUnlinkJob {
    QPointer<QWidget> context;
    SharedMenus shared;
    LinkedCourier courier;
    Unlink unlink;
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
            EcotrackDeliveryService service(connectedMember(job.store.integrations.ecotrack, courier::ecotrack),
                                            sv.client, job.store.id);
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
            auto detaching = detachWith(job.unlink, std::string(courierKey(job.courier)), std::move(order), job.store);
            co_await std::move(detaching);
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
    BulkUnlinkJob job{context, shared, courier, unlinkOf(context, courierKey(courier)), std::move(store), {},
                      ecotrackTrackings(linked),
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
    } catch (const CourierNotConnected&) {
        return FailureKind::missingIntegration;  // the dialog's to show
    } catch (const SelvoValidationException&) {
        return FailureKind::validation;
    } catch (const HttpException&) {
        return FailureKind::http;
    } catch (...) {
        return FailureKind::other;
    }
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
QCoro::Task<std::any> runRowUnlink(QPointer<QWidget> context, RowEntry entry, Unlink unlink, Order order, Store store,
                                   QString success, QString ecomanagerMessage)
{
    const auto& texts = menuTexts(context);
    const auto& noest = texts.app().orders().dialogs().noest();
    const QString noestError = noest.error();
    const QString unknownError = noest.unknownError();
    const QString errorCancelling = texts.ordersView().deliveryServices().errorCancellingLink();
    std::exception_ptr failure;
    try {
        if (entry == RowEntry::cancelEcomanager) {
            auto unlinking = ecomanagerUnlink(order, ecomanagerMessage);
            co_await std::move(unlinking);
        } else {
            auto unlinking = detachWith(unlink, std::string(entryCourier(entry)), order, store);
            co_await std::move(unlinking);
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
        [guard, entry, unlink = unlinkOf(context, entryCourier(entry)), order, store, success = look.success,
         ecomanagerMessage]() { return runRowUnlink(guard, entry, unlink, order, store, success, ecomanagerMessage); },
        QStringLiteral("rowUnlinkDialog"));
    openFormDialog(context, dialog);
}

}  // namespace selvo::ui::delivery_menus
