// The dialog sweep's second table: the confirmations, dialogs, panels and
// sheets a control inside a card, a panel or a bar opens, on records the demo
// data lacks staged for the case (a store's domain, a store that ships by
// methods). Each is reached as the merchant reaches it (the panels before it
// opened in turn) and audited as every_dialog_test.cpp audits a row's.

#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_card_list.h"

#include <QAbstractButton>

namespace selvo::ui::testing {
namespace {

// A part of the first card of a painted list of offers or add-ons.
std::function<std::optional<QRect>(QWidget*)> modifierCardPart(QRect (ModifierCardList::*part)(int) const)
{
    return [part](QWidget* view) -> std::optional<QRect> {
        auto* cards = qobject_cast<ModifierCardList*>(view);
        if (!cards)
            return std::nullopt;
        const QRect rect = (cards->*part)(0);
        return rect.isEmpty() ? std::nullopt : std::optional<QRect>(scrolledTo(view, rect));
    };
}

// The card a painted list of offers or add-ons stands on.
QString currentModifierCard(QWidget* view)
{
    auto* cards = qobject_cast<ModifierCardList*>(view);
    return cards ? QString::number(cards->current()) : QString();
}

// The store with a custom domain of its own: its delete shows.
const nlohmann::ordered_json kStoreDomain = {{"domain", {{"name", "boutique-nour.dz"}}}};

const std::vector<PanelCase>& panelCases()
{
    const QString settings = QStringLiteral("/stores/s1/settings");
    const QString editor = QStringLiteral("/stores/s1/products/p61");
    const QString rates = QStringLiteral("/stores/s1/shipping_rates");
    const QStringList modifiers{QStringLiteral("modifiersCard")};
    static const std::vector<PanelCase> cases = {
        {{settings + QStringLiteral("/domain"), QStringLiteral("domain_delete"), shown(QStringLiteral("domainDelete")), {}, {}, {}, {},
          Qt::Key_Space},
         {{"stores", "s1", {}, kStoreDomain}}},
        {{settings, QStringLiteral("index_deleteDomain"), shown(QStringLiteral("settingsDeleteDomain")), {}, {}, {}, {}, Qt::Key_Space},
         {{"stores", "s1", {}, kStoreDomain}}},
        {{editor, QStringLiteral("modifiers_addonRemove"), through(modifiers, QStringLiteral("addonsCards")),
          modifierCardPart(&ModifierCardList::removeButtonRect)},
         {}},
        {{editor, QStringLiteral("modifiers_addonEdit"), through(modifiers, QStringLiteral("addonsCards")),
          modifierCardPart(&ModifierCardList::editButtonRect)},
         {}},
        {{editor, QStringLiteral("modifiers_offerEdit"), through(modifiers, QStringLiteral("offersCards")),
          modifierCardPart(&ModifierCardList::editButtonRect)},
         {}},
        {{editor, QStringLiteral("modifiers_offerKeysEdit"), through(modifiers, QStringLiteral("offersCards")), {}, {},
          currentModifierCard, {}, Qt::Key_Return},
         {}},
        {{editor, QStringLiteral("modifiers_addonKeysRemove"), through(modifiers, QStringLiteral("addonsCards")), {}, {},
          currentModifierCard, {}, Qt::Key_Delete},
         {}},
        {{editor, QStringLiteral("advanced_integrations"),
          through({QStringLiteral("advancedSettingsCard")}, QStringLiteral("integrationsRow")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{QStringLiteral("/profile"), QStringLiteral("passkey_delete"), shown(QStringLiteral("profileDeletePasskey_pk1")), {}, {}, {}, {},
          Qt::Key_Space},
         {{"__passkeys", "pk1"}}},
        {{QStringLiteral("/profile"), QStringLiteral("password_edit"), shown(QStringLiteral("profileEditPassword")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{rates, QStringLiteral("bottomBar_more"), shown(QStringLiteral("bottomEntry-more")), {}, {}, {}, {}, Qt::Key_Space,
          false, {460}},
         {}},
        {{rates, QStringLiteral("bottomBar_create"), shown(QStringLiteral("bottomEntry-create")), {}, {}, {}, {}, Qt::Key_Space,
          false, {460}},
         {}},
    };
    return cases;
}

class EveryPanel : public DialogSweep, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EveryPanel, OpensAndAnswersKeys)
{
    auditPanelCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Panels, EveryPanel, ::testing::ValuesIn(panelCases()), panelCaseName);

}  // namespace
}  // namespace selvo::ui::testing
