#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"

#include "selvo/delivery/zrexpress/zrexpress_service.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_zrexpress.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_dialog_frame.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/courier_city_metadata.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_bulk_send_state.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_edit_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_request.h"
#include "selvo_deroruda/src/orders/order_actions/parcel_send_form_dialog.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>

namespace selvo::ui {

namespace {

class ZrexpressBulkCourier final : public BulkDialogCourier {
public:
    ZrexpressBulkCourier(std::vector<Order> orders, Store store, DeliveryCallsRef calls)
        : m_orders(std::move(orders)), m_store(std::move(store)), m_calls(std::move(calls))
    {
    }

    [[nodiscard]] QString name() const override { return QStringLiteral("zrexpress"); }

    QCoro::Task<std::unique_ptr<BulkSendCore>> createState() override
    {
        // The state's texts follow the open dialog's language.
        auto state = std::make_unique<ZrexpressBulkSendState>(std::move(m_orders), m_store, m_calls, [this]() -> const i18n::Translations& {
            return storesTexts(m_context.data());
        });
        co_return std::unique_ptr<BulkSendCore>(std::move(state));
    }

    [[nodiscard]] BulkDialogTexts texts(const QWidget* context, const BulkSendCore* state) const override
    {
        m_context = const_cast<QWidget*>(context);
        const auto& all = storesTexts(context);
        const auto& b = all.zrexpress().bulkSend();
        const auto& sum = all.zrexpress().summary();
        BulkDialogTexts out;
        out.preparing = b.sendToZrExpress();
        out.loadError = all.zrexpress().errors().dataError();
        out.title = b.sendToZrExpress();
        out.pending = sum.pending();
        out.sent = sum.sent();
        out.failed = sum.failed();
        out.skipped = sum.skipped();
        out.cancel = b.cancel();
        out.close = b.close();
        out.retry = b.retry();
        out.copyTracking = b.copyTrackingNumber();
        out.noName = all.zrexpress().order().noName();
        out.trackingCopied = [](const i18n::Translations& in) { return in.zrexpress().bulkSend().trackingNumberCopied(); };
        if (state) {
            out.subtitle = b.orders(qint64(state->size()));
            out.sendingLine = b.sendingOrders(state->pendingCount());
            out.retryFailed = b.retryFailed(state->failedCount());
            out.send = state->isProcessing() ? b.sending(state->processedCount(), qint64(state->size()))
                                             : b.send2(state->pendingCount());
            out.allSent = [sent = state->successCount()](const i18n::Translations& in) {
                return in.zrexpress().results().successfullySentOrders(sent);
            };
            out.someFailed = [sent = state->successCount(), failed = state->failedCount()](const i18n::Translations& in) {
                return in.zrexpress().results().sentOrdersOrdersFailed(sent, failed);
            };
        }
        return out;
    }

    QCoro::Task<> editRow(QWidget* context, BulkSendCore& core, std::size_t index, bool andSend) override
    {
        QPointer<QWidget> guard(context);
        auto& state = static_cast<ZrexpressBulkSendState&>(core);
        const auto& all = storesTexts(context);
        const BulkSendRow& r = state.row(index);
        const std::optional<LaravelValidationError> errors =
            rowFieldErrors(r, all.zrexpress().errors().dataError().toStdString());
        const QString id = QString::fromStdString(r.order.id);
        // Read again when the language changes while the dialog is open.
        const Wording title = [id, andSend](const i18n::Translations& texts) {
            const auto& b = texts.zrexpress().bulkSend();
            return (andSend ? b.editAndResend() : b.editOrder()) + QLatin1Char(' ') + id;
        };
        const Wording label = [andSend](const i18n::Translations& texts) {
            const auto& b = texts.zrexpress().bulkSend();
            return andSend ? b.send() : b.save();
        };
        const Order order = r.order;
        const std::optional<ParcelSendRequest> edited =
            co_await showEditZrexpressOrder(context, label, state.request(index), errors, order, m_store, title, m_calls);
        if (!guard || !edited)
            co_return;
        state.updateOrderRequest(index, *edited);
        if (andSend)
            co_await state.sendSingle(index);
    }

private:
    std::vector<Order> m_orders;
    Store m_store;
    DeliveryCallsRef m_calls;
    mutable QPointer<QWidget> m_context;
};

}  // namespace

ParcelSendRequest zrexpressRequestFromForm(ParcelSendRequest request)
{
    if (!request.stateCode.empty())
        request.stateCode = normalizedWilayaCode(request.stateCode);
    if (request.cityCode) {
        bool ok = false;
        const long long index = QString::fromStdString(*request.cityCode).trimmed().toLongLong(&ok);
        if (ok && index >= 0)
            request.cityCode = std::to_string(index + 1);
    }
    return request;
}

QCoro::Task<> showBulkSendToZrexpressDialog(QWidget* context, std::vector<Order> orders, Store store,
                                           DeliveryCallsRef calls)
{
    if (orders.empty()) {
        showSnackBar(context, [](const i18n::Translations& t) {
            return t.zrexpress().bulkSend().noOrdersSelected();
        });
        co_return;
    }
    if (!store.integrations.zrexpress || !store.integrations.zrexpress->active) {
        showSnackBar(context, [](const i18n::Translations& t) {
            return t.zrexpress().bulkSend().zrExpressIsNotConnectedTo();
        });
        co_return;
    }
    co_await showBulkSendDialogFrame(context, std::make_unique<ZrexpressBulkCourier>(std::move(orders), std::move(store), std::move(calls)));
}

QCoro::Task<> showSendToZrexpressDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls)
{
    if (!store.integrations.zrexpress)
        co_return;
    const ZrexpressDeliveryIntegration integration = *store.integrations.zrexpress;
    const std::string storeId = store.id;
    ParcelSendFormBindings bindings;
    bindings.title = [](const i18n::Translations& t) { return t.app().orders().dialogs().zrexpress().sendToZrExpress(); };
    bindings.successMessage = [](const i18n::Translations& t) {
        return t.app().orders().dialogs().zrexpress().orderSentSuccess();
    };
    bindings.send = [integration, storeId, calls](Order order, ParcelSendRequest request) -> QCoro::Task<> {
        ZrexpressDeliveryService service(integration, calls->client, storeId);
        co_await service.send(std::move(order), zrexpressRequestFromForm(std::move(request)));
    };
    bindings.cityHasOffice = zrexpressCityHasOffice;
    bindings.wilayaHub = [calls](std::string country, std::string code) {
        return zrexpressWilayaHub(calls, std::move(country), std::move(code));
    };
    bindings.useParcelSendTexts = false;
    co_await showParcelSendFormDialog(context, std::move(bindings), std::move(order), std::move(store),
                                      zrexpressTerritoryIdsFromCity);
}

}  // namespace selvo::ui
