// The Ecotrack card: overview panel with its tiles, finance dialog, sync,
// settings panel, copy and disconnect (waited, the returned store pushed).
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo/delivery/integration_api/courier_integration_apis.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_overview.h"
#include "selvo_deroruda/src/integrations/carriers/ecotrack_rules.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace selvo::ui::integrations {

namespace {

const QColor kEcotrackBlue(0x2979FF);

QWidget* ecotrackLogo(QWidget* parent, CarrierState state, int size)
{
    return carrierMark(parent, QStringLiteral("ET"), kEcotrackBlue, state.active, size);
}

const auto kDisconnectEcotrack =
    replaceMember(&StoreIntegrations::ecotrack, std::optional<EcotrackDeliveryIntegration>{});

// --- finance and sync ---

QWidget* amountRow(const Wording& currency, const Wording& label, double value, const QColor& color, bool bold,
                   bool subtotal, const QString& name)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    const Theme& theme = RootScope::themeOf(nullptr);
    auto* caption = new QLabel;
    showWording(caption, label);
    QFont font = theme.text.bodySmall.font();
    font.setPixelSize(subtotal ? 11 : 12);
    QFont captionFont = font;
    captionFont.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    caption->setFont(captionFont);
    if (subtotal)
        caption->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.55);"));
    auto* amount = new QLabel;
    amount->setObjectName(name + QStringLiteral("Amount"));
    showWording(amount,
                [currency, value](const i18n::Translations& t) { return ecotrackAmountText(value, currency.in(t)); });
    QFont amountFont = font;
    amountFont.setWeight(bold ? QFont::Bold : QFont::Medium);
    amount->setFont(amountFont);
    if (color.isValid())
        amount->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    line->addWidget(caption);
    line->addStretch(1);
    line->addWidget(amount);
    return row;
}

// A block's card and head line; the rows follow.
QWidget* financeBlock(const QColor& color, const char* icon, const Wording& title, const QString& name)
{
    auto* card = new QFrame;
    card->setObjectName(name);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid rgba(0,0,0,0.08); border-radius: 12px; }").arg(name));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* head = new QHBoxLayout;
    auto* tile = new GlyphView(icons::rounded(icon), color, 18);
    tile->setFixedSize(28, 28);
    tile->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,26); border-radius: 6px;")
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue()));
    head->addWidget(tile);
    auto* heading = new QLabel;
    showWording(heading, title);
    heading->setFont(RootScope::themeOf(nullptr).text.titleSmall.withWeight(600).font());
    head->addWidget(heading, 1);
    column->addLayout(head);
    return card;
}

