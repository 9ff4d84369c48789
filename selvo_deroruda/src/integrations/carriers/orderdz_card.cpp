// The OrderDZ card, its side panel (body following the current store) and the
// settings panel with its form.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#ifndef SELVO_ORDERDZ_DEFAULT_ENDPOINT
#define SELVO_ORDERDZ_DEFAULT_ENDPOINT "https://app.orderdz.com/api/v1/selvo/order"
#endif

namespace selvo::ui::integrations {

namespace {

const QString& description(const QWidget* context)
{
    return carrierTexts(context).orderdzDescription();
}

QWidget* orderdzLogo(QWidget* parent, CarrierState state, int size)
{
    return carrierMark(parent, QStringLiteral("OD"), RootScope::themeOf(parent).colors.primary, state.active, size);
}

// The settings form: title and the check button, the fields, the advice card;
// `onSave` stores the member (form D), with the fields a refusal names.
class OrderdzDialogContent final : public QWidget {
public:
    using Save = std::function<QCoro::Task<>(OrderdzDeliveryIntegration, FieldNames)>;

    OrderdzDialogContent(const QWidget* context, std::optional<OrderdzDeliveryIntegration> integration, Save onSave)
        : m_onSave(std::move(onSave))
    {
        setObjectName(QStringLiteral("orderdzDialogContent"));
        const Theme& theme = RootScope::themeOf(nullptr);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(16);
        auto* header = new QHBoxLayout;
        auto* title = new QLabel;
        showWording(title, carrierWording(&CarrierTexts::orderdzTitle), context);
        title->setObjectName(QStringLiteral("orderdzFormTitle"));
        title->setFont(theme.text.titleLarge.withWeight(600).font());
        header->addWidget(title, 1);
        m_save = new BusyButton({}, icons::rounded("check"));
        m_save->setObjectName(QStringLiteral("orderdzSave"));
        m_save->setProperty("variant", QStringLiteral("filled"));
        showTip(m_save, kitWording(&KitTexts::save), context);
        header->addWidget(m_save);
        column->addLayout(header);
        const QString url = integration && integration->url ? QString::fromStdString(*integration->url)
                                                            : orderdzDefaultEndpoint();
        m_url = carrierField({.name = QStringLiteral("orderdzUrl"),
                              .label = carrierWording(&CarrierTexts::orderdzUrl),
                              .hint = orderdzDefaultEndpoint(),
                              .text = url,
                              .rules = {requiredRule(), urlRule(urlMessage(), true)},
                              .live = false,
                              .leftToRight = true});
        m_token = carrierField({.name = QStringLiteral("orderdzToken"),
                                .label = carrierWording(&CarrierTexts::apiToken),
                                .hint = carrierWording(&CarrierTexts::enterApiKey),
                                .text = integration ? QString::fromStdString(integration->token) : QString(),
                                .rules = {requiredRule()},
                                .live = false,
                                .masked = true});
        m_active = carrierSwitch(QStringLiteral("orderdzActive"), carrierWording(&CarrierTexts::enableIntegration), {},
                                 integration ? integration->active : true);
        m_autoSend = carrierSwitch(QStringLiteral("orderdzAutoSend"), carrierWording(&CarrierTexts::autoSend),
                                   carrierWording(&CarrierTexts::orderdzAutoSendLine),
                                   integration ? integration->autoSend : true);
        column->addWidget(carrierText(carrierWording(&CarrierTexts::orderdzIntro), QStringLiteral("orderdzIntro")));
        column->addWidget(m_url);
        column->addWidget(m_token);
        column->addWidget(m_active);
        column->addWidget(m_autoSend);
        column->addWidget(carrierAdvice(carrierWording(&CarrierTexts::orderdzAdvice)));
        column->addStretch(1);
        connect(m_save, &QPushButton::clicked, this, [this] { startDetached(submit(this)); });
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                startDetached(submit(this));
                return true;
            }
        }
        return QWidget::event(event);
    }

private:
    bool check() { return checkFields({m_url, m_token}); }

