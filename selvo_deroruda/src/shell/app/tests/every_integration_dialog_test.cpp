// The dialog sweep's table of what the integrations' and the template editor's
// inner places open: a courier's settings panel and set-up wizard, a pixel's
// settings menu and pixel panel, the pixels fetched from a Meta ad account, a
// webhook's test result, the form panels of the AI and payment cards, a
// service's overview and its disconnect question, and the template editor's AI
// component dialog, its resolution menu and the AI code dialog of a code
// field. Each is reached as the merchant reaches it, on records staged for it,
// and audited as every_panel_test.cpp audits what a card opens.

#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"
#include "selvo_deroruda/src/kit/core/platform/web_auth_session.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"

namespace selvo::ui::testing {
namespace {

const QString kHub = QStringLiteral("/stores/s1/integrations");
const QString kTemplateEditor = QStringLiteral("/stores/s1/template");
const QString kWarehouseHook = QStringLiteral("6f1c2a8e-3b4d-4e5f-9a10-2b3c4d5e6f70");

// An AI key on the store: its card shows its settings.
const nlohmann::ordered_json kStoreAiKey = {
    {"integrations",
     {{"ai",
       {{"active", true}, {"apiKey", "sk-demo-nour"}, {"planningModel", "gemini-flash-lite-latest"},
        {"textModel", "gemini-flash-lite-latest"}, {"imageModel", "gemini-3.1-flash-image-preview"},
        {"metadata", nlohmann::ordered_json::object()}}}}}};

// ZR Express and Ecotrack not set up on the store: their cards offer the set-up wizards.
const nlohmann::ordered_json kStoreWithoutZr = {{"integrations", {{"zrexpress", nullptr}}}};
const nlohmann::ordered_json kStoreWithoutEcotrack = {{"integrations", {{"ecotrack", nullptr}}}};
const nlohmann::ordered_json kStoreWithoutMdm = {{"integrations", {{"mdmExpress", nullptr}}}};

// A sign-in that ends at once on the callback `m_callback`, as the browser
// window would after the merchant agreed.
class AgreedSignIn final : public WebAuthSession {
public:
    explicit AgreedSignIn(QUrl callback) : m_callback(std::move(callback)) {}
    QCoro::Task<QUrl> authenticate(QWidget*, QUrl, QString) override
    {
        // A copy: QCoro moves what co_return is given.
        QUrl callback = m_callback;
        co_return callback;
    }

private:
    QUrl m_callback;
};

// The scope's sign-in replaced while a case runs, put back after.
class SignInAgreed final {
public:
    SignInAgreed()
    {
        RootScope* scope = AppFixture::application->scope();
        m_kept = scope->holder<WebAuthSession>();
        scope->addHolder<WebAuthSession>(new AgreedSignIn(QUrl(QStringLiteral("selvo://cb?nonce=n-sweep"))));
    }
    SignInAgreed(const SignInAgreed&) = delete;
    SignInAgreed& operator=(const SignInAgreed&) = delete;
    ~SignInAgreed()
    {
        RootScope* scope = AppFixture::application->scope();
        WebAuthSession* agreed = scope->holder<WebAuthSession>();
        if (m_kept)
            scope->addHolder<WebAuthSession>(m_kept.data());
        delete agreed;
    }

private:
    QPointer<WebAuthSession> m_kept;
};

struct IntegrationCase {
    PanelCase panel;
    // Meta's sign-in agreed, its answer naming two pixels of the ad account.
    bool metaAccount = false;
};

void PrintTo(const IntegrationCase& c, std::ostream* out)
{
    PrintTo(c.panel, out);
}

std::string integrationCaseName(const ::testing::TestParamInfo<IntegrationCase>& info)
{
    return "in" + nameOf(info.param.panel.painted.location) + "_" + info.param.panel.painted.name.toStdString();
}

// The section's AI button on the template editor's canvas, scrolled into view.
std::optional<QRect> canvasSectionAiButton(QWidget* view)
{
    auto* canvas = qobject_cast<EditorViewport*>(view);
    if (!canvas)
        return std::nullopt;
    std::optional<QRect> found;
    canvas->model().forEach([&](canvas::Item& item) {
        if (!found && item.kind == canvas::ItemKind::section && !item.aiButton.isEmpty())
            found = item.aiButton;
    });
    return found ? std::optional(scrolledTo(view, *found)) : std::nullopt;
}

QWidget* templateCanvas() { return visible<EditorViewport>(); }

const std::vector<IntegrationCase>& integrationCases()
{
    const QString webhooks = kHub + QStringLiteral("/webhooks");
    const QStringList metaSettings = {QStringLiteral("metaPixelCard"), QStringLiteral("metaPixelSettingsTile")};
    static const std::vector<IntegrationCase> cases = {
        {{{kHub, QStringLiteral("carrier_mdmSettings"), shown(QStringLiteral("mdmExpressCardSettings")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kHub, QStringLiteral("carrier_zrexpressSetup"), inCard(QStringLiteral("zrexpressCard"), QStringLiteral("integrationCardAction")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1", {}, kStoreWithoutZr}}}},
        {{{kHub, QStringLiteral("carrier_ecotrackSetup"), inCard(QStringLiteral("ecotrackCard"), QStringLiteral("integrationCardAction")),
           {}, {}, {}, {}, Qt::Key_Space},
          {{"stores", "s1", {}, kStoreWithoutEcotrack}}}},
        {{{kHub, QStringLiteral("pixel_settingsPanel"), through({QStringLiteral("metaPixelCard")}, QStringLiteral("metaPixelSettingsTile")),
           {}, {}, {}, {}, Qt::Key_Space},
          {{"stores", "s1"}}}},
        // A pixel's test event, from its card's button (its overview's tile: every_courier_panel_test.cpp).
        {{{kHub, QStringLiteral("pixel_testEvent"), inCard(QStringLiteral("metaPixelCard"), QStringLiteral("metaPixelTestEvent")),
           {}, {}, {}, {}, Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kHub, QStringLiteral("pixel_objectiveMenu"), through(metaSettings, QStringLiteral("metaPixelObjective")), {}, {}, {},
           {}, Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kHub, QStringLiteral("pixel_addPixel"), through(metaSettings, QStringLiteral("metaPixelAddPixel")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kHub, QStringLiteral("pixel_metaAccountPixels"), through(metaSettings, QStringLiteral("metaBusinessConnect")), {},
           {}, {}, {}, Qt::Key_Space},
          {{"stores", "s1"}}},
         true},
        {{{webhooks, QStringLiteral("webhook_testResult"),
           through({QStringLiteral("webhookHead-") + kWarehouseHook}, QStringLiteral("webhookTest-") + kWarehouseHook), {}, {},
           {}, {}, Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kHub, QStringLiteral("form_aiSettings"), shown(QStringLiteral("aiSettings")), {}, {}, {}, {}, Qt::Key_Space},
          {{"stores", "s1", {}, kStoreAiKey}}}},
        {{{kHub, QStringLiteral("form_paymentSettings"), shown(QStringLiteral("paymentSettings")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kHub, QStringLiteral("service_metaOverview"), sideCard(QStringLiteral("metaPixelCard")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kHub, QStringLiteral("service_overviewDisconnect"),
           through({QStringLiteral("metaPixelCard")}, QStringLiteral("metaPixelOverviewDisconnect")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kHub, QStringLiteral("service_cardDisconnect"), shown(QStringLiteral("tiktokPixelDisconnect")), {}, {}, {}, {},
           Qt::Key_Space},
          {{"stores", "s1"}}}},
        {{{kTemplateEditor, QStringLiteral("canvas_sectionAi"), templateCanvas, canvasSectionAiButton}, {}}},
        {{{kTemplateEditor, QStringLiteral("canvas_aiResolution"), templateCanvas, canvasSectionAiButton,
           QStringLiteral("aiComponentResolution")},
          {}}},
        {{{kTemplateEditor, QStringLiteral("theme_codeAi"),
           through({QStringLiteral("templateEditorTab-2")}, QStringLiteral("propertyCodeAi")), {}, {}, {}, {}, Qt::Key_Space},
          {}}},
    };
    return cases;
}

class EveryIntegrationDialog : public DialogSweep, public ::testing::WithParamInterface<IntegrationCase> {};

TEST_P(EveryIntegrationDialog, OpensAndAnswersKeys)
{
    const IntegrationCase& c = GetParam();
    std::optional<SignInAgreed> agreed;
    if (c.metaAccount) {
        agreed.emplace();
        server->script("GET", "/social/facebook/marketing/mobile-result",
                       selvo::testing::Answer::json(
                           200, {{"oauth2", {{"accessToken", "EAA-sweep"}, {"expiresIn", 3600}}},
                                 {"pixels",
                                  {{{"id", "mp7101"}, {"name", "Boutique Nour"}, {"adAccountName", "Nour Ads"},
                                    {"pixelAccessToken", "t7101"}},
                                   {{"id", "mp7102"}, {"adAccountName", "Nour Ads"}}}}}));
    }
    auditPanelCase(c.panel);
    if (c.metaAccount)
        server->clearScripts();
}

INSTANTIATE_TEST_SUITE_P(IntegrationDialogs, EveryIntegrationDialog, ::testing::ValuesIn(integrationCases()),
                         integrationCaseName);

// A courier's set-up wizard walked past its first step: its card's Connect, then
// the controls of `steps` pressed from the keys until `shows` is on show. A step
// pressed past `shows` would run its main action on empty fields (MDM's tile moves
// on by itself: pressing its Sign in too showed the refusal's bar over the fields).
struct WizardWalk {
    QString name;
    QString card;
    QStringList steps;
    QString shows;
    nlohmann::ordered_json storeChanges;
};

void PrintTo(const WizardWalk& c, std::ostream* out)
{
    *out << c.name.toStdString();
}

std::string wizardWalkName(const ::testing::TestParamInfo<WizardWalk>& info)
{
    return "in" + nameOf(kHub) + "_" + info.param.name.toStdString();
}

Press walkWizard(const WizardWalk& c)
{
    return [c](QPointer<QWidget>& opener) -> Opened {
        const BeforePress before = BeforePress::take();
        QWidget* connect = nullptr;
        waitUntil([&] { return (connect = inCard(c.card, QStringLiteral("integrationCardAction"))()) != nullptr; }, 5000);
        if (!connect)
            return {};
        scrolledTo(connect, connect->rect());
        opener = connect;
        const auto press = [](QWidget* control) {
            AppFixture::window->activateWindow();
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        };
        press(connect);
        for (const QString& step : c.steps) {
            QWidget* control = nullptr;
            if (!waitUntil([&] { return (control = visible<QWidget>(step)) && control->isEnabled(); }, 5000)) {
                std::printf("  no %s on the way to %s\n", qPrintable(step), qPrintable(c.shows));
                return {};
            }
            press(control);
            settle(200);
        }
        if (!waitUntil([&] { return visible<QWidget>(c.shows) != nullptr; }, 5000))
            return {};
        settle(300);
        return before.opened();
    };
}

class EveryWizardStep : public DialogSweep, public ::testing::WithParamInterface<WizardWalk> {};

TEST_P(EveryWizardStep, OpensAndAnswersKeys)
{
    const WizardWalk& c = GetParam();
    signInAsDemo();
    const std::vector<StagedRecord> records = {{"stores", "s1", {}, c.storeChanges}};
    const StoresReadAgain stores(records);
    const StagedRecords staged(kHub, records);
    stores.now();
    const DialogCase on{kHub, {}};
    ASSERT_TRUE(onRoute(on));
    QPointer<QWidget> opener;
    ASSERT_TRUE(walkWizard(c)(opener).route) << c.name.toStdString() << " reaches no step showing " << c.shows.toStdString();
    closeWhatOpened(0, on.location);
    const QStringList faults = auditOpener(on, c.name, walkWizard(c));
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "the step of " << c.name.toStdString();
}

const std::vector<WizardWalk>& wizardWalks()
{
    static const std::vector<WizardWalk> walks = {
        {QStringLiteral("carrier_zrexpressKeys"), QStringLiteral("zrexpressCard"),
         {QStringLiteral("zrWizardManual"), QStringLiteral("zrWizardMain")}, QStringLiteral("zrWizardApiKey"), kStoreWithoutZr},
        {QStringLiteral("carrier_mdmLogin"), QStringLiteral("mdmExpressCard"),
         {QStringLiteral("mdmWizardLogin")}, QStringLiteral("mdmWizardUsername"),
         kStoreWithoutMdm},
    };
    return walks;
}

INSTANTIATE_TEST_SUITE_P(IntegrationDialogs, EveryWizardStep, ::testing::ValuesIn(wizardWalks()), wizardWalkName);

}  // namespace
}  // namespace selvo::ui::testing
