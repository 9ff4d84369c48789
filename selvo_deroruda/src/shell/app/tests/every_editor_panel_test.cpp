// The dialog sweep's table of what the editors open from inside themselves:
// the template editor's canvas (its add buttons, a card's duplicate menu) and
// bar, the product editor's media tiles, shipping card and leave question, the
// AI image wizard over it, the image studio's template and export, and the
// profile's and the stores home's questions about the merchant's account.
// Each is reached as the merchant reaches it and audited as every_panel_test.cpp
// audits what a card opens.

#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace selvo::ui::testing {
namespace {

using canvas::Item;
using canvas::ItemKind;

EditorViewport* shownCanvas() { return visible<EditorViewport>(); }

// The first item of the canvas `pick` answers a rectangle for, scrolled into view.
std::function<std::optional<QRect>(QWidget*)> canvasPart(std::function<std::optional<QRect>(const Item&)> pick)
{
    return [pick](QWidget* view) -> std::optional<QRect> {
        auto* canvas = qobject_cast<EditorViewport*>(view);
        if (!canvas)
            return std::nullopt;
        std::optional<QRect> found;
        canvas->model().forEach([&](Item& item) {
            if (!found)
                found = pick(item);
        });
        if (!found || found->isEmpty())
            return std::nullopt;
        return scrolledTo(view, *found);
    };
}

std::optional<QRect> sectionAdd(const Item& item)
{
    if (item.kind != ItemKind::section || item.addButton.isEmpty())
        return std::nullopt;
    return item.addButton;
}

std::optional<QRect> cardDuplicate(const Item& item)
{
    if (item.kind != ItemKind::card || !item.card.actions[1])
        return std::nullopt;
    return canvas::actionRect(item, ComponentCard::Action::duplicate);
}

// A zone inside a node (a layout's children, a slot) whose tap adds a component there.
std::optional<QRect> childrenZone(const Item& item)
{
    if (!item.tap || item.kind == ItemKind::sectionEmpty || item.kind == ItemKind::sectionEnd ||
        item.kind == ItemKind::sectionGap || item.rect.isEmpty())
        return std::nullopt;
    return item.rect;
}

// The store's home header with a reference to a library component and a custom
// component after its hero: what their inspectors offer shows once one is chosen.
nlohmann::ordered_json headerWithReferenceAndCustom()
{
    const auto node = [](const char* type, const char* id) {
        return nlohmann::ordered_json{{"type", type}, {"instanceId", id}, {"props", nlohmann::ordered_json::object()},
                                      {"children", nlohmann::ordered_json::array()}};
    };
    nlohmann::ordered_json hero = node("hero", "hero_nour");
    hero["props"] = {{"title", "Boutique Nour"}, {"alignment", "start"}};
    nlohmann::ordered_json reference = node("reference", "ref_promo");
    reference["refId"] = "c1";
    reference["refVersion"] = 1;
    nlohmann::ordered_json custom = node("custom", "custom_badge");
    custom["code"] = "<div class=\"badge\">{{label}}</div>";
    custom["propsSchema"] = {{"type", "object"}, {"properties", {{"label", {{"type", "string"}}}}}};
    custom["props"] = {{"label", "Nouveau"}};
    return {{"metadata",
             {{"templateData",
               {{"pages",
                 {{"home", {{"sections", {{"header", {{"components", nlohmann::ordered_json::array({hero, reference, custom})}}}}}}}}}}}}}};
}

// The control `name` of the inspector once the node `instanceId` was chosen on the canvas (a click on its name).
std::function<QWidget*()> inspectorOf(const std::string& instanceId, const QString& name)
{
    return [instanceId, name]() -> QWidget* {
        if (QWidget* control = visible<QWidget>(name))
            return control;
        EditorViewport* canvas = nullptr;
        const Item* node = nullptr;
        if (!waitUntil([&] { return (canvas = shownCanvas()) && (node = canvas->node(instanceId)) && node->cardItem(); }, 8000))
            return nullptr;
        const QRect at = scrolledTo(canvas, canvas::nameRect(*node->cardItem()));
        selvo::testing::clickAt(canvas, at.center());
        waitUntil([&] { return visible<QWidget>(name) != nullptr; }, 8000);
        return visible<QWidget>(name);
    };
}

// The product editor's back arrow once the merchant typed into its first text field.
QWidget* backAfterAnEdit()
{
    QWidget* main = visible<QWidget>(QStringLiteral("productEditorMain"));
    if (!main)
        return nullptr;
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : main->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) {
            field = edit;
            break;
        }
    if (!field)
        return nullptr;
    if (!field->text().endsWith(QLatin1String(" +"))) {
        field->setFocus(Qt::TabFocusReason);
        field->end(false);
        QTest::keyClicks(field, QStringLiteral(" +"));
    }
    return visible<QWidget>(QStringLiteral("productEditorBack"));
}

