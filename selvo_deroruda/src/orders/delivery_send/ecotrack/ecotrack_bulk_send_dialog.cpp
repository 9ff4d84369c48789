#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_bulk_send_dialog.h"

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_dialog_frame.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_bulk_send_state.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_edit_dialog.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>

namespace selvo::ui {

namespace {

const auto& ecotrackDialogTexts(const i18n::Translations& texts)
{
    return texts.ordersView().dialogs().ecotrack();
}

class EcotrackBulkCourier final : public BulkDialogCourier {
public:
    EcotrackBulkCourier(std::vector<Order> orders, Store store, std::string userId, DeliveryCallsRef calls)
        : m_orders(std::move(orders)), m_store(std::move(store)), m_userId(std::move(userId)), m_calls(std::move(calls))
    {
    }

    [[nodiscard]] QString name() const override { return QStringLiteral("ecotrack"); }

    QCoro::Task<std::unique_ptr<BulkSendCore>> createState() override
    {
        // The state's texts follow the open dialog's language.
        EcotrackBulkSendState::TextsSource texts = [this]() -> const i18n::Translations& {
            return storesTexts(m_context.data());
        };
        auto creating = EcotrackBulkSendState::create(m_orders, m_store, m_userId, m_calls, std::move(texts));
        std::unique_ptr<EcotrackBulkSendState> state = co_await std::move(creating);
        co_return std::unique_ptr<BulkSendCore>(std::move(state));
    }

    [[nodiscard]] BulkDialogTexts texts(const QWidget* context, const BulkSendCore* state) const override
    {
        m_context = const_cast<QWidget*>(context);
        const auto& all = storesTexts(context);
        const auto& t = all.ordersView().dialogs().ecotrack();
        BulkDialogTexts out;
        out.preparing = t.preparingOrdersAndAddressData();
        out.loadError = all.g().dataError();
        out.title = t.sendToEcotrack();
        out.pending = t.pendingLabel();
        out.sent = t.sentLabel();
        out.failed = t.failedLabel();
        out.skipped = t.skippedLabel();
        out.cancel = all.g().cancel();
        out.close = all.g().close();
        out.retry = t.retry();
        out.copyTracking = t.copyTrackingNumber();
        out.noName = t.withoutName();
        out.trackingCopied = [](const i18n::Translations& in) { return ecotrackDialogTexts(in).trackingNumberCopied(); };
        if (state) {
            out.subtitle = t.ordersCountLine(int(state->size()));
            out.sendingLine = t.sendingOrders(int(state->pendingCount()));
            out.retryFailed = t.retryFailed(state->failedCount());
            out.send = state->isProcessing() ? t.sending(state->processedCount(), qint64(state->size()))
                                             : t.send(state->pendingCount());
            out.allSent = [sent = state->successCount()](const i18n::Translations& in) {
                return ecotrackDialogTexts(in).orderSentSuccessfully(sent);
            };
            out.someFailed = [sent = state->successCount(), failed = state->failedCount()](const i18n::Translations& in) {
                return ecotrackDialogTexts(in).sentFailed(sent, failed);
            };
        }
        return out;
    }

    QCoro::Task<> editRow(QWidget* context, BulkSendCore& core, std::size_t index, bool andSend) override
    {
        QPointer<QWidget> guard(context);
        auto& state = static_cast<EcotrackBulkSendState&>(core);
        const auto& all = storesTexts(context);
        const BulkSendRow& r = state.row(index);
        const std::optional<LaravelValidationError> errors = rowFieldErrors(r, all.g().dataError().toStdString());
        const QString id = QString::fromStdString(r.order.id);
        // Read again when the language changes while the dialog is open.
        const Wording title = [id, andSend](const i18n::Translations& texts) {
            const auto& t = texts.ordersView().dialogs().ecotrack();
            return andSend ? t.editAndSendOrder(id) : t.editOrder(id);
        };
        const Wording label = [andSend](const i18n::Translations& texts) {
            return andSend ? texts.g().send() : texts.g().save();
        };
        const std::optional<ParcelCreate> edited =
            co_await showEditEcotrackOrder(context, label, state.parcelRequest(index), errors, m_store, title);
        if (!guard || !edited)
            co_return;
        state.updateOrderRequest(index, *edited);
        if (andSend)
            co_await state.sendSingle(index);
    }

private:
    std::vector<Order> m_orders;
    Store m_store;
    std::string m_userId;
    DeliveryCallsRef m_calls;
    mutable QPointer<QWidget> m_context;  // the open dialog, given by texts()
};

}  // namespace

QCoro::Task<> showBulkSendToEcotrackDialog(QWidget* context, std::vector<Order> orders, Store store,
                                          DeliveryCallsRef calls)
{
    if (orders.empty()) {
        showSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().ecotrack().noOrdersSelectedToSendTo();
        });
        co_return;
    }
    if (!store.integrations.ecotrack || !store.integrations.ecotrack->active) {
        showSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().ecotrack().yourStoreIsNotConnectedTo();
        });
        co_return;
    }
    const AuthBloc* auth = AuthBloc::of(context);
    const std::string userId = auth && auth->currentUser() ? auth->currentUser()->id : std::string();
    co_await showBulkSendDialogFrame(context, std::make_unique<EcotrackBulkCourier>(std::move(orders), std::move(store), userId, std::move(calls)));
}

}  // namespace selvo::ui
