// The Yalidine card: settings dialog (form dialog), webhook dialog, copy and disconnect.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo/core/http_client.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>

#include <nlohmann/json.hpp>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

// The stored departure wilaya, "9" when absent or not a text.
QString departureOf(const std::optional<YalidineDeliveryIntegration>& member)
{
    if (member) {
        const Json state = member->metadata["state"];
        if (state.isString())
            return QString::fromStdString(state->get<std::string>());
    }
    return QStringLiteral("9");
}

QString webhookSecretOf(const std::optional<YalidineDeliveryIntegration>& member)
{
    if (member) {
        const Json secret = member->metadata["webhook_secret"];
        if (secret.isString())
            return QString::fromStdString(secret->get<std::string>());
    }
    return {};
}

void showYalidineWebhookDialog(QWidget* context, const Store& store, const CarrierCallsRef& calls)
{
    // Its texts follow a language switch while it shows.
    const auto yalidineOf = [](const i18n::Translations& t) -> const auto& { return t.app().integrations().yalidine(); };
    using Y = std::remove_cvref_t<decltype(yalidineOf(RootScope::translationsOf(context)))>;
    const Theme& theme = RootScope::themeOf(context);
    const QString url = yalidineWebhookUrl(store, calls);
    auto* message = new QWidget;
    auto* column = new QVBoxLayout(message);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(carrierText(sectionText(yalidineOf, &Y::useThisUrlToSetUp), QStringLiteral("yalidineWebhookIntro")));
    auto* caption = carrierText(sectionText(yalidineOf, &Y::webhookUrl), QStringLiteral("yalidineWebhookCaption"));
    caption->setFont(theme.text.labelLarge.withWeight(600).font());
    column->addWidget(caption);
    auto* address = new QLabel(url);
    address->setObjectName(QStringLiteral("yalidineWebhookUrl"));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setWordWrap(true);
    address->setLayoutDirection(Qt::LeftToRight);
    address->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    column->addWidget(address);
    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("yalidineWebhookClose"));
    showWording(close, kitWording(&KitTexts::close), context);
    close->setProperty("variant", QStringLiteral("text"));
    auto* copy = new QPushButton(glyphIcon(icons::rounded("content_copy"), theme.colors.onPrimary, 18), QString());
    copy->setObjectName(QStringLiteral("yalidineWebhookCopy"));
    showWording(copy, sectionText(yalidineOf, &Y::copyUrl), context);
    copy->setProperty("variant", QStringLiteral("filled"));
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("webhook"), sectionText(yalidineOf, &Y::webhookSettings),
                                               theme.colors.primary,
                                                         QStringLiteral("yalidineWebhookTitle")),
                                  message, {close, copy});
    QPointer<Route> guard(route);
    QObject::connect(close, &QPushButton::clicked, close, [guard] {
        if (guard)
            guard->dismiss();
    });
    QObject::connect(copy, &QPushButton::clicked, copy, [guard, url] {
        QGuiApplication::clipboard()->setText(url);
        if (guard && !guard->isCompleted())
            showSuccessSnackBar(guard, [](const i18n::Translations& t) {
                return t.app().integrations().yalidine().webhookUrlCopied();
            });
    });
}

}  // namespace

QString yalidineWebhookUrl(const Store& store, const CarrierCallsRef& calls)
{
    QString base = calls->apiBaseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/stores/") + QString::fromStdString(store.id) + QStringLiteral("/integrations/yalidine/webhook");
}