// The signed-in merchant's account with `changes` while a case runs, told to the
// app as the hub tells it; put back after.
class StagedAccount final {
public:
    explicit StagedAccount(const nlohmann::ordered_json& changes)
    {
        if (changes.is_null())
            return;
        m_kept = AppFixture::server->item("users", "u1");
        nlohmann::ordered_json changed = *m_kept;
        changed.merge_patch(changes);
        tell(changed);
    }
    StagedAccount(const StagedAccount&) = delete;
    StagedAccount& operator=(const StagedAccount&) = delete;
    ~StagedAccount()
    {
        if (m_kept)
            tell(*m_kept);
    }

private:
    // Sent again until the session holds it: a hub event before the session
    // followed its user's channel reaches no one.
    static void tell(const nlohmann::ordered_json& user)
    {
        AppFixture::server->put("users", user);
        AuthBloc& auth = *AppFixture::application->scope()->holder<AuthBloc>();
        const auto holds = [&] {
            const auto& session = auth.state()->response();
            const auto social = user.find("social");
            return session && session->user.emailVerifiedAt.has_value() == user.contains("emailVerifiedAt") &&
                   session->user.social.size() == (social == user.end() ? 0 : social->size());
        };
        ASSERT_TRUE(waitUntil([&] {
            if (!holds())
                AppFixture::server->broadcast("users/u1", {{"event", "updated"}, {"data", user}});
            return holds();
        }, 8000)) << "the session does not hold the account staged";
    }
    std::optional<nlohmann::ordered_json> m_kept;
};

struct EditorPanelCase {
    PanelCase panel;
    // Changes to the merchant's account the case needs (an address not verified).
    nlohmann::ordered_json account;
};

void PrintTo(const EditorPanelCase& c, std::ostream* out)
{
    PrintTo(c.panel, out);
}

std::string editorPanelCaseName(const ::testing::TestParamInfo<EditorPanelCase>& info)
{
    return "in" + nameOf(info.param.panel.painted.location) + "_" + info.param.panel.painted.name.toStdString();
}