    static QCoro::Task<> submit(QPointer<OrderdzDialogContent> self)
    {
        if (!self || self->m_save->isBusy() || !self->check())
            co_return;
        OrderdzDeliveryIntegration record{self->m_url->text().trimmed().toStdString(),
                                          self->m_token->text().trimmed().toStdString(), self->m_active->isOn(),
                                          self->m_autoSend->isOn(), {}};
        FieldNames names{.member = "orderdz",
                         .fields = {namedField("url", self->m_url), namedField("token", self->m_token)}};
        self->m_save->setBusy(true);
        Save save = self->m_onSave;
        std::exception_ptr failure;
        try {
            auto saving = save(std::move(record), std::move(names));
            co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (self)
            self->m_save->setBusy(false);
    }

    Save m_onSave;
    BusyButton* m_save;
    YalidineTextField* m_url;
    YalidineTextField* m_token;
    YalidineSwitchRow* m_active;
    YalidineSwitchRow* m_autoSend;
};

// The side panel's body: the header, then the settings tile or the connect button.
void buildOrderdzBody(CarrierPanelBody* body, QVBoxLayout* column, const Store& store)
{
    const Theme& theme = RootScope::themeOf(body);
    const CarrierState state = carrierStateOf(store.integrations.orderdz);
    QWidget* inner = column->parentWidget();
    column->addWidget(new IntegrationHeader(orderdzLogo(nullptr, state, 48), QStringLiteral("OrderDZ"), description(body),
                                            state.connected, inner));
    column->addSpacing(14);
    QPointer<CarrierPanelBody> self(body);
    QPointer<QWidget> window(body->window());
    if (state.connected) {
        auto* tile = new IntegrationActionTile(new GlyphView(icons::rounded("settings"), theme.colors.primary, 22),
                                               QStringLiteral("OrderDZ"), description(body),
                                               [self, store] {
                                                   if (self)
                                                       showOrderdzSettingsPanel(self, store);
                                               },
                                               inner);
        tile->setObjectName(QStringLiteral("orderdzPanelTile"));
        column->addWidget(tile);
        return;
    }
    auto* button = new QPushButton(carrierTexts(body).connect(), inner);
    button->setObjectName(QStringLiteral("orderdzPanelConnect"));
    button->setProperty("variant", QStringLiteral("filled"));
    button->setMinimumHeight(40);
    button->setIcon(glyphIcon(icons::rounded("link"), theme.colors.onPrimary, 18));
    QObject::connect(button, &QPushButton::clicked, body, [self, window, store] {
        if (self)
            if (Route* route = Route::of(self))
                route->dismiss();
        if (window)
            showOrderdzSettingsPanel(window, store);
    });
    column->addWidget(button);
}

Wording disconnectQuestion()
{
    return carrierWording(&CarrierTexts::orderdzDisconnectQuestion);
}

void openOrderdzPanel(QWidget* context, const Store& store)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* body = new CarrierPanelBody(store.id, buildOrderdzBody, QStringLiteral("orderdzPanelBody"));
    QList<QWidget*> actions;
    QPushButton* settings = nullptr;
    QPushButton* disconnect = nullptr;
    if (store.integrations.orderdz) {
        settings = new QPushButton(glyphIcon(icons::rounded("settings"), theme.colors.onSecondaryContainer, 18),
                                   QStringLiteral("OrderDZ"));
        settings->setObjectName(QStringLiteral("orderdzPanelSettings"));
        settings->setProperty("variant", QStringLiteral("tonal"));
        disconnect = new QPushButton(glyphIcon(icons::rounded("link_off"), theme.colors.onError, 18), QString());
        showWording(disconnect, carrierWording(&CarrierTexts::disconnect), context);
        disconnect->setObjectName(QStringLiteral("orderdzPanelDisconnect"));
        disconnect->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 18px;"
                                                 " padding: 8px 16px; }")
                                      .arg(theme.colors.error.name(), theme.colors.onError.name()));
        actions = {settings, disconnect};
    }
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .actions = actions});
    content->setObjectName(QStringLiteral("orderdzPanel"));
    QPointer<StandardPanelContent> panel(content);
    if (settings) {
        QObject::connect(settings, &QPushButton::clicked, settings, [panel, store] {
            if (panel)
                showOrderdzSettingsPanel(panel, store);
        });
        QObject::connect(disconnect, &QPushButton::clicked, disconnect, [panel, store] {
            if (!panel)
                return;
            showConfirmDialog(panel, disconnectQuestion(), [panel, store] {
                if (panel)
                    startDetached(disconnectIntegration(
                        panel, store,
                        replaceMember(&StoreIntegrations::orderdz, std::optional<OrderdzDeliveryIntegration>{}),
                        DisconnectMode::panel));
            });
        });
    }
    openPanel(context, content);
}

}  // namespace

QString orderdzDefaultEndpoint()
{
    return QStringLiteral(SELVO_ORDERDZ_DEFAULT_ENDPOINT);
}

void showOrderdzSettingsPanel(QWidget* context, const Store& opener)
{
    const Store store = latestStore(context, opener);
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto* form = new OrderdzDialogContent(context, store.integrations.orderdz,
                                          [holder, store](OrderdzDeliveryIntegration record,
                                                          FieldNames names) -> QCoro::Task<> {
                                              // What the form changed laid over the member as the store holds
                                              // it when the write leaves (its metadata stays). Waits, pushes
                                              // the answer and closes this panel only.
                                              const std::optional<OrderdzDeliveryIntegration>& opened =
                                                  store.integrations.orderdz;
                                              if (opened)
                                                  record.metadata = opened->metadata;
                                              auto saving = saveIntegration(
                                                  holder->data(), store,
                                                  changedMember(&StoreIntegrations::orderdz, opened, std::move(record)),
                                                  {.names = std::move(names)});
                                              co_await std::move(saving);
                                          });
    *holder = form;
    auto* content = new StandardPanelContent(form, {.mode = PanelMode::automatic, .width = 520});
    content->setObjectName(QStringLiteral("orderdzSettingsPanel"));
    openPanel(context, content);
}

CarrierCardLayout orderdzCardLayout()
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("orderdz");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.orderdz); };
    blueprint.logo = orderdzLogo;
    blueprint.view = [](const QWidget* context) {
        const CarrierTexts& t = carrierTexts(context);
        CarrierView view;
        view.title = QStringLiteral("OrderDZ");
        view.description = description(context);
        view.connect = {QStringLiteral("Connect"), t.connect(), {}, icons::rounded("link"), false, true, true, false,
                        showOrderdzSettingsPanel};
        view.connected = {
            {QStringLiteral("Settings"), {}, {}, icons::rounded("settings"), false, true, false, false,
             showOrderdzSettingsPanel},
            {QStringLiteral("Disconnect"), t.disconnect(), t.disconnect(), icons::rounded("link_off"), true, true, false, true,
             [](QWidget* c, const Store& s) {
                 confirmCarrierDisconnect(c, disconnectQuestion(), s,
                                          replaceMember(&StoreIntegrations::orderdz,
                                                        std::optional<OrderdzDeliveryIntegration>{}));
             }}};
        return view;
    };
    blueprint.openPanel = openOrderdzPanel;
    return blueprint;
}

}  // namespace selvo::ui::integrations
