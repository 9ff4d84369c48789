// The ZR Express card: its overview panel, the settings panel, the webhook
// set-up dialog and the disconnect sent without waiting.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo/core/http_client.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_zrexpress.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_overview.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

// The ZR Express mark, drawn from its vector image; the same connected or not.
class ZrLogo final : public QWidget {
public:
    explicit ZrLogo(int size, QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("zrexpressLogo"));
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const QByteArray image = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="#E53935"/><stop offset="1" stop-color="#B71C1C"/></linearGradient></defs>
<rect x="1" y="1" width="46" height="46" rx="12" fill="url(#g)"/>
<path d="M11 15h14l-10 14h10v4H9l10-14H11z" fill="#fff"/>
<path d="M28 15h6.5c3.6 0 6 2.1 6 5.3 0 2.4-1.3 4.1-3.5 4.8L41 33h-4.7l-3.5-7.4H32V33h-4zm4 3.6v3.8h2.3c1.4 0 2.2-.7 2.2-1.9s-.8-1.9-2.2-1.9z" fill="#fff"/>
</svg>)svg";
        const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
        if (m_picture.size() != pixels) {
            m_picture = pictureAtSize(image, pixels);
            m_picture.setDevicePixelRatio(devicePixelRatioF());
        }
        QPainter p(this);
        p.drawImage(QPointF(0, 0), m_picture);
    }

private:
    QImage m_picture;  // at the size last painted
};

QWidget* zrLogo(QWidget* parent, CarrierState, int size)
{
    return new ZrLogo(size, parent);
}

const auto kDisconnectZr = replaceMember(&StoreIntegrations::zrexpress, std::optional<ZrexpressDeliveryIntegration>{});

Wording zrQuestion()
{
    return [](const i18n::Translations& t) { return t.zrexpress().integration().confirmDisconnectFromZrExpress(); };
}

// From the panel: sent without waiting, then the panel closes.
void confirmZrPanelDisconnect(QWidget* panel, const Store& store)
{
    confirmCarrierDisconnect(panel, zrQuestion(), store, kDisconnectZr, DisconnectMode::panel);
}

// --- webhook dialog ---

