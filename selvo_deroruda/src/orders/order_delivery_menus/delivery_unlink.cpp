// Cancelling courier links: the bulk confirmation over the selected orders and
// the confirmation of one row.
#include "selvo/delivery/delivery_errors.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus_parts.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>

namespace selvo::ui::delivery_menus {

namespace {

FormDialog* confirmationDialog(const QWidget* context, Wording title, Wording text, Wording submitLabel,
                               SubmitAction submit, const QString& objectName)
{
    auto* body = new QLabel;
    body->setObjectName(QStringLiteral("unlinkConfirmText"));
    body->setWordWrap(true);
    body->setMinimumWidth(320);
    showWording(body, std::move(text), context);
    FormDialog::Options o;
    o.title = std::move(title);
    o.fields = body;
    o.showCancelButton = true;
    o.submitLabel = std::move(submitLabel);
    o.submitIcon = icons::rounded("link_off");  // a cancel saves nothing: not the save mark
    o.onSubmit = std::move(submit);
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(objectName);
    return dialog;
}

// A cancel that found the order's link changed meanwhile, in the language of the moment.
std::optional<Wording> linkChangedNotice(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DeliveryLinkChanged&) {
        return deliveryStateWording(failure);
    } catch (...) {
        return std::nullopt;
    }
}

using Unlink = decltype(CourierDescriptor::unlink);
using UnlinkMany = decltype(CourierDescriptor::unlinkMany);

using UnlinkLook = std::function<CourierUnlinkTexts(const i18n::Translations&)>;

// The courier's cancel texts in a given language; none for a courier that is not registered.
UnlinkLook unlinkLookOf(const CourierDescriptor* courier)
{
    if (courier && courier->unlinkTexts)
        return courier->unlinkTexts;
    return [](const i18n::Translations&) { return CourierUnlinkTexts{}; };
}

CourierUnlinkTexts unlinkTextsOf(const QWidget* context, const CourierDescriptor* courier)
{
    return unlinkLookOf(courier)(menuTexts(context));
}

// A courier without a cancel fails as CourierNotConnected, which the dialog shows.
QCoro::Task<> detachWith(Unlink unlink, QPointer<QWidget> context, std::string key, Order order, Store store)
{
    if (!unlink)
        throw CourierNotConnected(key);
    auto unlinking = unlink(context.data(), std::move(order), std::move(store));
    co_await std::move(unlinking);
}

struct BulkUnlinkJob {
    QPointer<QWidget> context;
    std::function<void()> clearSelection;
    std::string courier;
    Unlink unlink;
    UnlinkMany unlinkMany;
    Store store;
    std::vector<Order> orders;
};

// The counted notice, read in the language shown as it shows; the selection is
// cleared while the screen stands.
void reportCounts(const BulkUnlinkJob& job, const OutcomePlace& place, std::int64_t succeeded, std::int64_t failed)
{
    const QString done = QString::number(succeeded);
    if (failed != 0)
        place.showError([done, failing = QString::number(failed)](const i18n::Translations& t) {
            return i18n::fillTokens(t.ordersView().deliveryServices().linkCancelledForOrderFailed(),
                                    {{u"successCount", done}, {u"failCount", failing}});
        });
    else
        place.showSuccess([done](const i18n::Translations& t) {
            return i18n::fillTokens(t.ordersView().deliveryServices().linkCancelledSuccessfullyForOrder(),
                                    {{u"count", done}});
        });
    if (job.context && job.clearSelection)
        job.clearSelection();
}

// A failed cancel of several links: how many of all went before it stopped, when some did.
Wording bulkUnlinkFailure(const std::exception_ptr& failure, std::size_t count)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CourierUnlinkStopped& stopped) {
        return [d = QString::number(stopped.done), n = QString::number(count),
                why = deliveryFailureWording(stopped.failure, QStringLiteral("\n"))](const i18n::Translations& t) {
            return i18n::fillTokens(t.ordersView().deliveryServices().linksCancelledForSomeThenStopped(),
                                    {{u"done", d}, {u"count", n}, {u"error", why.in(t)}});
        };
    } catch (...) {
        return deliveryFailureWording(failure, QStringLiteral("\n"));
    }
}

