// The per-product payment panel: whether customers go to the payment step after
// an order, and through which of the store's or the platform's methods.
#include "selvo/config/app_config.h"
#include "selvo/config/payment_config.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_rules.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using namespace product_integrations;

struct PaymentDialogState final {
    bool enabled = true;
    std::vector<std::string> selected;
};

std::vector<PaymentChoice> currentPaymentChoices(const QObject* context, const ProductIntegrationsCalls& calls)
{
    const PaymentIntegration* store = nullptr;
    std::optional<Store> current;
    if (ReraviriStoresBloc* bloc = ReraviriStoresBloc::of(context))
        current = bloc->state().store;
    if (current && current->integrations.payment)
        store = &*current->integrations.payment;
    const auto config = calls.cachedConfig();
    const StorePaymentMethodsConfig* platform = config && config->storePaymentMethods ? &*config->storePaymentMethods : nullptr;
    return paymentChoices(store, platform);
}

}  // namespace

QCoro::Task<std::optional<PaymentMethodData>> showPaymentMethodIntegrationDataEditDialog(
    QWidget* context, PaymentMethodData data, std::function<QCoro::Task<>(PaymentMethodData)> onSave,
    ProductIntegrationsCallsRef calls)
{
    const auto texts = [](const i18n::Translations& t) -> const auto& {
        return t.merchantStoreProductsCreateView().paymentMethod();
    };
    using Texts = std::decay_t<decltype(texts(std::declval<const i18n::Translations&>()))>;
    const auto t = [texts](const QString& (Texts::*text)() const) { return sectionText(texts, text); };
    const Theme& theme = RootScope::themeOf(context);
    auto state = std::make_shared<PaymentDialogState>();
    state->enabled = data.enabled;
    state->selected = orderedIdSet(data.methodIds);

    auto* panel = new IntegrationPanel(context, QStringLiteral("paymentMethodDialog"), [state, onSave]() -> QCoro::Task<std::any> {
        const PaymentMethodData record = paymentRecord(state->enabled, state->selected);
        if (onSave) {
            auto saving = onSave(record);
            co_await std::move(saving);
        }
        co_return std::any(record);
    });
    auto* icon = new GlyphView(icons::rounded("payments"), theme.colors.primary, 40);
    IntegrationHeader* header = panelHeader(icon, t(&Texts::paymentMethod), t(&Texts::setupPaymentMethod), context);
    header->setObjectName(QStringLiteral("paymentHeader"));
    panel->setHeader(header);
    const auto refreshHeader = [state, header, icon, theme] {
        const bool active = state->enabled && !state->selected.empty();
        header->setEnabledBadge(active);
        icon->setColor(active ? theme.colors.primary : QColor(0x9E, 0x9E, 0x9E));
    };
    refreshHeader();

    QVBoxLayout* body = panel->body();
    auto* choices = new QWidget(panel);
    choices->setObjectName(QStringLiteral("paymentChoices"));
    auto* column = new QVBoxLayout(choices);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(sectionTitle(choices, t(&Texts::selectPaymentMethods)));
    const std::vector<PaymentChoice> list = currentPaymentChoices(context, *calls);
    for (const PaymentChoice& choice : list) {
        const bool checked = std::find(state->selected.begin(), state->selected.end(), choice.id) != state->selected.end();
        const std::string id = choice.id;
        column->addWidget(checkRow(choices, QString::fromStdString(choice.name),
                                   t(choice.origin == PaymentOrigin::store ? &Texts::configuredInStore
                                                                           : &Texts::availableSetupRequired),
                                   checked, QStringLiteral("method-") + QString::fromStdString(choice.id),
                                   [state, id, refreshHeader](bool on) {
                                       state->selected = toggledMethod(state->selected, id, on);
                                       refreshHeader();
                                   }));
    }
    if (list.empty()) {
        auto* empty = new QLabel(choices);
        showWording(empty, t(&Texts::noPaymentMethodsAvailableConfigurePayment), context);
        empty->setObjectName(QStringLiteral("paymentChoicesEmpty"));
        empty->setWordWrap(true);
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0x75, 0x75, 0x75).name()));
        column->addWidget(empty);
    }
    column->addWidget(noteCard(choices, t(&Texts::note), t(&Texts::youCanSelectMultiplePaymentMethods)));
    body->addWidget(switchRow(panel, t(&Texts::enablePaymentMethod), t(&Texts::whenEnabledCustomersAreDirectedTo), state->enabled,
                              QStringLiteral("paymentEnabled"),
                              [state, choices = QPointer<QWidget>(choices), refreshHeader](bool on) {
                                  state->enabled = on;
                                  if (choices)
                                      choices->setVisible(on);
                                  refreshHeader();
                              }));
    body->addWidget(choices);
    choices->setVisible(state->enabled);

    Route* route = openIntegrationPanel(context, panel);
    auto result = route->result<PaymentMethodData>();
    co_return co_await result;
}

}  // namespace selvo::ui