QCoro::Task<> showFinanceDialog(QPointer<QWidget> context, Store store, CarrierCallsRef calls)
{
    showInfoSnackBar(context, [](const i18n::Translations& t) {
        return t.app().integrations().ecotrack().finance().loadingFinancialData();
    });
    std::exception_ptr failure;
    EcotrackFinanceData data;
    try {
        if (!store.integrations.ecotrack)
            throw SelvoError("The store has no Ecotrack integration");
        auto loading = calls->ecotrackFinance(*store.integrations.ecotrack, store.id);
        data = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!context)
        co_return;
    if (failure) {
        showErrorSnackBar(context, [failure](const i18n::Translations& t) {
            const auto& finance = t.app().integrations().ecotrack().finance();
            return finance.failedToLoadFinanceData(ecotrackFailureText(failure, finance.noReasonGiven()));
        });
        co_return;
    }
    // Its texts follow a language switch while it shows.
    const auto financeOf = [](const i18n::Translations& t) -> const auto& {
        return t.app().integrations().ecotrack().finance();
    };
    using F = i18n::TranslationsAppIntegrationsEcotrackFinanceAr;
    const Wording currency = [](const i18n::Translations& t) { return dinarSymbol(t); };
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ecotrackFinance"));
    body->setMinimumWidth(360);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const struct {
        const char* name;
        QColor color;
        const char* icon;
        Wording title;
        double amounts, fees, net;
    } blocks[] = {
        {"ecotrackCollected", QColor(0x43A047), "check_circle", sectionText(financeOf, &F::totalCollected),
         data.amountsEncaissed,
         data.feesEncaissed, data.encaissed},
        {"ecotrackNotCollected", QColor(0xFB8C00), "schedule", sectionText(financeOf, &F::notCollected),
         data.amountsNotEncaissed,
         data.feesNotEncaissed, data.notEncaissed},
        {"ecotrackPaymentReady", QColor(0x1E88E5), "payments", sectionText(financeOf, &F::paymentReady),
         data.amountsPaymentReady,
         data.feesPaymentReady, data.paymentReady},
    };
    for (const auto& b : blocks) {
        const QString name = QString::fromLatin1(b.name);
        QWidget* card = financeBlock(b.color, b.icon, b.title, name);
        auto* inner = static_cast<QVBoxLayout*>(card->layout());
        inner->addWidget(amountRow(currency, sectionText(financeOf, &F::amounts), b.amounts, {}, false, false,
                                   name + QStringLiteral("Amounts")));
        inner->addWidget(
            amountRow(currency, sectionText(financeOf, &F::fees), b.fees, {}, false, true, name + QStringLiteral("Fees")));
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.1);"));
        inner->addWidget(divider);
        inner->addWidget(
            amountRow(currency, sectionText(financeOf, &F::net), b.net, b.color, true, false, name + QStringLiteral("Net")));
        column->addWidget(card);
    }
    auto* ok = new QPushButton;
    ok->setObjectName(QStringLiteral("ecotrackFinanceOk"));
    showWording(ok, sectionText(financeOf, &F::ok));
    ok->setProperty("variant", QStringLiteral("filled"));
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("account_balance_wallet"),
                                               sectionText(financeOf, &F::financialSummary),
                                                        QColor(0x1E88E5), QStringLiteral("ecotrackFinanceTitle")),
                                  body, {ok});
    QPointer<Route> guard(route);
    QObject::connect(ok, &QPushButton::clicked, ok, [guard] {
        if (guard)
            guard->dismiss();
    });
}

QCoro::Task<> triggerSync(QPointer<QWidget> context, Store store, CarrierCallsRef calls)
{
    showInfoSnackBar(context, [](const i18n::Translations& t) {
        return t.app().integrations().ecotrack().finance().syncing();
    });
    std::exception_ptr failure;
    EcotrackSyncResult result;
    try {
        if (!store.integrations.ecotrack)
            throw SelvoError("The store has no Ecotrack integration");
        auto syncing = calls->ecotrackSync(*store.integrations.ecotrack, store.id);
        result = co_await std::move(syncing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!context)
        co_return;
    if (failure) {
        showErrorSnackBar(context, [failure](const i18n::Translations& t) {
            const auto& finance = t.app().integrations().ecotrack().finance();
            return finance.syncFailed(ecotrackFailureText(failure, finance.noReasonGiven()));
        });
        co_return;
    }
    const QString message = QString::fromStdString(result.message);
    if (result.success)
        showSuccessSnackBar(context, message);
    else
        showErrorSnackBar(context, message);
}

void confirmWaitedDisconnect(QWidget* context, const Store& store)
{
    const Wording question = [](const i18n::Translations& t) {
        return t.app().integrations().ecotrack().confirmDisconnectEcotrackServiceFromYour();
    };
    confirmCarrierDisconnect(context, question, store, kDisconnectEcotrack, DisconnectMode::waited);
}

// --- overview panel ---

// The overview: the header, then the four tiles or the connect button.
void openEcotrackOverview(QWidget* context, const Store& store, const CarrierCallsRef& calls)
{
    const auto& e = RootScope::translationsOf(context).app().integrations().ecotrack();
    const auto ecotrackOf = [](const i18n::Translations& t) -> const auto& { return t.app().integrations().ecotrack(); };
    using E = std::remove_cvref_t<decltype(e)>;
    CarrierOverview overview = carrierOverviewOf(ecotrackCardLayout(calls), context);
    overview.tiles = {
        {"content_copy", sectionText(ecotrackOf, &E::copyRates), sectionText(ecotrackOf, &E::ratesWillBeCopiedToYour),
         QStringLiteral("ecotrackTileCopy"), true,
         [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::ecotrack, calls); }},
        {"sync", [](const i18n::Translations& t) { return t.app().general().syncs(); }, {},
         QStringLiteral("ecotrackTileSync"), true,
         [calls](QWidget* c, const Store& s) { startDetached(triggerSync(QPointer<QWidget>(c), s, calls)); }},
        {"account_balance_wallet",
         [](const i18n::Translations& t) { return t.app().integrations().ecotrack().finance().financialSummary(); }, {},
         QStringLiteral("ecotrackTileFinance"), true,
         [calls](QWidget* c, const Store& s) { startDetached(showFinanceDialog(QPointer<QWidget>(c), s, calls)); }},
        {"settings", [](const i18n::Translations& t) { return t.app().integrations().ecotrack().settings().ecotrackSettings(); },
         [](const i18n::Translations& t) { return t.app().integrations().ecotrack().parameters().baseUrlApiTokenAndSync(); },
         QStringLiteral("ecotrackTileSettings"), false,
         [calls](QWidget* c, const Store& s) { showEcotrackSettingsPanel(c, s, calls); }}};
    overview.disconnect = confirmWaitedDisconnect;
    openCarrierOverview(context, store, std::move(overview));
}