QCoro::Task<> loadWebhookUrl(QPointer<QWidget> content, QPointer<Route> route, Store store, CarrierCallsRef calls)
{
    std::exception_ptr failure;
    QString url;
    try {
        auto asking = calls->get(QStringLiteral("/stores/%1/integrations/zrexpress/webhookUrl")
                                     .arg(pathSegment(QString::fromStdString(store.id))),
                                 {});
        const Json answer = (co_await std::move(asking)).json();
        if (answer["webhookUrl"].isString())
            url = QString::fromStdString(answer["webhookUrl"]->get<std::string>());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!content)
        co_return;
    // Its texts follow a language switch while it shows.
    const auto integrationOf = [](const i18n::Translations& t) -> const auto& { return t.zrexpress().integration(); };
    using I = std::remove_cvref_t<decltype(integrationOf(RootScope::translationsOf(content)))>;
    const Theme& theme = RootScope::themeOf(content);
    qDeleteAll(content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("zrWebhookClose"));
    showWording(close, [](const i18n::Translations& t) { return t.app().general().close(); }, content);
    close->setProperty("variant", QStringLiteral("text"));
    QObject::connect(close, &QPushButton::clicked, close, [route] {
        if (route)
            route->dismiss();
    });
    if (failure) {
        auto* message = new QLabel;
        message->setObjectName(QStringLiteral("zrWebhookError"));
        showWording(message, errorFailureWording(failure), content);
        message->setWordWrap(true);
        column->addWidget(message);
        column->addWidget(dialogButtonBar({close}));
        co_return;
    }
    auto* intro = new QLabel;
    intro->setWordWrap(true);
    showWording(intro, sectionText(integrationOf, &I::setupWebhookToReceiveOrderUpdates), content);
    column->addWidget(intro);
    auto* label = new QLabel;
    showWording(label, sectionText(integrationOf, &I::webhookUrl), content);
    label->setFont(theme.text.labelLarge.withWeight(600).font());
    column->addWidget(label);
    auto* value = new QLabel(url);
    value->setObjectName(QStringLiteral("zrWebhookUrl"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    value->setLayoutDirection(Qt::LeftToRight);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    value->setFont(mono);
    value->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 8px; }")
                             .arg(theme.colors.surfaceContainerHigh.name()));
    column->addWidget(value);
    auto* copy = new QPushButton(glyphIcon(icons::rounded("content_copy"), theme.colors.primary, 18), QString());
    copy->setObjectName(QStringLiteral("zrWebhookCopy"));
    showWording(copy, sectionText(integrationOf, &I::copyUrl), content);
    copy->setProperty("variant", QStringLiteral("outlined"));
    const Wording copied = [](const i18n::Translations& t) { return t.zrexpress().integration().webhookUrlCopied(); };
    QPointer<QWidget> guard(content);
    QObject::connect(copy, &QPushButton::clicked, copy, [guard, url, copied] {
        QApplication::clipboard()->setText(url);
        if (guard)
            showSuccessSnackBar(guard, copied);
    });
    auto* automatic = new BusyButton(QString(), icons::rounded("link"));
    automatic->setObjectName(QStringLiteral("zrWebhookAutomatic"));
    showWording(automatic, sectionText(integrationOf, &I::setupAutomatically), content);
    automatic->setProperty("variant", QStringLiteral("filled"));
    QObject::connect(automatic, &QPushButton::clicked, automatic, [guard, route, store, calls, automatic] {
        // One registration at a time: a press while one runs sends nothing.
        if (automatic->isBusy())
            return;
        automatic->setBusy(true);
        startDetached([](QPointer<QWidget> context, QPointer<Route> dialog, QPointer<BusyButton> button, Store s,
                         CarrierCallsRef requests) -> QCoro::Task<> {
            std::exception_ptr failed;
            try {
                auto registering = setupZrexpressWebhook(context, s, true, requests);
                co_await std::move(registering);
            } catch (...) {
                failed = std::current_exception();
            }
            if (button)
                button->setBusy(false);
            if (!context)
                co_return;
            // A lost answer may have registered it: the dialog stays, told so.
            if (failed && answerLost(failed)) {
                showMayHaveGoneThrough(context);
                co_return;
            }
            if (failed) {
                showErrorSnackBar(context, errorFailureWording(failed));
                co_return;
            }
            if (dialog)
                dialog->dismiss();
        }(guard, route, automatic, store, calls));
    });
    column->addWidget(dialogButtonBar({close, copy, automatic}));
}

void showZrexpressSetupWebhookDialog(QWidget* context, const Store& store, const CarrierCallsRef& calls)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("zrWebhookDialog"));
    content->setMinimumWidth(360);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* spinner = new SelvoAnimatedLogo(content);
    spinner->setObjectName(QStringLiteral("zrWebhookLoading"));
    column->addWidget(spinner, 0, Qt::AlignCenter);
    const Wording title = [](const i18n::Translations& t) { return t.zrexpress().integration().setupWebhook(); };
    Route* route = showIconDialog(context, makeTitleRow(icons::rounded("webhook"), title,
                                                        RootScope::themeOf(context).colors.primary,
                                                        QStringLiteral("zrWebhookTitle")),
                                  content);
    startDetached(loadWebhookUrl(content, route, store, calls));
}

// --- settings panel ---

