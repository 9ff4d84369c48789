// The dialog sweep's second table: the confirmations, dialogs, panels and
// sheets a control inside a card, a panel or a bar opens, on records the demo
// data lacks staged for the case (a store's domain, a store that ships by
// methods). Each is reached as the merchant reaches it (the panels before it
// opened in turn) and audited as every_dialog_test.cpp audits a row's.

#include "selvo_deroruda/src/shell/app/tests/dialog_sweep.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_card_list.h"

#include <QAbstractButton>

namespace selvo::ui::testing {
namespace {

// The control `name` once shown, the controls of `path` pressed in turn from
// the keyboard first, each opening what holds the next (a card's panel, a
// panel's button) — those open already left as they are.
std::function<QWidget*()> through(const QStringList& path, const QString& name)
{
    return [path, name]() -> QWidget* {
        const auto find = [](const QString& wanted) -> QWidget* {
            QWidget* found = visible<QWidget>(wanted);
            // A card that hands its keys to a child (the shipping card's inner one).
            if (found && found->focusPolicy() == Qt::NoFocus)
                for (QWidget* inner : found->findChildren<QWidget*>())
                    if (inner->focusPolicy() & Qt::TabFocus)
                        return inner;
            return found;
        };
        for (qsizetype next = 0; next < path.size(); ++next) {
            bool further = visible<QWidget>(name) != nullptr;
            for (qsizetype later = next + 1; later < path.size(); ++later)
                further = further || visible<QWidget>(path[later]) != nullptr;
            if (further)
                continue;
            QWidget* control = nullptr;
            if (!waitUntil([&] { return (control = find(path[next])) != nullptr; }, 5000))
                return nullptr;
            scrolledTo(control, control->rect());
            AppFixture::window->activateWindow();
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
            const QString after = next + 1 < path.size() ? path[next + 1] : name;
            if (!waitUntil([&] { return visible<QWidget>(after) != nullptr; }, 5000))
                return nullptr;
            settle(200);
        }
        QWidget* control = nullptr;
        waitUntil([&] { return (control = find(name)) != nullptr; }, 5000);
        if (control)
            scrolledTo(control, control->rect());
        return control;
    };
}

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

struct PanelCase {
    PaintedCase painted;
    // The records the case needs, put on the server while it runs.
    std::vector<StagedRecord> staged;
};

void PrintTo(const PanelCase& c, std::ostream* out)
{
    PrintTo(c.painted, out);
}

std::string panelCaseName(const ::testing::TestParamInfo<PanelCase>& info)
{
    return "in" + nameOf(info.param.painted.location) + "_" + info.param.painted.name.toStdString();
}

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
    const PaintedCase& c = GetParam().painted;
    setAiThirdPartyConsent(window.get());
    signInAsDemo();
    const StagedRecords staged(c.location, GetParam().staged);
    ASSERT_TRUE(onRoute({c.location, {}, c.widths}, c.widths.front())) << "not on " << c.location.toStdString();
    const std::optional<QStringList> faults = auditPaintedCase(c);
    ASSERT_TRUE(faults) << c.name.toStdString() << " opens nothing on " << c.location.toStdString();
    EXPECT_EQ(faults->join(QLatin1Char('\n')).toStdString(), "") << "what " << c.name.toStdString() << " of "
                                                                 << c.location.toStdString() << " opens";
}

INSTANTIATE_TEST_SUITE_P(Panels, EveryPanel, ::testing::ValuesIn(panelCases()), panelCaseName);

}  // namespace
}  // namespace selvo::ui::testing