void showYalidinExpressDialog(QWidget* context, const Store& opener)
{
    const Store store = latestStore(context, opener);
    const auto& member = store.integrations.yalidine;
    const auto& s = RootScope::translationsOf(context).app().integrations().yalidine().settings();
    const auto settingsOf = [](const i18n::Translations& t) -> const auto& {
        return t.app().integrations().yalidine().settings();
    };
    const auto autoOf = [](const i18n::Translations& t) -> const auto& { return t.yalidine().settings(); };
    using S = std::remove_cvref_t<decltype(s)>;
    using A = std::remove_cvref_t<decltype(autoOf(RootScope::translationsOf(context)))>;
    const YalidineRules rules(RootScope::translationsOf(context));
    auto* appId = carrierField({.name = QStringLiteral("yalidineAppId"),
                                .label = sectionText(settingsOf, &S::appId),
                                .hint = QStringLiteral("123456789012XXXXXXXX"),
                                .text = member ? QString::fromStdString(member->id) : QString(),
                                .rules = {requiredRule(), rules.numeric()},
                                .leftToRight = true,
                                .note = sectionText(settingsOf, &S::consistsOf20DigitsYouCan)});
    auto* token = carrierField({.name = QStringLiteral("yalidineToken"),
                                .label = sectionText(settingsOf, &S::apiKey),
                                .hint = QStringLiteral("9fXk2LqP7sVb..."),
                                .text = member ? QString::fromStdString(member->token) : QString(),
                                .rules = {requiredRule()},
                                .masked = true,
                                .note = sectionText(settingsOf, &S::youCanGetItFromDeveloper)});
    auto* secret = carrierField({.name = QStringLiteral("yalidineWebhookSecret"),
                                 .label = sectionText(settingsOf, &S::webhookSecretKeyOptional),
                                 .hint = QStringLiteral("my_webhook_secret_2024..."),
                                 .text = webhookSecretOf(member),
                                 .masked = true,
                                 .note = sectionText(settingsOf, &S::secretKeyToSecureWebhookYou)});
    auto* agentBox = new QWidget;
    auto* agentColumn = new QVBoxLayout(agentBox);
    agentColumn->setContentsMargins(0, 0, 0, 0);
    agentColumn->addWidget(carrierText(sectionText(settingsOf, &S::agent), QStringLiteral("yalidineAgentLabel")));
    auto* agent = new QComboBox;
    agent->setObjectName(QStringLiteral("yalidineAgent"));
    agent->addItem(QStringLiteral("yalidine"));
    agent->addItem(QStringLiteral("guepex"));
    agent->setCurrentIndex(member && member->agent == YalidineAgent::yalidine ? 0 : 1);
    agentColumn->addWidget(agent);

    // Departure wilaya: the stored code when it names one of the 58, else none (required).
    auto* departure = new YalidinePickerField(QStringLiteral("yalidineDeparture"), s.departureState());
    onLanguageChange(departure, [departure, label = sectionText(settingsOf, &S::departureState)] {
        departure->setLabel(label.in(RootScope::translationsOf(departure)));
    });
    auto chosen = std::make_shared<QString>();
    const auto show = [departure, chosen, required = rules.requiredText] {
        const std::optional<StateRecord> state = getStateByCode(*chosen);
        if (state) {
            departure->setShown(QStringLiteral("%1").arg(state->code.toInt(), 2, 10, QLatin1Char('0')), state->name, false);
            departure->setServerMessage(std::nullopt);
        } else {
            departure->setShown({}, {}, true);
            departure->setServerMessage(required);
        }
    };
    *chosen = departureOf(member);
    std::vector<YalidinePickerField::Row> rows;
    for (const StateRecord& state : getAllStates())
        rows.push_back({QString::number(state.code.toInt()), state.name, state.code});
    departure->setRows(std::move(rows));
    show();
    QObject::connect(departure, &YalidinePickerField::chosen, departure, [chosen, show](const QString& value) {
        *chosen = value;
        show();
    });
    auto* active = carrierSwitch(QStringLiteral("yalidineActive"), sectionText(settingsOf, &S::enableService), {},
                                 member ? member->active : false);
    auto* autoSend = carrierSwitch(QStringLiteral("yalidineAutoSend"), sectionText(autoOf, &A::autoSendOrders),
                                   sectionText(autoOf, &A::automaticallySendOrdersToYalidineWhen),
                                   member ? member->autoSend : false);
    auto* freeShipping = carrierSwitch(QStringLiteral("yalidineFreeShipping"), sectionText(settingsOf, &S::forceFreeShipping),
                                       sectionText(settingsOf, &S::whenEnabledFreeShippingWillBe),
                                       member ? member->forceFreeShipping : false);
    auto* fields =
        carrierColumn({carrierText(sectionText(settingsOf, &S::enterAppIdAndApiKey), QStringLiteral("yalidineIntro")), appId,
                       token, secret, agentBox, departure, active, autoSend, freeShipping});
    auto* dialog = new FormDialog(
        {.title = sectionText(settingsOf, &S::connectYourStoreToGuepEXYalidine),
         .fields = fields,
         .validate = [appId, token, chosen] { return checkFields({appId, token}) && getStateByCode(*chosen).has_value(); },
         .onSubmit =
             [store, appId, token, secret, agent, chosen, active, autoSend, freeShipping,
              names = FieldNames{.member = "yalidine",
                                 .fields = {namedField("id", appId), namedField("token", token)}}]() -> QCoro::Task<std::any> {
                 const std::string id = appId->text().toStdString();
                 const std::string key = token->text().toStdString();
                 const std::string webhookSecret = secret->text().toStdString();
                 const YalidineAgent network = agent->currentIndex() == 0 ? YalidineAgent::yalidine : YalidineAgent::guepex;
                 const std::string state = chosen->toStdString();
                 const bool isActive = active->isOn();
                 const bool isAuto = autoSend->isOn();
                 const bool isFree = freeShipping->isOn();
                 // What the dialog changed laid over the member as it stands when the write is sent;
                 // a first connection sends it whole, settings over a teammate's disconnect are refused.
                 const std::optional<YalidineDeliveryIntegration>& opened = store.integrations.yalidine;
                 IntegrationsEdit edit = [=](StoreIntegrations& record) {
                     if (opened && !record.yalidine)
                         throw selvo::model::EntryGone();
                     if (!opened) {
                         JsonMap metadata = record.yalidine ? record.yalidine->metadata : JsonMap{};
                         metadata = metadata.with("state", Json(state));
                         if (!webhookSecret.empty())
                             metadata = metadata.with("webhook_secret", Json(webhookSecret));
                         record.yalidine =
                             YalidineDeliveryIntegration{id, key, network, isActive, isAuto, isFree, std::move(metadata)};
                         return;
                     }
                     YalidineDeliveryIntegration member = *record.yalidine;
                     takeChanged(member, *opened, &YalidineDeliveryIntegration::id, id);
                     takeChanged(member, *opened, &YalidineDeliveryIntegration::token, key);
                     takeChanged(member, *opened, &YalidineDeliveryIntegration::agent, network);
                     takeChanged(member, *opened, &YalidineDeliveryIntegration::active, isActive);
                     takeChanged(member, *opened, &YalidineDeliveryIntegration::autoSend, isAuto);
                     takeChanged(member, *opened, &YalidineDeliveryIntegration::forceFreeShipping, isFree);
                     if (state != departureOf(opened).toStdString())
                         member.metadata = member.metadata.with("state", Json(state));
                     if (!webhookSecret.empty() && webhookSecret != webhookSecretOf(opened).toStdString())
                         member.metadata = member.metadata.with("webhook_secret", Json(webhookSecret));
                     record.yalidine = std::move(member);
                 };
                 // The alert card shows a refusal; once the dialog closed, the form dialog tells it over the window.
                 auto saving = saveIntegration(appId, store, std::move(edit), {.reportFailure = false, .names = names});
                 co_await std::move(saving);
                 co_return std::any();
             },
         .showCancelButton = true});
    dialog->setObjectName(QStringLiteral("yalidineDialog"));
    askBeforeLeavingFieldEdits(dialog);
    openFormDialog(context, dialog);
}