class ZrexpressSettingsPanelContent final : public QWidget {
public:
    ZrexpressSettingsPanelContent(QWidget* opener, Store store, CarrierCallsRef calls)
        : m_opener(opener), m_store(std::move(store)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("zrSettingsPanelContent"));
        const auto& t = RootScope::translationsOf(opener);
        const auto& z = t.zrexpress();
        const auto& member = m_store.integrations.zrexpress;
        const FieldRules rules = fieldRules();
        const auto dialogOf = [](const i18n::Translations& texts) -> const auto& { return texts.zrexpress().dialog(); };
        const auto settingsOf = [](const i18n::Translations& texts) -> const auto& { return texts.zrexpress().settings(); };
        using D = std::remove_cvref_t<decltype(z.dialog())>;
        using S = std::remove_cvref_t<decltype(z.settings())>;
        m_active = carrierSwitch(QStringLiteral("zrActive"), sectionText(dialogOf, &D::enableService),
                                 sectionText(dialogOf, &D::enableZrExpressDeliveryService), member ? member->active : true);
        m_autoSend = carrierSwitch(QStringLiteral("zrAutoSend"), sectionText(dialogOf, &D::autoSend),
                                   sectionText(dialogOf, &D::automaticallySendOrdersWhenConfirmed), member ? member->autoSend : false);
        m_apiKey = carrierField({.name = QStringLiteral("zrApiKey"),
                                 .label = sectionText(dialogOf, &D::apiKeyXApiKey),
                                 .hint = sectionText(dialogOf, &D::apiKeyHint),
                                 .text = member ? QString::fromStdString(member->apiKey) : QString(),
                                 .rules = {rules.required(), rules.minLength(20)},
                                 .masked = true,
                                 .note = sectionText(dialogOf, &D::youCanGetItFromApi)});
        m_tenant = carrierField({.name = QStringLiteral("zrTenant"),
                                 .label = sectionText(dialogOf, &D::tenantIdXTenant),
                                 .hint = sectionText(dialogOf, &D::tenantHint),
                                 .text = member ? QString::fromStdString(member->tenantId) : QString(),
                                 .rules = {rules.required(), rules.uuid()},
                                 .note = sectionText(dialogOf, &D::yourTenantUuid)});
        m_secret = carrierField({.name = QStringLiteral("zrWebhookSecret"),
                                 .label = sectionText(settingsOf, &S::webhookSigningSecretOptional),
                                 .hint = sectionText(settingsOf, &S::webhookSecretHint),
                                 .text = member ? QString::fromStdString(member->webhookSecret.value_or("")) : QString(),
                                 .masked = true,
                                 .note = sectionText(settingsOf, &S::fromZrExpressSvixIfYou)});
        for (YalidineTextField* field : {m_apiKey, m_tenant, m_secret})
            field->findChild<QLineEdit*>()->setLayoutDirection(Qt::LeftToRight);
        auto* form = carrierColumn({m_active, m_autoSend, m_apiKey, m_tenant, m_secret}, 12);
        static_cast<QVBoxLayout*>(form->layout())->addStretch(1);
        m_save = buildCarrierSettingsPanel(
            this, QStringLiteral("zr"),
            {sectionText(settingsOf, &S::zrExpressSettings), sectionText(settingsOf, &S::turnIntegrationOnOrOffEdit), sectionText(settingsOf, &S::runSetupWizard),
             sectionText(settingsOf, &S::guidedFirstTimeFlowJsonPaste), kitWording(&KitTexts::save)},
            form, [this] { startDetached(save(this)); },
            [this] {
                closeThenOpenOnCurrentStore(this, m_opener, [calls = m_calls](QWidget* c, const Store& s) {
                    showZrexpressSetupWizard(c, s, calls);
                });
            });
    }

private:
    static QCoro::Task<> save(QPointer<ZrexpressSettingsPanelContent> self)
    {
        if (!checkFields({self->m_apiKey, self->m_tenant, self->m_secret}) || self->m_save->isBusy())
            co_return;
        const Store store = latestStore(self.data(), self->m_store);
        const std::string apiKey = self->m_apiKey->text().trimmed().toStdString();
        const std::string tenantId = self->m_tenant->text().trimmed().toStdString();
        const QString secret = self->m_secret->text().trimmed();
        const std::optional<std::string> webhookSecret =
            secret.isEmpty() ? std::nullopt : std::optional(secret.toStdString());
        const bool active = self->m_active->isOn();
        const bool autoSend = self->m_autoSend->isOn();
        std::optional<ZrexpressDeliveryIntegration> opened = self->m_store.integrations.zrexpress;
        if (!opened)
            opened = store.integrations.zrexpress;
        // What the panel changed laid over the member as it stands when the write is sent
        // (a teammate's disconnect meanwhile refuses the save).
        IntegrationsEdit edit = [opened = std::move(opened),
                                 apiKey, tenantId, webhookSecret, active, autoSend](StoreIntegrations& record) {
            ZrexpressDeliveryIntegration& member = connectedMember(record.zrexpress);
            const ZrexpressDeliveryIntegration from = opened.value_or(member);
            takeChanged(member, from, &ZrexpressDeliveryIntegration::apiKey, apiKey);
            takeChanged(member, from, &ZrexpressDeliveryIntegration::tenantId, tenantId);
            takeChanged(member, from, &ZrexpressDeliveryIntegration::webhookSecret, webhookSecret);
            takeChanged(member, from, &ZrexpressDeliveryIntegration::active, active);
            takeChanged(member, from, &ZrexpressDeliveryIntegration::autoSend, autoSend);
        };
        FieldNames names{.member = "zrexpress",
                         .fields = {namedField("apiKey", self->m_apiKey), namedField("tenantId", self->m_tenant),
                                    namedField("webhookSecret", self->m_secret)}};
        auto saving = saveCarrierSettings(self.data(), self->m_save, self->m_opener, store, std::move(edit), std::move(names),
                                          [](const i18n::Translations& in) { return in.zrexpress().settings().settingsSaved(); },
                                          QStringLiteral("ZR Express"));
        co_await std::move(saving);
    }

    QPointer<QWidget> m_opener;
    Store m_store;
    CarrierCallsRef m_calls;
    YalidineSwitchRow* m_active;
    YalidineSwitchRow* m_autoSend;
    YalidineTextField* m_apiKey;
    YalidineTextField* m_tenant;
    YalidineTextField* m_secret;
    BusyButton* m_save;
};

}  // namespace

