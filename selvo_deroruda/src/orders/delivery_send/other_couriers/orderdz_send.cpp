#include "selvo_deroruda/src/orders/delivery_send/other_couriers/orderdz_send.h"

#include "selvo/core/http_client.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/orderdz/orderdz_service.h"
#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/state_lookup.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_panel.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

// The order's details for a last look, in the language of `tr`.
QWidget* orderdzDetailsIn(const i18n::Translations& tr, const Order& order, const Store& store, const QWidget* parent)
{
    const auto& d = tr.ordersView().dialogs();
    const auto& z = d.orderdz();
    const Theme& theme = RootScope::themeOf(parent);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* intro = new QLabel(z.orderWillBeSentToOrderDZ());
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("orderdzCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#orderdzCard { border: 1px solid %1; border-radius: 12px; }")
                            .arg(theme.colors.outlineVariant.name()));
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 12, 12, 12);
    lines->setSpacing(6);
    auto* heading = new QLabel(z.orderDetails());
    heading->setFont(theme.text.titleSmall.font());
    lines->addWidget(heading);
    auto line = [&](const QString& label, const std::optional<QString>& value) {
        auto* l = new QLabel(label + QLatin1Char(' ') + value.value_or(d.notSpecified()));
        l->setWordWrap(true);
        lines->addWidget(l);
    };
    const auto held = [](const std::optional<std::string>& value) {
        return value ? std::optional<QString>(courierText(*value)) : std::nullopt;
    };
    line(d.customer2(), held(order.customerName));
    line(d.phone(), held(order.customerPhone));
    line(d.address(), held(order.shippingAddress));
    // The wilaya and commune by name: the order holds the wilaya's number and
    // the commune's name or place in that wilaya's list.
    const QString wilaya = held(order.shippingState).value_or(QString());
    const std::optional<QString> commune = held(order.shippingCity);
    line(d.city(), commune ? std::optional(i18n::communeName(tr.state(), wilaya, *commune).value_or(*commune)) : std::nullopt);
    line(d.state(), order.shippingState ? std::optional(i18n::wilayaName(tr.state(), wilaya)) : std::nullopt);
    auto* total = new QLabel(d.total(QString::number(order.total.toDouble(), 'f', 2), storeCurrencySymbol(store.configs, tr)).trimmed());
    total->setObjectName(QStringLiteral("orderdzTotal"));
    total->setFont(theme.text.titleSmall.font());
    lines->addWidget(total);
    lines->addWidget(new QLabel(d.products()));
    for (const auto& item : order.items)
        lines->addWidget(new QLabel(QStringLiteral("• ") + courierText(item.productName) + QStringLiteral(" (")
                                    + courierText(item.quantity.toString()) + QLatin1Char(')')));
    column->addWidget(card);
    column->addStretch(1);
    return box;
}

// The details, made again when the language changes (they hold nothing typed).
class OrderdzDetails final : public QWidget {
public:
    OrderdzDetails(Order order, Store store, const QWidget* textsFrom) : m_order(std::move(order)), m_store(std::move(store))
    {
        setObjectName(QStringLiteral("orderdzDetails"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_shown = orderdzDetailsIn(i18n::translationsOf(textsFrom), m_order, m_store, textsFrom);
        m_column->addWidget(m_shown);
        onLanguageChange(this, [this] {
            QWidget* next = orderdzDetailsIn(i18n::translationsOf(this), m_order, m_store, this);
            delete m_column->replaceWidget(m_shown, next);
            retireWidget(std::exchange(m_shown, next));
        });
    }

private:
    Order m_order;
    Store m_store;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_shown = nullptr;
};

}  // namespace

QCoro::Task<> showSendToOrderdzDialog(QWidget* context, Order order, Store store)
{
    if (!context)
        co_return;
    if (!store.integrations.orderdz || !store.integrations.orderdz->active) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().orderdz().orderDZIntegrationIsNotConfiguredOr();
        });
        co_return;
    }
    if (orderdzSent(order)) {
        showInfoSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().orderdz().thisOrderHasAlreadyBeenSent();
        });
        co_return;
    }
    auto* details = new OrderdzDetails(order, store, context->window());
    QPointer<QWidget> panel(details);
    FormDialog::Options o;
    o.title = [](const i18n::Translations& t) { return t.ordersView().dialogs().orderdz().sendOrderToOrderDZ(); };
    o.fields = details;
    o.showCancelButton = true;
    o.popOnSuccess = true;
    o.onSubmit = [panel, order, storeId = store.id]() -> QCoro::Task<std::any> {
        const auto orderdz = [](const i18n::Translations& t) -> const auto& { return t.ordersView().dialogs().orderdz(); };
        // "{errorMessage}" ends the text in every language; none: "Unknown error".
        const auto errorText = [orderdz](std::optional<QString> m) {
            return [orderdz, m](const i18n::Translations& t) {
                return orderdz(t).errorSendingOrder(QString()) + m.value_or(t.ordersView().dialogs().unknownError());
            };
        };
        // The panel may close while the send is on its way: its outcome is told over the window then.
        const OutcomePlace told(panel);
        std::exception_ptr failure;
        try {
            co_await sendOrderdzOrder(order, storeId);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            told.showSuccess([orderdz](const i18n::Translations& t) { return orderdz(t).orderSentToOrderDZSuccessfully(); });
            co_return std::any(true);
        }
        const SendFailure sorted = sortSendFailure(failure);
        switch (sorted.kind) {
        case SendFailureKind::fields:
            told.showError(errorText(courierText(joinTexts(sorted.fields->allMessages(), "\n"))));
            break;
        case SendFailureKind::http:
            told.showError(errorText(sorted.message ? std::optional(courierText(*sorted.message)) : std::nullopt));
            break;
        case SendFailureKind::handover:
            told.showError(sorted.handoverText);
            break;
        default:
            qCWarning(courierSendLog).noquote() << "Unexpected error sending to OrderDZ:"
                                                << courierText(describeDeliveryError(failure));
            told.showError([orderdz](const i18n::Translations& t) {
                return orderdz(t).unexpectedErrorOccurredWhileSendingOrder();
            });
        }
        co_return std::any(true);
    };
    openCourierFormPanel(context, std::move(o), QStringLiteral("orderdz"));
}

}  // namespace selvo::ui