CarrierCardLayout yalidineCardLayout(CarrierCallsRef calls)
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("yalidine");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.yalidine); };
    blueprint.logo = [](QWidget* parent, CarrierState state, int size) {
        return carrierMark(parent, QStringLiteral("YA"), QColor(0xFF9800), state.active, size);
    };
    blueprint.view = [calls](const QWidget* context) {
        const auto& t = RootScope::translationsOf(context);
        const auto& y = t.yalidine().integration();
        const auto& a = t.app().integrations().yalidine();
        CarrierView view;
        view.title = QStringLiteral("Yalidine");
        view.description = y.fastAndReliableDeliveryServiceThroughout();
        view.panelIcon = icons::rounded("verified");
        const auto copy = [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::yalidine, calls); };
        CarrierAction connect;
        connect.name = QStringLiteral("Connect");
        connect.label = carrierTexts(t).connect();
        connect.icon = icons::rounded("link");
        connect.run = showYalidinExpressDialog;
        view.connect = connect;
        // The panel's chip reads "Connect" in the interface language.
        CarrierAction copyRates{QStringLiteral("CopyRates"), a.copyRates(), a.copyRates(), icons::rounded("content_copy"),
                                true, true, true, false, copy};
        CarrierAction webhook{QStringLiteral("Webhook"), a.webhook(), {}, icons::rounded("webhook"), false, false, true,
                              false, [calls](QWidget* c, const Store& s) { showYalidineWebhookDialog(c, s, calls); }};
        CarrierAction settings{QStringLiteral("Settings"), y.settings(), carrierTexts(t).settings(), icons::rounded("settings"),
                               false, true, true, false, showYalidinExpressDialog};
        CarrierAction disconnect{QStringLiteral("Disconnect"), y.disconnect(), carrierTexts(t).disconnect(), icons::rounded("link_off"),
                                 true, true, true, true,
                                 [](QWidget* c, const Store& s) {
                                     confirmCarrierDisconnect(
                                         c,
                                         [](const i18n::Translations& texts) {
                                             return texts.yalidine().integration().confirmDisconnectYalidineFromYourStore();
                                         },
                                         s,
                                         replaceMember(&StoreIntegrations::yalidine,
                                                       std::optional<YalidineDeliveryIntegration>{}));
                                 }};
        view.connected = {copyRates, webhook, settings, disconnect};
        view.panelConnectLabel = y.connect();
        return view;
    };
    return blueprint;
}

}  // namespace selvo::ui::integrations