void showZrexpressSettingsPanel(QWidget* context, const Store& store, CarrierCallsRef calls)
{
    openCarrierWizard(context, new ZrexpressSettingsPanelContent(context, latestStore(context, store), std::move(calls)),
                      QStringLiteral("zrSettingsPanel"));
}

CarrierCardLayout zrexpressCardLayout(CarrierCallsRef calls)
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("zrexpress");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.zrexpress); };
    blueprint.logo = zrLogo;
    blueprint.view = [calls](const QWidget* context) {
        const auto& z = RootScope::translationsOf(context).zrexpress().integration();
        CarrierView view;
        view.title = fixedText("ZR Express");
        view.description = z.zrExpressDeliveryService();
        view.connect = {QStringLiteral("Connect"), z.connect(), {}, icons::rounded("link"), false, true, true, false,
                        [calls](QWidget* c, const Store& s) { showZrexpressSetupWizard(c, s, calls); }};
        view.connected = {
            {QStringLiteral("Copy"), z.copyRates(), z.copyRates(), icons::rounded("content_copy"), true, true, false,
             false, [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::zrexpress, calls); }},
            {QStringLiteral("Settings"), z.settings(), z.settings(), icons::rounded("settings"), false, true, false,
             false, [calls](QWidget* c, const Store& s) { showZrexpressSettingsPanel(c, s, calls); }},
            {QStringLiteral("Disconnect"), z.disconnect(), z.disconnect(), icons::rounded("link_off"), true, true,
             false, true, [](QWidget* c, const Store& s) { confirmCarrierDisconnect(c, zrQuestion(), s, kDisconnectZr); }}};
        return view;
    };
    blueprint.openPanel = [calls](QWidget* card, const Store& store) {
        const auto& z = RootScope::translationsOf(card).zrexpress();
        const auto integrationOf = [](const i18n::Translations& t) -> const auto& { return t.zrexpress().integration(); };
        const auto settingsOf = [](const i18n::Translations& t) -> const auto& { return t.zrexpress().settings(); };
        using I = std::remove_cvref_t<decltype(z.integration())>;
        using S = std::remove_cvref_t<decltype(z.settings())>;
        CarrierOverview overview = carrierOverviewOf(zrexpressCardLayout(calls), card);
        overview.tiles = {
            {"content_copy", sectionText(integrationOf, &I::copyRates),
             sectionText(integrationOf, &I::shippingRatesFromZrExpressWill), QStringLiteral("zrexpressTileCopy"), true,
             [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::zrexpress, calls); }},
            {"webhook", sectionText(integrationOf, &I::setupWebhook),
             sectionText(integrationOf, &I::setupWebhookToReceiveOrderUpdates), QStringLiteral("zrexpressTileWebhook"),
             true, [calls](QWidget* c, const Store& s) { showZrexpressSetupWebhookDialog(c, s, calls); }},
            {"settings", sectionText(integrationOf, &I::settings), sectionText(settingsOf, &S::turnIntegrationOnOrOffEdit),
             QStringLiteral("zrexpressTileSettings"), false,
             [calls](QWidget* c, const Store& s) { showZrexpressSettingsPanel(c, s, calls); }}};
        overview.disconnect = confirmZrPanelDisconnect;
        openCarrierOverview(card, store, std::move(overview));
    };
    return blueprint;
}

}  // namespace selvo::ui::integrations