// --- settings panel ---

class EcotrackSettingsPanelContent final : public QWidget {
public:
    EcotrackSettingsPanelContent(const QWidget* caller, Store store, CarrierCallsRef calls)
        : m_caller(const_cast<QWidget*>(caller)), m_store(std::move(store)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("ecotrackSettingsPanelContent"));
        const auto& t = RootScope::translationsOf(caller);
        const auto& p = t.app().integrations().ecotrack().parameters();
        const auto& s = t.app().integrations().ecotrack().settings();
        const auto& member = m_store.integrations.ecotrack;
        const auto settingsOf = [](const i18n::Translations& texts) -> const auto& {
            return texts.app().integrations().ecotrack().settings();
        };
        const auto parametersOf = [](const i18n::Translations& texts) -> const auto& {
            return texts.app().integrations().ecotrack().parameters();
        };
        using S = std::remove_cvref_t<decltype(s)>;
        using P = std::remove_cvref_t<decltype(p)>;
        bool autoSync = true;
        if (member && member->metadata["autoSync"].isBool())
            autoSync = member->metadata["autoSync"]->get<bool>();
        m_openedAutoSync = autoSync;
        m_active = carrierSwitch(QStringLiteral("ecotrackActive"), sectionText(settingsOf, &S::active), {},
                                 member ? member->active : true);
        m_autoSync = carrierSwitch(QStringLiteral("ecotrackAutoSync"), sectionText(settingsOf, &S::autoSyncOrders),
                                   sectionText(settingsOf, &S::keepOrderDeliveryStatusInSync),
                                   autoSync);
        m_host = carrierField({.name = QStringLiteral("ecotrackBaseUrl"),
                               .label = sectionText(settingsOf, &S::baseUrl),
                               .hint = QStringLiteral("https://example.ecotrack.dz"),
                               .text = member ? QString::fromStdString(member->baseUrl) : QString(),
                               .rules = {ecotrackHostRule()},
                               .leftToRight = true});
        m_token = carrierField({.name = QStringLiteral("ecotrackToken"),
                                .label = sectionText(settingsOf, &S::apiToken),
                                .text = member ? QString::fromStdString(member->token) : QString(),
                                .rules = {requiredRule(), fieldRules().minLength(20)},
                                .masked = true});
        auto* form = carrierColumn({m_active, m_autoSync, m_host, m_token}, 12);
        static_cast<QVBoxLayout*>(form->layout())->addStretch(1);
        m_save = buildCarrierSettingsPanel(
            this, QStringLiteral("ecotrack"),
            {sectionText(parametersOf, &P::ecotrackSettings), sectionText(parametersOf, &P::baseUrlApiTokenAndSync),
             sectionText(parametersOf, &P::runSetupWizard), sectionText(parametersOf, &P::guidedFlowChooseCarrierApiToken),
             kitWording(&KitTexts::save)},
            form, [this] { startDetached(save(this)); }, [this] { openWizard(); });
    }