// Never fails towards the dialog: every outcome is a notice, over the screen,
// else the window it stood in when the screen went meanwhile.
QCoro::Task<std::any> runBulkUnlink(BulkUnlinkJob job)
{
    const OutcomePlace place(job.context.data());
    if (job.unlinkMany) {
        std::exception_ptr failure;
        try {
            auto unlinking = job.unlinkMany(job.orders, job.store);
            const CourierUnlinkCounts counts = co_await std::move(unlinking);
            reportCounts(job, place, counts.succeeded, counts.failed);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            place.showError(bulkUnlinkFailure(failure, job.orders.size()));
        co_return std::any(true);
    }
    std::int64_t succeeded = 0;
    std::int64_t failed = 0;
    for (Order& order : job.orders) {
        bool ok = true;
        try {
            auto detaching = detachWith(job.unlink, job.context, job.courier, std::move(order), job.store);
            co_await std::move(detaching);
        } catch (...) {
            ok = false;
        }
        ++(ok ? succeeded : failed);
    }
    reportCounts(job, place, succeeded, failed);
    co_return std::any(true);
}

}  // namespace

void startBulkUnlink(QWidget* context, OrderRefs selected, std::optional<OrderRefs> visible, std::string key,
                     Store store, std::function<void()> clear)
{
    const CourierDescriptor* descriptor = courierOf(context, key);
    const OrderRefs linked = selectedOrdersWith(descriptor ? descriptor->menus.linkId : nullptr, selected, visible);
    const CourierUnlinkTexts look = unlinkTextsOf(context, descriptor);
    if (linked.empty()) {
        const QString named = !look.named.isEmpty() ? look.named : descriptor ? descriptor->name : QString::fromStdString(key);
        showInfoSnackBar(context, [named](const i18n::Translations& t) {
            return i18n::fillTokens(t.ordersView().deliveryMenus().noneLinkedTo(), {{u"courier", named}});
        });
        return;
    }
    BulkUnlinkJob job{context,
                      std::move(clear),
                      key,
                      descriptor ? descriptor->unlink : Unlink(),
                      descriptor ? descriptor->unlinkMany : UnlinkMany(),
                      std::move(store),
                      {}};
    for (const OrderRef& o : linked)
        job.orders.push_back(*o);
    const int count = int(linked.size());
    const UnlinkLook lookIn = unlinkLookOf(descriptor);
    FormDialog* dialog = confirmationDialog(
        context, [lookIn](const i18n::Translations& in) { return lookIn(in).title; },
        [lookIn, count](const i18n::Translations& in) {
            return lookIn(in).warning + QStringLiteral("\n\n") + in.ordersView().deliveryServices().ordersToCancel(count, count);
        },
        [](const i18n::Translations& in) { return in.ordersView().deliveryServices().cancelSending(); },
        [job]() { return runBulkUnlink(job); }, QStringLiteral("bulkUnlinkDialog"));
    openFormDialog(context, dialog);
}

namespace {

// The unlink of one row; a failure the courier tells as a notice ends there,
// the others reach the dialog, which stays open.
QCoro::Task<std::any> runRowUnlink(QPointer<QWidget> context, std::string key, Unlink unlink, Order order, Store store,
                                   CourierUnlinkTexts look, UnlinkLook lookIn)
{
    std::exception_ptr failure;
    try {
        auto unlinking = detachWith(unlink, context, std::move(key), std::move(order), std::move(store));
        co_await std::move(unlinking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (context)
            showSuccessSnackBar(context, [lookIn](const i18n::Translations& in) { return lookIn(in).success; });
        co_return std::any(true);
    }
    if (std::optional<Wording> changed = linkChangedNotice(failure)) {
        if (context)
            showErrorSnackBar(context, std::move(*changed));
        co_return std::any(true);
    }
    std::optional<Wording> notice = look.failed ? look.failed(failure) : plainUnlinkFailure(failure);
    if (!notice)
        std::rethrow_exception(failure);
    if (context)
        showErrorSnackBar(context, std::move(*notice));
    co_return std::any(true);
}

}  // namespace

void openRowUnlink(QWidget* context, std::string key, Order order, Store store)
{
    const CourierDescriptor* courier = courierOf(context, key);
    const CourierUnlinkTexts look = unlinkTextsOf(context, courier);
    const QPointer<QWidget> guard(context);
    const UnlinkLook lookIn = unlinkLookOf(courier);
    FormDialog* dialog = confirmationDialog(
        context, [lookIn](const i18n::Translations& in) { return lookIn(in).title; },
        [lookIn](const i18n::Translations& in) { return lookIn(in).warning; },
        [lookIn](const i18n::Translations& in) { return lookIn(in).submit; },
        [guard, key, unlink = courier ? courier->unlink : Unlink(), order, store, look, lookIn]() {
            return runRowUnlink(guard, key, unlink, order, store, look, lookIn);
        },
        QStringLiteral("rowUnlinkDialog"));
    openFormDialog(context, dialog);
}

}  // namespace selvo::ui::delivery_menus