const std::vector<EditorPanelCase>& editorPanelCases()
{
    const QString editor = QStringLiteral("/stores/s1/template");
    const QString product = QStringLiteral("/stores/s11/products/p120");
    // A store of the demo merchant without a country: its products ship by methods.
    const QString byMethods = QStringLiteral("/stores/s6/products/p160");
    const QString studio = QStringLiteral("/tools/imageGen");
    static const std::vector<EditorPanelCase> cases = {
        {{{editor, QStringLiteral("canvas_sectionAdd"), shownCanvas, canvasPart(sectionAdd)}, {}}, {}},
        {{{editor, QStringLiteral("canvas_childrenAdd"), shownCanvas, canvasPart(childrenZone)}, {}}, {}},
        {{{editor, QStringLiteral("canvas_duplicate"), shownCanvas, canvasPart(cardDuplicate)}, {}}, {}},
        {{{editor, QStringLiteral("reference_reset"), inspectorOf("ref_promo", QStringLiteral("referenceReset")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1", {}, headerWithReferenceAndCustom()}}},
         {}},
        {{{editor, QStringLiteral("custom_saveToLibrary"), inspectorOf("custom_badge", QStringLiteral("customSave")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1", {}, headerWithReferenceAndCustom()}}},
         {}},
        {{{editor, QStringLiteral("custom_aiEdit"), inspectorOf("custom_badge", QStringLiteral("customAiEdit")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1", {}, headerWithReferenceAndCustom()}}},
         {}},
        {{{editor, QStringLiteral("custom_propsSchema"), inspectorOf("custom_badge", QStringLiteral("customAdvanced")), {}, {}, {},
           {}, Qt::Key_Space},
          {{"stores", "s1", {}, headerWithReferenceAndCustom()}}},
         {}},
        {{{editor, QStringLiteral("custom_codeEditor"), inspectorOf("custom_badge", QStringLiteral("customCodeEditor")), {}, {}, {},
           {}, Qt::Key_Space},
          {{"stores", "s1", {}, headerWithReferenceAndCustom()}}},
         {}},
        {{{editor, QStringLiteral("bar_fullJson"), shown(QStringLiteral("templateEditorJson")), {}, {}, {}, {}, Qt::Key_Space}, {}},
         {}},
        // A store on another store's template: the schema shows read-only under a banner.
        {{{editor, QStringLiteral("bar_fullJsonReadonly"), shown(QStringLiteral("templateEditorJson")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1", {}, {{"templateId", "st7100"}}}}},
         {}},
        {{{product, QStringLiteral("media_update"), mediaTiles, firstTileMenu, QStringLiteral("mediaUpdate")}, {}}, {}},
        {{{product, QStringLiteral("media_wizard"), shown(QStringLiteral("mediaGenerateWithAi")), {}, {}, {}, {}, Qt::Key_Space},
          {}},
         {}},
        {{{product, QStringLiteral("wizard_settings"), inImageWizardPastItsTemplate(QStringLiteral("wizardSettings")), {}, {}, {}, {},
           Qt::Key_Space},
          {}},
         {}},
        {{{product, QStringLiteral("editor_leave"), backAfterAnEdit, {}, {}, {}, {}, Qt::Key_Space}, {}}, {}},
        {{{byMethods, QStringLiteral("shipping_methods"), sideCard(QStringLiteral("shippingCard")), {}, {}, {}, {},
           Qt::Key_Space},
          {}},
         {}},
        {{{byMethods, QStringLiteral("shipping_defaultEdit"),
           through({QStringLiteral("shippingCard")}, QStringLiteral("methodDefaultEdit")), {}, {}, {}, {}, Qt::Key_Space},
          {}},
         {}},
        {{{byMethods, QStringLiteral("shipping_methodDelete"),
           through({QStringLiteral("shippingCard")}, QStringLiteral("methodDelete")), {}, {}, {}, {}, Qt::Key_Space},
          {}},
         {}},
        {{{byMethods, QStringLiteral("shipping_methodEdit"),
           through({QStringLiteral("shippingCard")}, QStringLiteral("methodEdit")), {}, {}, {}, {}, Qt::Key_Space},
          {}},
         {}},
        {{{studio, QStringLiteral("studio_export"), exportAfterAPicture, {}, {}, {}, {}, Qt::Key_Space}, {}},
         {}},
        {{{QStringLiteral("/stores"), QStringLiteral("email_verify"), shown(QStringLiteral("emailVerificationVerify")), {}, {},
           {}, {}, Qt::Key_Space},
          {}},
         {{"emailVerifiedAt", nullptr}}},
        {{{QStringLiteral("/profile"), QStringLiteral("social_unlink"), shown(QStringLiteral("profileSocial_google")), {}, {}, {},
           {}, Qt::Key_Space},
          {}},
         {{"social", {{"google", {{"email", "nour.demo@gmail.com"}}}}}}},
    };
    return cases;
}

class EveryEditorPanel : public DialogSweep, public ::testing::WithParamInterface<EditorPanelCase> {};

TEST_P(EveryEditorPanel, OpensAndAnswersKeys)
{
    signInAsDemo();
    const StagedAccount account(GetParam().account);
    auditPanelCase(GetParam().panel);
}

INSTANTIATE_TEST_SUITE_P(EditorPanels, EveryEditorPanel, ::testing::ValuesIn(editorPanelCases()), editorPanelCaseName);

class EditorPanelSweep : public DialogSweep {};

// The inspector of a library component placed at an older version than the
// library's: its banner offering the newer one reads in each language at both
// widths; its Update, pressed from the keys, takes the banner away and
// leaves the focus on a control shown.
TEST_F(EditorPanelSweep, NewerVersionBannerReadsAndUpdatesFromTheKeys)
{
    const QString editor = QStringLiteral("/stores/s1/template");
    // The library prop's name as the merchant wrote it (the seed's "Title" reads as an English text of ours).
    const std::vector<StagedRecord> records = {
        {"stores", "s1", {}, headerWithReferenceAndCustom()},
        {"template_components", "c1", {}, {{"propsSchema", {{"title", {{"name", "Accroche de la promo"}}}}}}}};
    const StoresReadAgain stores(records);
    const StagedRecords staged(editor, records);
    stores.now();
    const auto update = inspectorOf("ref_promo", QStringLiteral("referenceUpdate"));
    Router* router = application->router();
    for (const int width : {1280, 460}) {
        // Opened afresh at each width: the narrow editor's sheet rises once the component is chosen there.
        router->go(QStringLiteral("/stores"));
        leaveTellingYes([&] { return router->location() == QLatin1String("/stores") && !router->isResolving(); }, 10000);
        ASSERT_TRUE(onRoute({editor, {}}, width)) << "not on the editor at " << width;
        ASSERT_NE(update(), nullptr) << "no newer version offered at " << width;
        LayoutAudit audit;
        for (const char* code : {"en", "fr", "ar"}) {
            ASSERT_TRUE(useLanguage(code));
            settle(200);
            QWidget* inspector = visible<QWidget>(QStringLiteral("referenceInspector"));
            ASSERT_NE(inspector, nullptr) << code << " at " << width;
            EXPECT_NE(visible<QWidget>(QStringLiteral("referenceNewerBanner")), nullptr) << code << " at " << width;
            audit.judgeOnly(inspector);
            const QString where = QStringLiteral("the newer version's banner in %1 at %2").arg(QString::fromLatin1(code)).arg(width);
            audit.check(where);
            audit.checkPainted(where);
            // With SCREENSHOT_DIR set, a picture of it in each language at each width.
            selvo::testing::saveScreenshot(window.get(),
                                           QStringLiteral("panel_referenceNewer_%1_%2").arg(QString::fromLatin1(code)).arg(width));
        }
        EXPECT_EQ(audit.faults.join(QLatin1Char('\n')).toStdString(), "") << "at " << width;
    }
    ASSERT_TRUE(useLanguage("fr"));
    QWidget* button = update();
    ASSERT_NE(button, nullptr);
    window->activateWindow();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([] { return !visible<QWidget>(QStringLiteral("referenceNewerBanner")); }, 5000))
        << "the banner stays once Update is pressed";
    settle(200);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && auditSeen(focus) && focus->isEnabled())
        << "after Update the focus is on " << (focus ? auditPlace(focus) : QStringLiteral("nothing")).toStdString();
}

// A template with settings chosen in the image studio's picker: the picker
// closes and the template's settings open in its place, audited as the
// table's cases are.
TEST_F(EditorPanelSweep, StudioTemplateSettingsOpenAndAnswerKeys)
{
    setAiThirdPartyConsent(window.get());
    const DialogCase c{QStringLiteral("/tools/imageGen"), {}};
    const auto press = [](QPointer<QWidget>& opener) -> Opened {
        const BeforePress before = BeforePress::take();
        opener = visible<QWidget>(QStringLiteral("studioTemplatePick"));
        QWidget* tile = through({QStringLiteral("studioTemplatePick")}, QStringLiteral("template_ipt4600"))();
        if (!tile)
            return {};
        tile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        waitUntil([] {
            return !visible<QWidget>(QStringLiteral("templatePicker")) && visible<QWidget>(QStringLiteral("templatePropsClose"));
        }, 5000);
        return before.opened();
    };
    const QStringList faults = auditOpener(c, QStringLiteral("studio_templateProps"), press);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "the settings of a template chosen in the image studio";
}

// An invitation opened from its link: Decline and Accept, pressed from the
// keys, lead off the invitation (Accept into the store joined, its scopes
// letting the merchant read it) with the focus on no control retired.
TEST_F(EditorPanelSweep, InvitationAnswersFromTheKeys)
{
    const QString link = QStringLiteral("/join?storeId=s3&inviteId=inv4&token=demo-invite-token");
    const struct {
        const char* button;
        QString lands;  // where the page left to starts so; empty: anywhere else
    } steps[] = {{"invitationDecline", {}}, {"invitationAccept", QStringLiteral("/stores/s3")}};
    {
        // The store joined is put back as it was, without the demo merchant.
        const StagedRecords staged(link, {{"__store_invites", "inv4", "inv1", {{"scopes", {"store.read", "orders.read"}}}},
                                          {"stores", "s3", {}, {}}});
        Router* router = application->router();
        for (const auto& step : steps) {
            SCOPED_TRACE(step.button);
            ASSERT_TRUE(onRoute({link, {}})) << "not on the invitation";
            QWidget* button = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (button = visible<QWidget>(QString::fromLatin1(step.button))) != nullptr; }, 8000));
            window->activateWindow();
            button->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), button);
            QTest::keyClick(window->windowHandle(), Qt::Key_Space);
            EXPECT_TRUE(waitUntil([&] {
                const QString at = router->location();
                return at != link && !router->isResolving() && (step.lands.isEmpty() || at.startsWith(step.lands));
            }, 10000)) << "on " << router->location().toStdString();
            settle(300);
            // A page left for another: the focus on a control shown there, or nowhere (the new page focuses its own way).
            EXPECT_EQ(focusLeftFaults().join(QLatin1Char('\n')).toStdString(), "") << "on " << router->location().toStdString();
        }
    }
    application->scope()->holder<ReraviriStoresBloc>()->add(reraviri_stores_event::Reload{});
    settle(300);
}

}  // namespace
}  // namespace selvo::ui::testing