private:
    static QCoro::Task<> save(QPointer<EcotrackSettingsPanelContent> self)
    {
        if (!self || self->m_save->isBusy() || !checkFields({self->m_host, self->m_token}))
            co_return;
        const Store store = latestStore(self.data(), self->m_store);
        const std::string baseUrl = normalizeEcotrackUrl(self->m_host->text()).toStdString();
        const std::string token = self->m_token->text().trimmed().toStdString();
        const bool active = self->m_active->isOn();
        const bool autoSync = self->m_autoSync->isOn();
        std::optional<EcotrackDeliveryIntegration> opened = self->m_store.integrations.ecotrack;
        if (!opened)
            opened = store.integrations.ecotrack;
        // What the panel changed laid over the member as it stands when the write is sent
        // (a teammate's disconnect meanwhile refuses the save).
        IntegrationsEdit edit = [opened = std::move(opened),
                                 openedAutoSync = self->m_openedAutoSync,
                                 baseUrl, token, active, autoSync](StoreIntegrations& record) {
            EcotrackDeliveryIntegration& member = connectedMember(record.ecotrack);
            const EcotrackDeliveryIntegration from = opened.value_or(member);
            takeChanged(member, from, &EcotrackDeliveryIntegration::baseUrl, baseUrl);
            takeChanged(member, from, &EcotrackDeliveryIntegration::token, token);
            takeChanged(member, from, &EcotrackDeliveryIntegration::active, active);
            if (autoSync != openedAutoSync)
                member.metadata = member.metadata.with("autoSync", Json(autoSync));
        };
        const Wording saved = [](const i18n::Translations& t) {
            return t.app().integrations().ecotrack().parameters().settingsSaved();
        };
        FieldNames names{.member = "ecotrack",
                         .fields = {namedField("baseUrl", self->m_host), namedField("token", self->m_token)}};
        auto saving = saveCarrierSettings(self.data(), self->m_save, self->m_caller, store, std::move(edit), std::move(names),
                                          saved, QStringLiteral("Ecotrack"));
        co_await std::move(saving);
    }

    void openWizard()
    {
        closeThenOpenOnCurrentStore(this, m_caller,
                                    [calls = m_calls](QWidget* c, const Store& s) { showEcotrackSetupWizard(c, s, calls); });
    }

    QPointer<QWidget> m_caller;
    Store m_store;  // as the panel opened
    CarrierCallsRef m_calls;
    bool m_openedAutoSync = true;
    YalidineSwitchRow* m_active;
    YalidineSwitchRow* m_autoSync;
    YalidineTextField* m_host;
    YalidineTextField* m_token;
    BusyButton* m_save;
};

}  // namespace

void showEcotrackSettingsPanel(QWidget* context, const Store& store, CarrierCallsRef calls)
{
    auto* form = new EcotrackSettingsPanelContent(context, latestStore(context, store), std::move(calls));
    auto* content = new StandardPanelContent(form, {.mode = PanelMode::automatic, .width = 520});
    content->setObjectName(QStringLiteral("ecotrackSettingsPanel"));
    openPanel(context, content);
}

CarrierCardLayout ecotrackCardLayout(CarrierCallsRef calls)
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("ecotrack");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.ecotrack); };
    blueprint.logo = ecotrackLogo;
    blueprint.view = [calls](const QWidget* context) {
        const auto& e = RootScope::translationsOf(context).app().integrations().ecotrack();
        CarrierView view;
        view.title = e.ecotrack();
        view.description = e.connectYourStoreToEcotrackFast();
        view.connect = {QStringLiteral("Connect"), e.connectMyStore(), {}, icons::rounded("link"), false, true, true,
                        false, [calls](QWidget* c, const Store& s) { showEcotrackSetupWizard(c, s, calls); }};
        view.connected = {{QStringLiteral("Settings"), e.settings().ecotrackSettings(), e.settings().ecotrackSettings(),
                           icons::rounded("settings"), false, true, false, false,
                           [calls](QWidget* c, const Store& s) { showEcotrackSettingsPanel(c, s, calls); }},
                          {QStringLiteral("Disconnect"), e.disconnect(), e.disconnect(), icons::rounded("link_off"), true,
                           true, false, true, confirmWaitedDisconnect}};
        return view;
    };
    blueprint.openPanel = [calls](QWidget* c, const Store& s) { openEcotrackOverview(c, s, calls); };
    return blueprint;
}

}  // namespace selvo::ui::integrations
