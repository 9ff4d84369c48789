// The MDM Express card: its overview panel, the settings panel and the waited
// disconnect.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_mdm_express.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_overview.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"
#include "selvo_deroruda/src/integrations/carriers/mdm_express_fields.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

const QColor kMdmTeal(0x00897B);

QWidget* mdmLogo(QWidget* parent, CarrierState state, int size)
{
    return carrierMark(parent, QStringLiteral("MDM"), kMdmTeal, state.active || state.connected, size);
}

const auto kDisconnectMdm =
    replaceMember(&StoreIntegrations::mdmExpress, std::optional<MdmExpressDeliveryIntegration>{});

void confirmMdmDisconnect(QWidget* context, const Store& store)
{
    confirmCarrierDisconnect(context,
                             [](const i18n::Translations& t) {
                                 return t.mdmExpress().integration().disconnectMdmExpressFromThisStore();
                             },
                             store, kDisconnectMdm, DisconnectMode::waited);
}

class MdmExpressSettingsPanelContent final : public QWidget {
public:
    MdmExpressSettingsPanelContent(QWidget* opener, Store store, CarrierCallsRef calls)
        : m_opener(opener), m_store(std::move(store)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("mdmSettingsPanelContent"));
        const auto& t = RootScope::translationsOf(opener);
        const auto& p = t.mdmExpress().parameters();
        const auto parametersOf = [](const i18n::Translations& texts) -> const auto& {
            return texts.mdmExpress().parameters();
        };
        using P = std::remove_cvref_t<decltype(p)>;
        MdmFields::Seed seed;
        if (m_store.integrations.mdmExpress)
            seed = MdmFields::Seed::of(*m_store.integrations.mdmExpress);
        auto* form = new QWidget;
        m_fields = new MdmFields(opener, seed, true, form);
        const QList<QWidget*> all = m_fields->all();
        // The switches first, then the fields.
        auto* formColumn = new QVBoxLayout(form);
        formColumn->setContentsMargins(0, 0, 0, 0);
        formColumn->addWidget(carrierColumn({all[4], all[5], all[0], all[1], all[2], all[3]}, 12));
        formColumn->addStretch(1);
        m_save = buildCarrierSettingsPanel(
            this, QStringLiteral("mdm"),
            {sectionText(parametersOf, &P::mdmExpressSettings), sectionText(parametersOf, &P::sellerIdStoreIdApiKey),
             sectionText(parametersOf, &P::runSetupWizard), sectionText(parametersOf, &P::guidedFlowSignInWithMdm),
             kitWording(&KitTexts::save)},
            form, [this] { startDetached(save(this)); },
            [this] {
                closeThenOpenOnCurrentStore(this, m_opener, [calls = m_calls](QWidget* c, const Store& s) {
                    showMdmExpressSetupWizard(c, s, calls);
                });
            });
    }

private:
    static QCoro::Task<> save(QPointer<MdmExpressSettingsPanelContent> self)
    {
        if (self->m_save->isBusy() || !self->m_fields->checkRequired())
            co_return;
        if (const auto message = self->m_fields->authPairFailure()) {
            showErrorSnackBar(self, *message);
            co_return;
        }
        const Store store = latestStore(self.data(), self->m_store);
        const MdmEntered entered = self->m_fields->entered();
        // What the panel changed laid over the member as it stands when the write is sent
        // (a teammate's disconnect meanwhile refuses the save).
        const std::optional<MdmExpressDeliveryIntegration>& opened = self->m_store.integrations.mdmExpress;
        IntegrationsEdit edit = changedMember(&StoreIntegrations::mdmExpress, opened,
                                              entered.member(opened, carrierConnectionClock()()), WhenDisconnected::refuse);
        FieldNames names = self->m_fields->names();
        auto saving = saveCarrierSettings(self.data(), self->m_save, self->m_opener, store, std::move(edit), std::move(names),
                                          [](const i18n::Translations& in) { return in.mdmExpress().parameters().settingsSaved(); },
                                          QStringLiteral("MDM Express"));
        co_await std::move(saving);
    }

    QPointer<QWidget> m_opener;
    Store m_store;
    CarrierCallsRef m_calls;
    MdmFields* m_fields;
    BusyButton* m_save;
};

}  // namespace

void showMdmExpressSettingsPanel(QWidget* context, const Store& store, CarrierCallsRef calls)
{
    openCarrierWizard(context, new MdmExpressSettingsPanelContent(context, latestStore(context, store), std::move(calls)),
                      QStringLiteral("mdmSettingsPanel"));
}

CarrierCardLayout mdmExpressCardLayout(CarrierCallsRef calls)
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("mdmExpress");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.mdmExpress); };
    blueprint.logo = mdmLogo;
    blueprint.view = [calls](const QWidget* context) {
        const auto& m = RootScope::translationsOf(context).mdmExpress().integration();
        CarrierView view;
        view.title = fixedText("MDM Express");
        view.description = m.shipOrdersWithMdmExpressAlgeria();
        view.connect = {QStringLiteral("Connect"), m.connect(), {}, icons::rounded("link"), false, true, true,
                        false, [calls](QWidget* c, const Store& s) { showMdmExpressSetupWizard(c, s, calls); }};
        view.connected = {{QStringLiteral("Settings"), m.settings(), m.settings(), icons::rounded("settings"), false,
                           true, false, false,
                           [calls](QWidget* c, const Store& s) { showMdmExpressSettingsPanel(c, s, calls); }},
                          {QStringLiteral("Disconnect"), m.disconnect(), m.disconnect(), icons::rounded("link_off"),
                           true, true, false, true, confirmMdmDisconnect}};
        return view;
    };
    blueprint.openPanel = [calls](QWidget* card, const Store& store) {
        const auto& t = RootScope::translationsOf(card).mdmExpress();
        const auto integrationOf = [](const i18n::Translations& in) -> const auto& { return in.mdmExpress().integration(); };
        const auto settingsOf = [](const i18n::Translations& in) -> const auto& { return in.mdmExpress().settings(); };
        using I = std::remove_cvref_t<decltype(t.integration())>;
        using S = std::remove_cvref_t<decltype(t.settings())>;
        CarrierOverview overview = carrierOverviewOf(mdmExpressCardLayout(calls), card);
        overview.tiles = {
            {"content_copy", sectionText(integrationOf, &I::copyRates),
             sectionText(integrationOf, &I::importPickupPointAndHomeDelivery), QStringLiteral("mdmExpressTileCopy"), true,
             [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::mdmExpress, calls); }},
            {"settings", sectionText(integrationOf, &I::settings), sectionText(settingsOf, &S::mdmExpressSettings),
             QStringLiteral("mdmExpressTileSettings"), false,
             [calls](QWidget* c, const Store& s) { showMdmExpressSettingsPanel(c, s, calls); }}};
        overview.disconnect = confirmMdmDisconnect;
        openCarrierOverview(card, store, std::move(overview));
    };
    return blueprint;
}

}  // namespace selvo::ui::integrations
