// The integrations hub in the running application against the stand-in
// server: the page, the grid, the service cards and panels, and what their
// saves and disconnects send; screenshots in three languages with SCREENSHOT_DIR.
#include "selvo_deroruda/src/integrations/tests/integrations_app_fixture.h"
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_integration_card.h"
#include "selvo_deroruda/src/integrations/forms/custom_fields_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/payment_methods_dialog_content.h"

#include <QAction>
#include <QApplication>

#include <coroutine>
#include <stdexcept>

namespace selvo::ui::testing {
namespace {

TEST_F(IntegrationsApp, LoadingLogoUntilACurrentStoreThenTheSections)
{
    // Away from the store's pages, so that nothing finds the store again meanwhile.
    AppFixture::application->router()->go(QStringLiteral("/profile"));
    ASSERT_TRUE(landsOn(QStringLiteral("/profile"), 8000));
    spinEventLoop(100);
    stores().add(ev::Reset{});
    ASSERT_TRUE(waitUntil([] { return !stores().state().store.has_value(); }));
    std::unique_ptr<QWidget> page(integrations::createIntegrationsPage(win(), {}, integrations::sdkIntegrationsCalls()));
    page->setGeometry(0, 0, 1280, 860);
    page->show();
    page->raise();
    spinEventLoop(50);
    auto* loading = page->findChild<QWidget*>(QStringLiteral("integrationsLoading"));
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("integrationsView")));
    stores().add(ev::Find{QStringLiteral("s1")});
    ASSERT_TRUE(waitUntil([&] {
        auto* view = page->findChild<QWidget*>(QStringLiteral("integrationsView"));
        return view && view->isVisible();
    }, 8000));
    EXPECT_FALSE(loading->isVisible());
    // The sections below the first screenful are made once it is painted.
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<IntegrationSection*>().size() == 10; }));
    const auto sections = page->findChildren<IntegrationSection*>();
    QStringList counts;
    for (auto* section : sections)
        counts << section->findChild<QLabel*>(QStringLiteral("integrationSectionCount"))->text();
    EXPECT_EQ(counts.join(' ').toStdString(), "01 09 02 04 01 01 01 01 01 01");
}

TEST_F(IntegrationsApp, CardsPerRowFollowTheWindowWidth)
{
    const struct {
        int width;
        int perRow;
    } cases[] = {{480, 1}, {720, 2}, {1100, 3}, {1600, 4}};
    for (const auto& c : cases) {
        openHub(c.width);
        ASSERT_TRUE(waitUntil([&] { return win()->width() == c.width; }));
        IntegrationSection* shipping = win()->findChildren<IntegrationSection*>().value(1);
        ASSERT_TRUE(shipping);
        ASSERT_TRUE(waitUntil([&] { return shipping->columns() == c.perRow; })) << c.width;
        spinEventLoop(50);
        // Cards on the first row share its top edge.
        QList<QWidget*> cards;
        for (auto* card : shipping->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (card->objectName().startsWith(QStringLiteral("placeholder-")) ||
                card->objectName().endsWith(QStringLiteral("Card")))
                cards << card;
        ASSERT_EQ(cards.size(), 9);
        const int top = cards.first()->y();
        EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [&](QWidget* card) { return card->y() == top; }), c.perRow)
            << c.width;
        auto* content = shown(QStringLiteral("integrationsContent"));
        ASSERT_TRUE(content);
        EXPECT_LE(content->width(), 1200);
    }
}

TEST_F(IntegrationsApp, AStoreChangeKeepsTheScrollPositionAndAPanelBodyWaitsForItsStore)
{
    openHub(1280);
    auto* scroll = shown<QScrollArea>(QStringLiteral("integrationsScroll"));
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(600);
    const int before = scroll->verticalScrollBar()->value();
    ASSERT_GT(before, 0);
    setIntegrations({{"ai", {{"active", true}}}});
    ASSERT_TRUE(waitShown(QStringLiteral("aiDisconnect")));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), before);

    // An overview left open while another store becomes current only waits.
    scroll->verticalScrollBar()->setValue(0);
    tapCard(waitShown(QStringLiteral("aiCard")));
    ASSERT_TRUE(waitShown(QStringLiteral("aiPanelTile")));
    Store other = *stores().state().store;
    other.id = "s-other";
    // The dashboard may find s1 again at once: look while the other store is current.
    bool waited = false;
    bool tileLeft = false;
    bool rowKept = false;
    const auto watch = QObject::connect(&stores(), &ReraviriStoresBloc::stateChanged, win(),
                                        [&](const ReraviriStoresState& state) {
                                            if (!state.store || state.store->id != "s-other")
                                                return;
                                            waited = win()->findChild<QWidget*>(QStringLiteral("servicePanelWaiting"));
                                            tileLeft = !shown(QStringLiteral("aiPanelTile"));
                                            rowKept = shown(QStringLiteral("aiOverviewDisconnect"));
                                        });
    // Made current though the location names s1, which the holder otherwise keeps current.
    stores().followLocation(nullptr);
    stores().add(ev::Set{other});
    EXPECT_TRUE(waitUntil([&] { return waited; }));
    QObject::disconnect(watch);
    EXPECT_TRUE(tileLeft);
    EXPECT_TRUE(rowKept);  // the action row stays as it was opened
    dismissRoutes();
    stores().followLocation(AppFixture::application->router());
    ASSERT_TRUE(waitUntil([] { return stores().state().store && stores().state().store->id == "s1"; }, 8000));
}

TEST_F(IntegrationsApp, GoogleAnalyticsSaveSendsOnlyTheIntegrationsRecordInOrder)
{
    const ordered_json noest = {{"guid", "g-1"}, {"token", "tok-1"}, {"active", true}, {"metadata", ordered_json::object()}};
    const ordered_json customFields = {{"fields", ordered_json::array()}, {"active", true}, {"metadata", {{"k", 1}}}};
    setIntegrations({{"noest", noest}, {"customFields", customFields}});
    auto* form = openGoogleAnalyticsPanel();
    ASSERT_TRUE(form);
    auto* id = form->findChild<QLineEdit*>(QStringLiteral("googleAnalyticsMeasurementId"));
    EXPECT_TRUE(id->text().isEmpty());
    id->setText(QStringLiteral("  G-TEST42  "));
    click(form->findChild<QWidget*>(QStringLiteral("googleAnalyticsActive")));
    click(form->findChild<QWidget*>(QStringLiteral("googleAnalyticsSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json body = puts().front().json();
    EXPECT_EQ(keysOf(body), std::vector<std::string>{"integrations"});
    const ordered_json& record = body["integrations"];
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"metadata", "googleAnalytics", "noest", "customFields", "sms", "telegram"}));
    EXPECT_EQ(record["googleAnalytics"].dump(), R"({"id":"G-TEST42","active":true,"metadata":{}})");
    EXPECT_EQ(record["noest"]["guid"], "g-1");
    EXPECT_EQ(record["noest"]["token"], "tok-1");
    EXPECT_EQ(record["customFields"]["metadata"], ordered_json({{"k", 1}}));
    // The panel closes and the card shows its settings and disconnect buttons.
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("googleAnalyticsDialogContent")); }));
    EXPECT_TRUE(waitShown(QStringLiteral("googleAnalyticsSettings")));
    EXPECT_TRUE(shown(QStringLiteral("googleAnalyticsDisconnect")));
    EXPECT_EQ(puts().size(), 1u);
}

TEST_F(IntegrationsApp, ASaveCarriesATeammatesChangeThatArrivedWhileThePanelWasOpen)
{
    auto* form = openGoogleAnalyticsPanel();
    ASSERT_TRUE(form);
    // A teammate adds webhooks; the change arrives on the store's channel.
    ordered_json store = server->item("stores", "s1");
    const ordered_json webhooks = {{"webhooks", ordered_json::array({{{"id", "w1"},
                                                                       {"name", "Mate"},
                                                                       {"url", "https://hooks.example/a"},
                                                                       {"events", {"orderCreated"}},
                                                                       {"secret", nullptr},
                                                                       {"active", true},
                                                                       {"headers", ordered_json::object()},
                                                                       {"metadata", ordered_json::object()}}})},
                                   {"active", true},
                                   {"metadata", ordered_json::object()}};
    store["integrations"]["webhooks"] = webhooks;
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([] {
        const auto& current = stores().state().store;
        return current && current->integrations.webhooks && current->integrations.webhooks->webhooks.size() == 1 &&
               current->integrations.webhooks->webhooks.front().id == "w1";
    }, 8000));
    form->findChild<QLineEdit*>(QStringLiteral("googleAnalyticsMeasurementId"))->setText(QStringLiteral("G-MATE1"));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json sent = puts().front().json()["integrations"];
    EXPECT_EQ(sent["webhooks"], webhooks);
    EXPECT_TRUE(sent.contains("yalidine"));
    EXPECT_EQ(sent["googleAnalytics"]["id"], "G-MATE1");
}

// A teammate switches a service off and tags its metadata while its settings
// are open: the save sends what the form changed over their member, so the
// switch and the metadata stay theirs.
TEST_F(IntegrationsApp, SettingsFormsKeepATeammatesSwitchAndMetadata)
{
    ordered_json integrations = original()["integrations"];
    integrations["googleAnalytics"] = {{"id", "G-OLD1"}, {"active", true}, {"metadata", ordered_json::object()}};
    setIntegrations(integrations);
    const auto submitPixels = [](QWidget* form) { static_cast<integrations::PixelSettingsForm*>(form)->submit(); };
    const struct Case {
        const char* member;
        const char* form;
        std::function<void()> open;
        std::function<void(QWidget*)> save;  // a change made here, then the save
        const char* key;                     // what the change sets, when it sets one
        ordered_json value;
    } cases[] = {
        {"googleAnalytics", "googleAnalyticsDialogContent",
         [] { integrations::showGoogleAnalyticsSettingsPanel(win(), *stores().state().store); },
         [](QWidget* form) {
             form->findChild<QLineEdit*>(QStringLiteral("googleAnalyticsMeasurementId"))->setText(QStringLiteral("G-NEW22"));
             static_cast<GoogleAnalyticsDialogContent*>(form)->submit();
         },
         "id", "G-NEW22"},
        {"metaPixel", "metaPixelDialogContent",
         [] { integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls()); },
         submitPixels, nullptr, nullptr},
        {"tiktokPixel", "tiktokPixelDialogContent",
         [] { integrations::showTiktokPixelSettingsPanel(win(), *stores().state().store); }, submitPixels, nullptr,
         nullptr},
    };
    openHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        c.open();
        const QPointer<QWidget> form = waitShown(QLatin1String(c.form));
        ASSERT_TRUE(form);
        ordered_json store = server->item("stores", "s1");
        store["integrations"][c.member]["active"] = false;
        store["integrations"][c.member]["metadata"] = {{"setBy", "teammate"}};
        server->put("stores", store);
        const std::string member = c.member;
        ASSERT_TRUE(waitUntil([&] {
            const Json held = stores().state().store->integrations.toJson()[member]["active"];
            return held.isBool() && !held->get<bool>();
        }, 8000));
        server->clearLog();
        c.save(form);
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
        const ordered_json sent = puts().front().json()["integrations"][c.member];
        if (c.key) {
            EXPECT_EQ(sent[c.key], c.value);
        }
        EXPECT_EQ(sent["active"], false);
        EXPECT_EQ(sent["metadata"], ordered_json({{"setBy", "teammate"}}));
        ASSERT_TRUE(waitUntil([&] { return !form || !form->isVisible(); }, 8000));
    }
}

TEST_F(IntegrationsApp, RefusedOrInvalidGoogleAnalyticsSaves)
{
    auto* form = openGoogleAnalyticsPanel();
    ASSERT_TRUE(form);
    auto* id = form->findChild<QLineEdit*>(QStringLiteral("googleAnalyticsMeasurementId"));
    // Nothing is sent for an empty id or one the storefront script cannot take.
    for (const char* text : {"", "   ", "G-7<x>"}) {
        id->setText(QString::fromUtf8(text));
        form->submit();
        spinEventLoop(100);
        EXPECT_TRUE(form->idError().has_value()) << text;
    }
    EXPECT_TRUE(puts().empty());
    const Store before = *stores().state().store;
    server->script("PUT", "/stores/s1", Answer::json(422, {{"errors", {{{"message", "Measurement ID is not valid"}}}}}), 1);
    id->setText(QStringLiteral("G-OK1"));
    form->submit();
    EXPECT_FALSE(form->idError().has_value());
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !form->isSaving(); }));
    EXPECT_TRUE(waitUntil([] { return snackTexts().contains("Measurement ID is not valid"); }));
    EXPECT_TRUE(shown(QStringLiteral("googleAnalyticsDialogContent")));
    EXPECT_EQ(id->text(), "G-OK1");
    spinEventLoop(200);
    EXPECT_EQ(stores().state().store->integrations, before.integrations);
}

TEST_F(IntegrationsApp, AiCardAndPanelFollowPresenceNotActivity)
{
    setIntegrations({{"ai", {{"active", false}, {"apiKey", "k"}}}});
    openHub();
    QWidget* card = waitShown(QStringLiteral("aiCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->findChild<QWidget*>(QStringLiteral("logoGrey")));
    EXPECT_TRUE(shown(QStringLiteral("aiSettings")));
    EXPECT_TRUE(shown(QStringLiteral("aiDisconnect")));
    tapCard(card);
    auto* header = waitShown<IntegrationHeader>(QStringLiteral("integrationHeader"));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isEnabledBadgeShown());
    EXPECT_TRUE(shown(QStringLiteral("aiOverviewDisconnect")));

    // Custom fields: "Add" without the member, "Manage" with it, never trailing buttons.
    dismissRoutes();
    const auto customFieldsButton = [] {
        QWidget* cf = waitShown(QStringLiteral("customFieldsCard"));
        auto* button = cf ? cf->findChild<QAbstractButton*>(QStringLiteral("integrationCardAction")) : nullptr;
        return button ? button->text() : QString();
    };
    EXPECT_EQ(customFieldsButton(), QStringLiteral("Add"));
    setIntegrations({{"customFields", {{"fields", ordered_json::array()}}}});
    ASSERT_TRUE(waitUntil([&] { return customFieldsButton() == QStringLiteral("Manage"); }));
    EXPECT_FALSE(shown(QStringLiteral("customFieldsDisconnect")));
    EXPECT_FALSE(shown(QStringLiteral("customFieldsSettings")));
}

TEST_F(IntegrationsApp, PaymentDisconnectsFromTheCardAndFromThePanel)
{
    openHub();
    ASSERT_TRUE(waitShown(QStringLiteral("paymentDisconnect")));
    // Cancel sends nothing.
    click(shown(QStringLiteral("paymentDisconnect")));
    click(waitShown(QStringLiteral("confirmDialogCancel")));
    spinEventLoop(200);
    EXPECT_TRUE(puts().empty());

    // Confirmed: sent at once without the member; the card changes with the holder.
    ordered_json answered = server->item("stores", "s1");
    answered["integrations"].erase("payment");
    server->script("PUT", "/stores/s1",
                   Answer{.status = 200, .body = answered.dump(), .delay = std::chrono::milliseconds(600)}, 1);
    click(shown(QStringLiteral("paymentDisconnect")));
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_FALSE(puts().front().json()["integrations"].contains("payment"));
    EXPECT_TRUE(shown(QStringLiteral("paymentDisconnect")));  // the answer has not arrived
    ASSERT_TRUE(waitUntil([] { return !stores().state().store->integrations.payment; }, 8000));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentDisconnect")); }));

    // From the overview: the panel closes before the answer.
    setIntegrations(original()["integrations"]);
    server->clearLog();
    answered["updatedAt"] = stampNow();  // the save comes after the set-up's write
    server->script("PUT", "/stores/s1",
                   Answer{.status = 200, .body = answered.dump(), .delay = std::chrono::milliseconds(800)}, 1);
    tapCard(waitShown(QStringLiteral("paymentCard")));
    click(waitShown(QStringLiteral("paymentOverviewDisconnect")));
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentOverview")); }));
    EXPECT_TRUE(stores().state().store->integrations.payment.has_value());
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    ASSERT_TRUE(waitUntil([] { return !stores().state().store->integrations.payment; }, 8000));
}

TEST_F(IntegrationsApp, WritesToOneStoreGoOneAtATimeEachBuiltAfterThePreviousAnswer)
{
    openHub();
    auto& queue = StoreWriteQueue::of(win());
    const Store opener = *stores().state().store;
    // The first answer is slow; the server then holds what the first write sent.
    server->slowDown("PUT", "/stores/s1", std::chrono::milliseconds(400));
    // Both asked together from the same (soon stale) copy.
    auto first = integrations::saveIntegration(
        win(), opener,
        integrations::replaceMember(&StoreIntegrations::googleAnalytics,
                                    std::optional<GoogleAnalyticsIntegration>(GoogleAnalyticsIntegration{.id = "G-1"})),
        {.publishAndClose = false});
    auto second = integrations::saveIntegration(
        win(), opener, integrations::replaceMember(&StoreIntegrations::payment, std::optional<PaymentIntegration>()),
        {.publishAndClose = false});
    EXPECT_EQ(queue.pending("s1"), 2);
    EXPECT_TRUE(waitUntil([] { return puts().size() == 1; }));
    spinEventLoop(200);
    EXPECT_EQ(puts().size(), 1u);  // the second waits for the first answer
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }, 8000));
    const ordered_json last = puts().back().json()["integrations"];
    EXPECT_EQ(last["googleAnalytics"]["id"], "G-1");  // the first write is not reverted
    EXPECT_FALSE(last.contains("payment"));
    ASSERT_TRUE(waitUntil([&] { return queue.pending("s1") == 0; }));
    selvo::testing::runTask(std::move(first));
    selvo::testing::runTask(std::move(second));
}

TEST_F(IntegrationsApp, CredentialsNeverReachTheLogOrAnErrorText)
{
    ordered_json integrations = original()["integrations"];
    integrations["ai"] = {{"active", true}, {"apiKey", "sk-ai-secret-1"}};
    integrations["payment"]["methods"][0]["clientSecret"] = "pay-secret-77";
    setIntegrations(integrations);
    auto* form = openGoogleAnalyticsPanel();
    ASSERT_TRUE(form);
    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Internal failure"}}), 1);
    form->findChild<QLineEdit*>(QStringLiteral("googleAnalyticsMeasurementId"))->setText(QStringLiteral("G-X1"));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_TRUE(puts().front().body.find("sk-ai-secret-1") != std::string::npos);  // it rides the write
    // The merchant reads the server's words; the log keeps the status too.
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains("Internal failure"); }));
    EXPECT_FALSE(snackTexts().contains("HTTP")) << snackTexts().toStdString();
    ASSERT_TRUE(waitUntil([] { return logLines().join('\n').contains("HTTP 500: Internal failure"); }));
    const QString seen = logLines().join('\n') + snackTexts() + console().join('\n');
    EXPECT_FALSE(seen.contains("sk-ai-secret-1"));
    EXPECT_FALSE(seen.contains("pay-secret-77"));
}

// The hub and the AI and Google Analytics panels in the three languages (SCREENSHOT_DIR).
TEST_F(IntegrationsApp, GalleryScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    ordered_json integrations = original()["integrations"];
    integrations["ai"] = {{"active", true}};
    integrations["googleAnalytics"] = {{"id", "G-DEMO1"}, {"active", true}};
    setIntegrations(integrations);
    // The artwork comes from the stand-in's storage host.
    if (auto* cache = ImageCache::of(win())) {
        const auto item = server->find("__storage", "deroruda/integrations/hub-artwork.webp");
        if (item)
            cache->insertBytes(integrations::integrationsArtworkUrl(),
                               QByteArray::fromBase64(QByteArray::fromStdString(item->value("base64", ""))));
    }
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(language);
        const auto shoot = [&](const QString& name) { selvo::testing::saveScreenshot(win(), name + suffix); };
        openHub(1400);
        spinEventLoop(600);
        shoot(QStringLiteral("hub"));
        tapCard(waitShown(QStringLiteral("aiCard")));
        waitShown(QStringLiteral("aiOverview"));
        spinEventLoop(600);
        shoot(QStringLiteral("ai_panel"));
        dismissRoutes();
        if (auto* form = openGoogleAnalyticsPanel()) {
            auto* id = form->findChild<QLineEdit*>(QStringLiteral("googleAnalyticsMeasurementId"));
            id->clear();
            QTest::keyClicks(id, QStringLiteral("G-7<x>"));
        }
        spinEventLoop(600);
        shoot(QStringLiteral("google_analytics_panel"));
        dismissRoutes();
        openHub(480);
        spinEventLoop(400);
        shoot(QStringLiteral("hub_narrow"));
    }
}

// --- the pixel status rules panel ---

PixelStatusRulesEditor* openMetaRulesPanel()
{
    integrations::showMetaPixelStatusRulesPanel(win(), *stores().state().store);
    PixelStatusRulesEditor* editor = nullptr;
    waitUntil([&] { return (editor = win()->findChild<PixelStatusRulesEditor*>()) && editor->isVisible(); });
    return editor;
}

TEST_F(IntegrationsApp, RulesPanelAddsEditsRefusesAndSavesOnlyTheRules)
{
    auto* editor = openMetaRulesPanelWithoutRules();
    ASSERT_TRUE(editor);
    editor->addRule();
    editor->addRule();  // a second "Order status" = "pending"
    ASSERT_EQ(editor->rules().size(), 2u);
    EXPECT_EQ(editor->rules()[0].metaEvent, MetaPixelEvent::purchase);
    EXPECT_EQ(editor->rules()[0].id.size(), 24u);
    // Changing only the event of the duplicate is refused; its field makes it unique.
    auto events = editor->findChildren<QComboBox*>(QStringLiteral("pixelRuleEvent"));
    ASSERT_EQ(events.size(), 2);
    emit events[1]->activated(0);
    EXPECT_EQ(editor->rules()[1].metaEvent, MetaPixelEvent::purchase);
    EXPECT_TRUE(waitUntil([] { return snackTexts().contains("You already have a rule with this field and target."); }));
    auto fields = editor->findChildren<QComboBox*>(QStringLiteral("pixelRuleField"));
    ASSERT_EQ(fields.size(), 2);
    emit fields[1]->activated(fields[1]->findData(int(PixelStatusDimension::deliveryStatus)));
    EXPECT_EQ(editor->rules()[1].dimension, PixelStatusDimension::deliveryStatus);
    EXPECT_EQ(editor->rules()[1].equals, "pending");

    // A pixel saved to s1 while the panel is open is kept by the rules save.
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["metaPixel"]["pixels"].push_back({{"name", "Late"}, {"id", "mp9"}});
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([] { return stores().state().store->integrations.metaPixel->pixels.size() == 3; }, 8000));
    click(shown(QStringLiteral("pixelRulesSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json meta = puts().front().json()["integrations"]["metaPixel"];
    EXPECT_EQ(meta["pixels"].size(), 3u);
    ASSERT_EQ(meta["statusRules"].size(), 2u);
    EXPECT_EQ(meta["statusRules"][1]["dimension"], "deliveryStatus");
    EXPECT_TRUE(meta["statusRules"][1]["tiktokEvent"].is_null());
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("pixelStatusRulesPanelBody")); }));
}

// A rule a teammate saves while the panel is open stays beside the one added here.
TEST_F(IntegrationsApp, RulesPanelKeepsARuleSavedElsewhereMeanwhile)
{
    auto* editor = openMetaRulesPanelWithoutRules();
    ASSERT_TRUE(editor);
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["metaPixel"]["statusRules"] = ordered_json::array(
        {{{"id", "r7"}, {"dimension", "deliveryStatus"}, {"equals", "returned"}, {"metaEvent", "lead"}}});
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([] { return stores().state().store->integrations.metaPixel->statusRules.size() == 1; }, 8000));
    editor->addRule();
    ASSERT_EQ(editor->rules().size(), 1u);
    const std::string mine = editor->rules()[0].id;
    click(shown(QStringLiteral("pixelRulesSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json rules = puts().front().json()["integrations"]["metaPixel"]["statusRules"];
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0]["id"], "r7");
    EXPECT_EQ(rules[1]["id"], mine);
}

// A rule changed here that a teammate deleted meanwhile is not dropped without a
// word: the save sends nothing, says so, and the panel stays with the edits.
TEST_F(IntegrationsApp, RulesPanelTellsARuleChangedHereAndDeletedElsewhere)
{
    openHub();
    auto* editor = openMetaRulesPanel();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->rules().size(), 2u);
    auto fields = editor->findChildren<QComboBox*>(QStringLiteral("pixelRuleField"));
    emit fields[0]->activated(fields[0]->findData(int(PixelStatusDimension::paymentStatus)));
    ASSERT_EQ(editor->rules()[0].dimension, PixelStatusDimension::paymentStatus);
    ordered_json store = server->item("stores", "s1");
    ordered_json& rules = store["integrations"]["metaPixel"]["statusRules"];
    rules.erase(rules.begin());
    server->put("stores", store);
    click(shown(QStringLiteral("pixelRulesSave")));
    EXPECT_TRUE(waitUntil([] {
        return snackTexts().contains(
            "An entry you changed was deleted elsewhere meanwhile, so nothing was saved. Open it again to see what is saved.");
    }));
    EXPECT_TRUE(puts().empty());
    EXPECT_TRUE(shown(QStringLiteral("pixelStatusRulesPanelBody")));
    EXPECT_EQ(editor->rules()[0].dimension, PixelStatusDimension::paymentStatus);
}

// Enter in a rule's custom event name saves the rules, as Save does.
TEST_F(IntegrationsApp, RulesPanelSavesOnEnterInACustomName)
{
    auto* editor = openMetaRulesPanelWithoutRules();
    ASSERT_TRUE(editor);
    editor->addRule();
    click(waitShown(QStringLiteral("pixelRuleCustom")));
    auto* name = waitShown<QLineEdit>(QStringLiteral("pixelRuleCustomName"));
    ASSERT_TRUE(name);
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral("LeadPaid"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json rules = puts().front().json()["integrations"]["metaPixel"]["statusRules"];
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]["metaCustomEvent"], "LeadPaid");
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("pixelStatusRulesPanelBody")); }));
}

// A teammate switching the pixel off while its rules are open turns the save and
// the editor off; nothing more is sent.
TEST_F(IntegrationsApp, RulesPanelFollowsTheSwitchOfTheCurrentStore)
{
    openHub();
    auto* editor = openMetaRulesPanel();
    ASSERT_TRUE(editor);
    auto* save = shown<QPushButton>(QStringLiteral("pixelRulesSave"));
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->isEnabled());
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["metaPixel"]["active"] = false;
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([&] { return !save->isEnabled(); }, 8000));
    EXPECT_FALSE(editor->findChild<QWidget*>(QStringLiteral("pixelRulesAdd"))->isEnabled());
    EXPECT_TRUE(editor->findChild<QWidget*>(QStringLiteral("pixelRulesOffNote"))->isVisible());
    editor->addRule();
    EXPECT_EQ(editor->rules().size(), original()["integrations"]["metaPixel"]["statusRules"].size());
}

// Every text the rules panel holds: labels, buttons, choices, hints, tips and
// accessible names, sorted.
QStringList rulesPanelTexts()
{
    QStringList texts;
    QWidget* panel = shown(QStringLiteral("pixelStatusRulesPanel"));
    if (!panel)
        return texts;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << QStringLiteral("label:") + label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << QStringLiteral("button:") + button->text();
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            texts << QStringLiteral("hint:") + line->placeholderText();
        if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                texts << QStringLiteral("choice:") + box->itemText(i);
        if (!widget->toolTip().isEmpty())
            texts << QStringLiteral("tip:") + widget->toolTip();
        if (!widget->accessibleName().isEmpty())
            texts << QStringLiteral("name:") + widget->accessibleName();
    }
    texts.sort();
    return texts;
}

// The panel opened in English with a rule, then switched to French, reads
// as the panel opened in French (it kept the texts it was built with).
TEST_F(IntegrationsApp, RulesPanelFollowsALanguageSwitch)
{
    const auto openWithARule = [this] {
        PixelStatusRulesEditor* editor = openMetaRulesPanelWithoutRules();
        if (editor)
            editor->addRule();
        spinEventLoop(100);
        return editor;
    };
    useLanguage("fr");
    ASSERT_TRUE(openWithARule());
    const QStringList french = rulesPanelTexts();
    dismissRoutes();
    useLanguage("en");
    ASSERT_TRUE(openWithARule());
    const QStringList english = rulesPanelTexts();
    useLanguage("fr");
    EXPECT_NE(english, french);
    EXPECT_TRUE(waitUntil([&] { return rulesPanelTexts() == french; }))
        << rulesPanelTexts().join(QLatin1Char('\n')).toStdString() << "\n-- opened in French --\n"
        << french.join(QLatin1Char('\n')).toStdString();
    dismissRoutes();
    useLanguage("en");
}

TEST_F(IntegrationsApp, RulesPanelScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        openHub();
        auto* editor = openMetaRulesPanel();
        ASSERT_TRUE(editor);
        editor->addRule();
        editor->addRule();
        auto fields = editor->findChildren<QComboBox*>(QStringLiteral("pixelRuleField"));
        ASSERT_EQ(fields.size(), 2);
        emit fields[1]->activated(fields[1]->findData(int(PixelStatusDimension::deliveryStatus)));
        if (auto* custom = editor->findChildren<QPushButton*>(QStringLiteral("pixelRuleCustom")).value(1))
            custom->click();
        if (auto* name = editor->findChildren<QLineEdit*>(QStringLiteral("pixelRuleCustomName")).value(1))
            QTest::keyClicks(name, QStringLiteral("Signup"));
        spinEventLoop(500);
        selvo::testing::saveScreenshot(win(), QStringLiteral("rules_panel_") + QLatin1String(code));
        dismissRoutes();
    }
}


// --- the Meta and TikTok pixel forms ---

// The actions of the form's menu after a press on the field.
QStringList menuTitles(QWidget* form, const QString& field)
{
    click(form->findChild<QPushButton*>(field));
    auto* menu = form->findChild<QMenu*>();
    QStringList titles;
    if (!menu)
        return titles;
    waitUntil([&] { return menu->isVisible(); });
    for (QAction* action : menu->actions())
        titles << action->text();
    return titles;
}

void pickInMenu(QWidget* form, const QString& field, int index)
{
    menuTitles(form, field);
    auto* menu = form->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    menu->actions().value(index)->trigger();
    menu->close();
}

// Fills the open pixel panel and presses Add or Update.
void fillPixelPanel(const QString& name, const QString& id, const QString& key)
{
    auto* nameInput = waitShown<QLineEdit>(QStringLiteral("pixelPanelName"));
    ASSERT_TRUE(nameInput);
    nameInput->setText(name);
    shown<QLineEdit>(QStringLiteral("pixelPanelId"))->setText(id);
    shown<QLineEdit>(QStringLiteral("pixelPanelKey"))->setText(key);
    click(shown(QStringLiteral("pixelPanelAccept")));
}

TEST_F(IntegrationsApp, MetaFormMenusPixelPanelAndOneSave)
{
    openHub();
    auto* form = integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
    ASSERT_TRUE(waitShown(QStringLiteral("metaPixelDialogContent")));
    EXPECT_EQ(menuTitles(form, QStringLiteral("metaPixelObjective")).join('|').toStdString(),
              "Not set|Lead|Purchase|View Content|Add to Cart|Initiate Checkout");
    // A second click on the field closes its menu rather than showing it again.
    click(form->findChild<QPushButton*>(QStringLiteral("metaPixelObjective")));
    EXPECT_TRUE(waitUntil([&] { return !form->findChild<QMenu*>()->isVisible(); }));
    EXPECT_EQ(form->findChildren<QMenu*>().size(), 1);
    form->findChild<QMenu*>()->close();
    // The report mode's four labels; "Default (auto)" after "Server only (CAPI)" is none again.
    EXPECT_EQ(menuTitles(form, QStringLiteral("metaPixelMode")).join('|').toStdString(),
              "Default (auto)|Server only (CAPI)|Client only (store frontend)|Both (server + client)");
    form->findChild<QMenu*>()->close();
    pickInMenu(form, QStringLiteral("metaPixelMode"), 1);
    EXPECT_EQ(form->values().mode, PixelReportMode::server);
    pickInMenu(form, QStringLiteral("metaPixelMode"), 0);
    EXPECT_FALSE(form->values().mode);
    pickInMenu(form, QStringLiteral("metaPixelDraftObjective"), 4);
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("metaPixelDraftObjective"))->text(), "Add to Cart");

    // The pixel panel checks on Add only: a name of spaces is refused and the panel stays.
    click(form->findChild<QPushButton*>(QStringLiteral("metaPixelAddPixel")));
    fillPixelPanel(QStringLiteral("   "), QStringLiteral("7001"), QString());
    spinEventLoop(100);
    auto* error = shown<QLabel>(QStringLiteral("pixelPanelNameError"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), "This field cannot be empty.");
    EXPECT_FALSE(shown(QStringLiteral("pixelPanelIdError")));
    // The key is hidden; its eye shows it on demand.
    auto* key = shown<QLineEdit>(QStringLiteral("pixelPanelKey"));
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    auto* reveal = key->findChild<QAction*>(QStringLiteral("pixelPanelKeyReveal"));
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->toolTip(), QStringLiteral("Show"));
    reveal->trigger();
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    reveal->trigger();
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    fillPixelPanel(QStringLiteral(" Shop "), QStringLiteral("7001"), QString());
    ASSERT_TRUE(waitUntil([&] { return form->values().pixels.size() == 3; }));
    EXPECT_EQ(form->values().pixels.back(), (integrations::PixelFormEntry{" Shop ", "7001", ""}));
    ASSERT_TRUE(waitShown(QStringLiteral("pixel_list_tile_7001_2")));

    // Deleting asks first; only the answer yes removes the pixel.
    click(shown(QStringLiteral("pixel_list_tile_mp4502_1"))->findChild<QWidget*>(QStringLiteral("pixelRowDelete")));
    auto* question = waitShown(QStringLiteral("deleteDialogConfirm"));
    ASSERT_TRUE(question);
    click(question);
    ASSERT_TRUE(waitUntil([&] { return form->values().pixels.size() == 2; }));
    EXPECT_EQ(form->values().pixels[1].id, "7001");

    // A double press sends one PUT; the stored rules travel along.
    server->script("PUT", "/stores/s1",
                   Answer{.status = 200, .body = server->find("stores", "s1")->dump(),
                          .delay = std::chrono::milliseconds(400)},
                   1);
    form->submit();
    form->submit();
    EXPECT_TRUE(form->isSaving());
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json meta = puts().front().json()["integrations"]["metaPixel"];
    EXPECT_EQ(meta["pixels"].size(), 2u);
    EXPECT_EQ(meta["pixels"][1], (ordered_json{{"name", " Shop "}, {"id", "7001"}, {"key", ""}}));
    EXPECT_EQ(meta["draftObjective"], "addToCart");
    EXPECT_TRUE(meta["mode"].is_null());
    EXPECT_EQ(meta["statusRules"].size(), original()["integrations"]["metaPixel"]["statusRules"].size());
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("metaPixelDialogContent")); }, 8000));
    spinEventLoop(200);
    EXPECT_EQ(puts().size(), 1u);
}

TEST_F(IntegrationsApp, MetaFormMenuFollowsTheLanguageWhenReopened)
{
    openHub();
    auto* form = integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
    ASSERT_TRUE(waitShown(QStringLiteral("metaPixelDialogContent")));
    EXPECT_TRUE(menuTitles(form, QStringLiteral("metaPixelObjective")).contains("Add to Cart"));
    form->findChild<QMenu*>()->close();
    useLanguage("fr");
    const QStringList french = menuTitles(form, QStringLiteral("metaPixelObjective"));
    form->findChild<QMenu*>()->close();
    ASSERT_EQ(french.size(), 6);
    EXPECT_FALSE(french.contains("Add to Cart"));
    EXPECT_EQ(french[4].toStdString(), "Ajouter au panier");
}

// Enter on a button the merchant put the focus on presses it (a pixel's Add, an
// event menu); on the switch it saves, as Save does.
TEST_F(IntegrationsApp, PixelFormEnterPressesTheFocusedButtonElseSaves)
{
    openHub();
    auto* form = integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
    ASSERT_TRUE(waitShown(QStringLiteral("metaPixelDialogContent")));
    pressEnterOn(form->findChild<QWidget*>(QStringLiteral("metaPixelAddPixel")));
    auto* panel = waitShown(QStringLiteral("metaPixelPixelPanel"));
    ASSERT_TRUE(panel);
    Route::of(panel)->dismiss();
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("metaPixelPixelPanel")); }));
    pressEnterOn(form->findChild<QWidget*>(QStringLiteral("metaPixelObjective")));
    auto* menu = form->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    menu->close();
    spinEventLoop(200);
    EXPECT_TRUE(puts().empty());
    EXPECT_FALSE(form->isSaving());

    pressEnterOn(form->findChild<QWidget*>(QStringLiteral("metaPixelActive")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    EXPECT_TRUE(puts().front().json()["integrations"]["metaPixel"].is_object());
}

TEST_F(IntegrationsApp, PixelFormsSaveTheDefaultsAndCarryOverRulesSavedMeanwhile)
{
    ordered_json integrations = original()["integrations"];
    integrations.erase("tiktokPixel");
    setIntegrations(integrations);
    openHub();
    auto* tiktok = integrations::showTiktokPixelSettingsPanel(win(), *stores().state().store);
    ASSERT_TRUE(waitShown(QStringLiteral("tiktokPixelEmptyList")));
    EXPECT_EQ(menuTitles(tiktok, QStringLiteral("tiktokPixelDraftObjective")).size(), 10);
    tiktok->findChild<QMenu*>()->close();
    tiktok->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["tiktokPixel"].dump(),
              R"({"id":"default","pixels":[],"objective":"purchase","draftObjective":"purchase","active":true,)"
              R"("metadata":{},"mode":null,"statusRules":[]})");
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("tiktokPixelDialogContent")); }, 8000));

    // The Meta form opened before a rule was saved elsewhere sends that rule, rebuilt.
    server->clearLog();
    auto* meta = integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
    ASSERT_TRUE(waitShown(QStringLiteral("metaPixelDialogContent")));
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["metaPixel"]["statusRules"] = ordered_json::array(
        {{{"id", "r7"}, {"dimension", "deliveryStatus"}, {"equals", " returned "}, {"metaEvent", "lead"},
          {"metaCustomEvent", "  "}, {"tiktokEvent", "purchase"}}});
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([] { return stores().state().store->integrations.metaPixel->statusRules.size() == 1; }, 8000));
    meta->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["metaPixel"]["statusRules"].dump(),
              R"([{"id":"r7","dimension":"deliveryStatus","equals":"returned","metaEvent":"lead","tiktokEvent":null,)"
              R"("metaCustomEvent":null,"tiktokCustomEvent":null}])");
    EXPECT_FALSE(puts().front().json()["integrations"].contains("tiktokPixel") &&
                 puts().front().json()["integrations"]["tiktokPixel"].is_null());
}

TEST_F(IntegrationsApp, PixelFormFailureKeepsTheEditsAndKeysStayOutOfTheLog)
{
    openHub();
    auto* form = integrations::showTiktokPixelSettingsPanel(win(), *stores().state().store);
    ASSERT_TRUE(waitShown(QStringLiteral("tiktokPixelDialogContent")));
    // The stored pixel without a name is listed by its position.
    auto* row = waitShown(QStringLiteral("pixel_list_tile_tt4503_0"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("pixelRowTitle"))->text(), "Pixel 1");
    click(row);
    fillPixelPanel(QStringLiteral("Main"), QStringLiteral("tt4503"), QStringLiteral("tok-secret-9"));
    ASSERT_TRUE(waitUntil([&] { return form->values().pixels.front().key == "tok-secret-9"; }));
    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Internal failure"}}), 1);
    form->submit();
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains("Internal failure"); })) << snackTexts().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !form->isSaving(); }));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("tiktokPixelSave"))->isEnabled());
    EXPECT_EQ(form->values().pixels.front().name, "Main");
    const QString seen = logLines().join('\n') + snackTexts() + console().join('\n');
    EXPECT_FALSE(seen.contains("tok-secret-9"));
}

// Both pixel forms and the pixel panel in the three languages (SCREENSHOT_DIR).
TEST_F(IntegrationsApp, PixelFormScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        const QString suffix = QStringLiteral("_") + QLatin1String(code);
        openHub();
        auto* meta = integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
        ASSERT_TRUE(waitShown(QStringLiteral("metaPixelDialogContent")));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("meta_pixel_form") + suffix);
        click(meta->findChild<QPushButton*>(QStringLiteral("metaPixelAddPixel")));
        auto* name = waitShown<QLineEdit>(QStringLiteral("pixelPanelName"));
        ASSERT_TRUE(name);
        shown<QLineEdit>(QStringLiteral("pixelPanelKey"))->setText(QStringLiteral("EAAB-secret"));
        click(shown(QStringLiteral("pixelPanelWhereToFind")));
        click(shown(QStringLiteral("pixelPanelAccept")));  // both required inputs empty
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("meta_pixel_panel") + suffix);
        dismissRoutes();
        integrations::showTiktokPixelSettingsPanel(win(), *stores().state().store);
        ASSERT_TRUE(waitShown(QStringLiteral("tiktokPixelDialogContent")));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("tiktok_pixel_form") + suffix);
        dismissRoutes();
    }
}

// --- the Meta and TikTok pixel cards ---

TEST_F(IntegrationsApp, PixelCardsWithoutRecordOnlyConnect)
{
    ordered_json integrations = original()["integrations"];
    integrations.erase("metaPixel");
    setIntegrations(integrations);
    openHub();
    QWidget* card = waitShown(QStringLiteral("metaPixelCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->findChild<QWidget*>(QStringLiteral("logoGrey")));
    EXPECT_FALSE(shown(QStringLiteral("metaPixelSettings")));
    EXPECT_FALSE(shown(QStringLiteral("metaPixelTestEvent")));
    EXPECT_FALSE(shown(QStringLiteral("metaPixelDisconnect")));
    // The TikTok card beside it is connected, with its test button.
    EXPECT_TRUE(waitShown(QStringLiteral("tiktokPixelTestEvent")));
    tapCard(card);
    ASSERT_TRUE(waitShown(QStringLiteral("metaPixelOverview")));
    EXPECT_FALSE(shown(QStringLiteral("metaPixelOverviewSettings")));
    EXPECT_FALSE(shown(QStringLiteral("metaPixelSettingsTile")));
    click(waitShown(QStringLiteral("metaPixelPanelConnect")));
    ASSERT_TRUE(waitShown(QStringLiteral("metaPixelEmptyList")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("metaPixelOverview")); }));
}

TEST_F(IntegrationsApp, PixelTestEventGoesToTheFirstPixelAndAFailureKeepsTheDialog)
{
    ordered_json integrations = original()["integrations"];
    integrations["metaPixel"]["pixels"] = ordered_json::array({{{"name", "A"}, {"id", "7001"}, {"key", "kA"}},
                                                               {{"name", "B"}, {"id", "7002"}}});
    setIntegrations(integrations);
    openHub();
    click(waitShown(QStringLiteral("metaPixelTestEvent")));
    auto* code = waitShown<QLineEdit>(QStringLiteral("pixelTestCode"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->text(), "SELVO_TEST_CODE");
    code->setText(QStringLiteral("   "));
    auto* dialog = waitShown<FormDialog>(QStringLiteral("pixelTestEventDialog"));
    ASSERT_TRUE(dialog);
    dialog->submit();
    ASSERT_TRUE(waitShown(QStringLiteral("pixelTestCodeError")));
    EXPECT_TRUE(AppFixture::server->requests("POST", "/actions/sendMetaPixelTestEvent").empty());

    AppFixture::server->script("POST", "/actions/sendMetaPixelTestEvent", Answer::json(500, {{"message", "boom"}}), 1);
    code->setText(QStringLiteral(" T1 "));
    dialog->submit();
    ASSERT_TRUE(waitUntil([&] { return dialog->error().has_value(); }, 8000));
    const auto sent = AppFixture::server->requests("POST", "/actions/sendMetaPixelTestEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().dump(), R"({"id":"7001","key":"kA","code":" T1 "})");
    EXPECT_EQ(dialog->error()->messages(), std::vector<std::string>{"Something went wrong, please try again."});
    EXPECT_TRUE(dialog->isVisible());
    const QString log = logLines().join('\n');
    EXPECT_TRUE(log.contains("Error sending Meta Pixel test event: "));
    EXPECT_FALSE(log.contains("kA"));

    dialog->submit();
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains("Test event sent successfully"); }, 8000));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("pixelTestEventDialog")); }));
}

TEST_F(IntegrationsApp, PixelPanelDisconnectKeepsATeammatesTiktokChangeAndClosesAtOnce)
{
    openHub();
    tapCard(waitShown(QStringLiteral("metaPixelCard")));
    ASSERT_TRUE(waitShown(QStringLiteral("metaPixelOverview")));
    ASSERT_TRUE(waitShown(QStringLiteral("metaPixelTestTile")));
    EXPECT_TRUE(shown(QStringLiteral("metaPixelRulesTile")));
    // A teammate renames the TikTok pixel meanwhile.
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["tiktokPixel"]["pixels"][0]["name"] = "Renamed";
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([] { return stores().state().store->integrations.tiktokPixel->pixels.front().name == "Renamed"; },
                          8000));
    // Refused first: the card stays connected.
    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Internal failure"}}), 1);
    click(shown(QStringLiteral("metaPixelOverviewDisconnect")));
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("metaPixelOverview")); }));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json sent = puts().front().json()["integrations"];
    EXPECT_FALSE(sent.contains("metaPixel"));
    EXPECT_EQ(sent["tiktokPixel"]["pixels"][0]["name"], "Renamed");
    spinEventLoop(300);
    EXPECT_TRUE(stores().state().store->integrations.metaPixel.has_value());
    EXPECT_TRUE(shown(QStringLiteral("metaPixelDisconnect")));
}

TEST_F(IntegrationsApp, APixelAddedFromTheSettingsTileIsThereWhenTheActionRowOpensTheFormNext)
{
    openHub();
    tapCard(waitShown(QStringLiteral("metaPixelCard")));
    click(waitShown(QStringLiteral("metaPixelSettingsTile")));
    auto* form = waitShown<integrations::MetaPixelDialogContent>(QStringLiteral("metaPixelDialogContent"));
    ASSERT_TRUE(form);
    click(form->findChild<QPushButton*>(QStringLiteral("metaPixelAddPixel")));
    fillPixelPanel(QStringLiteral("New"), QStringLiteral("mp9001"), QString());
    ASSERT_TRUE(waitUntil([&] { return form->values().pixels.size() == 3; }));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("metaPixelDialogContent")); }, 8000));
    ASSERT_TRUE(waitUntil([] { return stores().state().store->integrations.metaPixel->pixels.size() == 3; }, 8000));
    EXPECT_TRUE(shown(QStringLiteral("metaPixelOverview")));  // the overview stayed below
    click(shown(QStringLiteral("metaPixelOverviewSettings")));
    auto* next = waitShown<integrations::MetaPixelDialogContent>(QStringLiteral("metaPixelDialogContent"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->values().pixels.size(), 3u);
    server->clearLog();
    next->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["metaPixel"]["pixels"][2]["id"], "mp9001");
}

// The pixel cards, their overview and the test-event dialog in three languages (SCREENSHOT_DIR).
TEST_F(IntegrationsApp, GalleryPixelCardScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        const QString suffix = QStringLiteral("_") + QLatin1String(code);
        openHub(1400);
        auto* scroll = shown<QScrollArea>(QStringLiteral("integrationsScroll"));
        if (auto* card = waitShown(QStringLiteral("metaPixelCard")); scroll && card)
            scroll->ensureWidgetVisible(card, 0, 200);
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("pixel_cards") + suffix);
        tapCard(waitShown(QStringLiteral("tiktokPixelCard")));
        waitShown(QStringLiteral("tiktokPixelTestTile"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("tiktok_pixel_overview") + suffix);
        dismissRoutes();
        tapCard(waitShown(QStringLiteral("metaPixelCard")));
        click(waitShown(QStringLiteral("metaPixelCatalogTile")));
        if (waitShown(QStringLiteral("catalogGenerate"))) {
            click(shown(QStringLiteral("catalogGenerate")));
            waitShown(QStringLiteral("catalogResult"));
        }
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("catalog_feed") + suffix);
        dismissRoutes();
        click(waitShown(QStringLiteral("metaPixelTestEvent")));
        waitShown(QStringLiteral("pixelTestCode"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("pixel_test_event") + suffix);
        dismissRoutes();
    }
}

TEST_F(IntegrationsApp, CatalogueFeedFromTheTiktokOverviewCopiesAndOpensOnlySecureLinks)
{
    auto* launcher = new RecordingUrlLauncher;
    scope()->addHolder<UrlLauncher>(launcher);
    const auto anyLabel = [](const QString& text) {
        for (auto* label : win()->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text)
                return true;
        return false;
    };
    openHub();
    tapCard(waitShown(QStringLiteral("tiktokPixelCard")));
    click(waitShown(QStringLiteral("tiktokPixelCatalogTile")));
    auto* dialog = waitShown<integrations::CatalogCsvDialog>(QStringLiteral("catalogCsvDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("tiktokPixelOverview")); }));
    EXPECT_EQ(dialog->selectedPlatform(), "tiktok");
    EXPECT_FALSE(shown(QStringLiteral("catalogResult")));
    click(shown(QStringLiteral("catalogGenerate")));
    EXPECT_FALSE(shown(QStringLiteral("catalogGenerate"))->isEnabled());  // one request at a time
    ASSERT_TRUE(waitShown(QStringLiteral("catalogResult")));
    auto sent = server->requests("POST", "/actions/generateCatalogCsv");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().dump(), R"({"storeId":"s1","platform":"tiktok"})");
    EXPECT_EQ(shown<QLabel>(QStringLiteral("catalogLink"))->text(), "https://feeds.selvo.example/s1/tiktok.csv");
    EXPECT_TRUE(shown(QStringLiteral("catalogDescription")));

    // Any card, even the chosen one, drops the link; "both" is sent next.
    click(shown(QStringLiteral("catalogPlatform-tiktok")));
    EXPECT_FALSE(shown(QStringLiteral("catalogResult")));
    click(shown(QStringLiteral("catalogPlatform-both")));
    click(shown(QStringLiteral("catalogGenerate")));
    ASSERT_TRUE(waitShown(QStringLiteral("catalogResult")));
    sent = server->requests("POST", "/actions/generateCatalogCsv");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().json()["platform"], "both");

    click(shown(QStringLiteral("catalogCopy")));
    ASSERT_EQ(launcher->copied.size(), 1u);
    EXPECT_EQ(launcher->copied.front(), "https://feeds.selvo.example/s1/both.csv");
    EXPECT_TRUE(waitUntil([&] { return anyLabel(QStringLiteral("Link copied to the clipboard")); }));
    click(shown(QStringLiteral("catalogOpen")));
    ASSERT_EQ(launcher->launchedExternally.size(), 1u);

    // A link that is not https is never opened.
    server->script("POST", "/actions/generateCatalogCsv",
                   Answer::json(200, {{"downloadUrl", "http://feeds.selvo.example/plain.csv"}}), 1);
    click(shown(QStringLiteral("catalogGenerate")));
    ASSERT_TRUE(waitUntil([] {
        auto* link = shown<QLabel>(QStringLiteral("catalogLink"));
        return link && link->text().startsWith("http://");
    }));
    EXPECT_FALSE(shown(QStringLiteral("catalogDescription")));
    click(shown(QStringLiteral("catalogOpen")));
    EXPECT_EQ(launcher->launchedExternally.size(), 1u);
    EXPECT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("The link cannot be opened")); }));
}

// Feed answers held until the test lets the oldest go, as an answer or a failure.
struct FeedGate final {
    std::vector<QString> asked;
    std::vector<std::coroutine_handle<>> waiting;
    bool failing = false;

    struct Wait final {
        FeedGate* gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { gate->waiting.push_back(h); }
        void await_resume() const noexcept {}
    };
    void release(bool fail)
    {
        ASSERT_FALSE(waiting.empty());
        failing = fail;
        const auto next = waiting.front();
        waiting.erase(waiting.begin());
        next.resume();
    }
};

QCoro::Task<Json> heldFeed(std::shared_ptr<FeedGate> gate, QString platform)
{
    gate->asked.push_back(platform);
    co_await FeedGate::Wait{gate.get()};
    if (gate->failing)
        throw std::runtime_error("feed refused");
    co_return Json::object({{"downloadUrl", Json("https://feeds.example/" + platform.toStdString() + ".csv")}});
}

// An answer still awaited when another platform is chosen is the old platform's:
// neither its link nor its failure is shown, and the new platform can be asked at once.
TEST_F(IntegrationsApp, CatalogueFeedDropsTheAnswerOfAPlatformNoLongerChosen)
{
    auto gate = std::make_shared<FeedGate>();
    auto calls = std::make_shared<integrations::IntegrationsCalls>(*integrations::sdkIntegrationsCalls());
    calls->generateCatalogCsv = [gate](QString platform, QString) { return heldFeed(gate, std::move(platform)); };
    integrations::showCatalogCsvDialog(win(), *stores().state().store, QStringLiteral("tiktok"), calls);
    auto* dialog = waitShown<integrations::CatalogCsvDialog>(QStringLiteral("catalogCsvDialog"));
    ASSERT_TRUE(dialog);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failure" : "answer");
        click(shown(QStringLiteral("catalogPlatform-tiktok")));
        click(shown(QStringLiteral("catalogGenerate")));
        ASSERT_TRUE(dialog->isGenerating());
        click(shown(QStringLiteral("catalogPlatform-facebook")));
        EXPECT_FALSE(dialog->isGenerating());
        EXPECT_TRUE(shown(QStringLiteral("catalogGenerate"))->isEnabled());
        gate->release(fails);
        spinEventLoop(50);  // nothing of the old answer shows
        EXPECT_FALSE(shown(QStringLiteral("catalogResult")));
        EXPECT_FALSE(dialog->isGenerating());
        EXPECT_FALSE(snackTexts().contains(QStringLiteral("download link")));
    }
    click(shown(QStringLiteral("catalogGenerate")));
    gate->release(false);
    ASSERT_TRUE(waitUntil([] {
        auto* link = shown<QLabel>(QStringLiteral("catalogLink"));
        return link && link->text() == QStringLiteral("https://feeds.example/facebook.csv");
    }));
    EXPECT_EQ(gate->asked, (std::vector<QString>{"tiktok", "tiktok", "facebook"}));
    EXPECT_TRUE(gate->waiting.empty());
}

// The dialog is as tall as what it holds, in a wide window and a narrow one,
// and grows to show the link once it came.
TEST_F(IntegrationsApp, CatalogueDialogTakesTheHeightOfWhatItHolds)
{
    // The empty room under the body's content, or the part of it out of view (negative).
    const auto roomLeft = [](const QWidget* dialog) {
        const auto* scroll = dialog->findChild<QScrollArea*>();
        const QWidget* body = scroll->widget();
        const int wanted = body->hasHeightForWidth() ? body->heightForWidth(scroll->viewport()->width())
                                                     : body->sizeHint().height();
        return scroll->viewport()->height() - wanted;
    };
    for (const int width : {1280, 460}) {
        SCOPED_TRACE(width);
        win()->resize(width, 900);
        integrations::showCatalogCsvDialog(win(), *stores().state().store, QStringLiteral("tiktok"),
                                           integrations::sdkIntegrationsCalls());
        auto* dialog = waitShown<integrations::CatalogCsvDialog>(QStringLiteral("catalogCsvDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(waitUntil([&] { return std::abs(roomLeft(dialog)) <= 4; }, 3000)) << roomLeft(dialog);
        const int before = dialog->height();
        click(shown(QStringLiteral("catalogGenerate")));
        ASSERT_TRUE(waitShown(QStringLiteral("catalogResult")));
        EXPECT_TRUE(waitUntil([&] { return std::abs(roomLeft(dialog)) <= 4; }, 3000)) << roomLeft(dialog);
        EXPECT_GT(dialog->height(), before);
        dismissRoutes();
        ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("catalogCsvDialog")); }, 3000));
    }
    win()->resize(1280, 860);
}

TEST_F(IntegrationsApp, TheStoreOverviewShowsTheTiktokCardFromMediumWidthOn)
{
    win()->resize(1280, 900);
    AppFixture::application->router()->go(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1"), 8000));
    QWidget* card = waitShown(QStringLiteral("tiktokPixelCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->findChild<QWidget*>(QStringLiteral("tiktokPixelTestEvent")));
    // It follows the store: disconnected elsewhere, it offers Connect.
    ordered_json integrations = original()["integrations"];
    integrations.erase("tiktokPixel");
    setIntegrations(integrations);
    ASSERT_TRUE(waitUntil([] {
        auto* shownCard = shown(QStringLiteral("tiktokPixelCard"));
        return shownCard && !shownCard->findChild<QWidget*>(QStringLiteral("tiktokPixelTestEvent"));
    }, 8000));
    win()->resize(460, 900);
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("tiktokPixelCard")); }, 8000));
    win()->resize(1280, 860);
}


// A field changed here that a teammate set to another value meanwhile: the
// save sends nothing and names the field by its label, with the value the
// store now holds as the form shows it (a method by its name, an event or a
// strategy by its title); saved again, the form's value goes.
TEST_F(IntegrationsApp, ARefusalNamesTheFieldATeammateChangedAsTheFormShowsIt)
{
    const auto pick = [](const char* name, int index) {
        return [name, index](QWidget* form) {
            auto* choice = form->findChild<QComboBox*>(QLatin1String(name));
            ASSERT_TRUE(choice) << name;
            choice->setCurrentIndex(index);
            emit choice->activated(index);
        };
    };
    const auto press = [](const char* name) {
        return [name](QWidget* form) { click(form->findChild<QAbstractButton*>(QLatin1String(name))); };
    };
    const auto submitPixels = [](QWidget* form) { static_cast<integrations::PixelSettingsForm*>(form)->submit(); };
    // One entry's dialog, an input typed in and submitted.
    const auto editEntry = [](std::function<void(QWidget*)> openDialog, const char* dialog, const char* input,
                              const char* text) {
        return [=](QWidget* form) {
            openDialog(form);
            QPointer<FormDialog> shown = waitShown<FormDialog>(QLatin1String(dialog));
            ASSERT_TRUE(shown) << dialog;
            auto* field = shown->findChild<QLineEdit*>(QLatin1String(input));
            ASSERT_TRUE(field) << input;
            field->setText(QString::fromUtf8(text));
            click(shown->findChild<QAbstractButton*>(QStringLiteral("formDialogSubmit")));
            ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }, 8000));
        };
    };
    const auto editMethod = [](QWidget* form) { static_cast<integrations::PaymentMethodsDialogContent*>(form)->editPaymentMethod(0); };
    const auto editField = [](QWidget* form) { static_cast<integrations::CustomFieldsDialogContent*>(form)->showEditFieldDialog(0); };
    const auto openPayment = [] {
        integrations::showPaymentSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
    };
    const ordered_json chargily = {{"active", true},
                                   {"methods", {{{"id", "pm4501"}, {"name", "Chargily"}, {"active", true}, {"apiKey", "k-0"}}}},
                                   {"defaultMethod", nullptr}};
    const ordered_json sizeField = {
        {"fields", {{{"id", "f1"}, {"label", "Size"}, {"type", "text"}, {"placeholder", "S"}, {"order", 0}}}}, {"active", true}};
    // The teammate adds PayPal and makes it the default.
    const auto paypalDefault = [](ordered_json& member) {
        member["methods"].push_back({{"id", "pm4503"}, {"name", "PayPal"}, {"active", true}});
        member["defaultMethod"] = "pm4503";
    };
    const ordered_json weighted = {{"weights", {{"u14", 10}, {"u15", 20}}}, {"type", "weightedRandom"}};
    const ordered_json pixel = {{"id", "default"}, {"pixels", ordered_json::array()}, {"objective", "purchase"},
                                {"draftObjective", "purchase"}, {"active", true}, {"metadata", ordered_json::object()}};
    const struct Case {
        const char* member;
        const char* form;
        ordered_json opened;  // the member the form opens on
        std::function<void()> open;
        std::function<void(QWidget*)> change;        // made here
        std::function<void(ordered_json&)> theirs;  // the teammate's, on the member
        std::function<void(QWidget*)> save;
        const char* key;  // where the change here sets its value in the member (a JSON pointer)
        ordered_json mine;
        const char* named;
        const char* keptAt = nullptr;  // where the teammate's change to another field stays
        ordered_json kept;
    } cases[] = {
        {"payment", "paymentMethodsDialogContent",
         {{"active", true},
          {"methods", {{{"id", "pm4501"}, {"name", "Chargily"}, {"active", true}},
                       {{"id", "pm4502"}, {"name", "Stripe"}, {"active", true}}}},
          {"defaultMethod", "pm4501"}},
         [] { integrations::showPaymentSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls()); },
         pick("paymentDefaultMethod", 2),
         paypalDefault,
         press("paymentSave"), "/defaultMethod", "pm4502", "Default method (PayPal)"},
        {"payment: no default", "paymentMethodsDialogContent",
         {{"active", true}, {"methods", {{{"id", "pm4501"}, {"name", "Chargily"}, {"active", true}}}}, {"defaultMethod", nullptr}},
         [] { integrations::showPaymentSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls()); },
         pick("paymentDefaultMethod", 1),
         paypalDefault,
         press("paymentSave"), "/defaultMethod", "pm4501", "Default method (PayPal)"},
        {"metaPixel", "metaPixelDialogContent", pixel,
         [] { integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls()); },
         [](QWidget* form) { pickInMenu(form, QStringLiteral("metaPixelObjective"), 1); },
         [](ordered_json& member) { member["objective"] = "addToCart"; }, submitPixels, "/objective", "lead",
         "Order event (Add to Cart)"},
        {"tiktokPixel", "tiktokPixelDialogContent", pixel,
         [] { integrations::showTiktokPixelSettingsPanel(win(), *stores().state().store); },
         [](QWidget* form) { pickInMenu(form, QStringLiteral("tiktokPixelMode"), 1); },
         [](ordered_json& member) { member["mode"] = "both"; }, submitPixels, "/mode", "server",
         "Report mode (Both (server + client))"},
        {"dispatcher", "dispatcherPanelBody",
         {{"active", true}, {"strategy", {{"type", "firstUpdate"}}}, {"metadata", ordered_json::object()}},
         [] { integrations::showDispatcherPanel(win(), *stores().state().store); }, pick("dispatcherStrategy", 1),
         [](ordered_json& member) { member["strategy"] = {{"type", "manualOnly"}}; }, press("dispatcherSave"), "/strategy",
         {{"type", "random"}}, "Dispatch strategy (Manual only)"},
        // The seed's confirmers: u14 is Nadia Confirmer.
        {"dispatcher: a weight", "dispatcherPanelBody",
         {{"active", true}, {"strategy", weighted}, {"metadata", ordered_json::object()}},
         [] { integrations::showDispatcherPanel(win(), *stores().state().store); },
         [](QWidget* form) { form->findChild<QLineEdit*>(QStringLiteral("dispatcherWeight-u14"))->setText(QStringLiteral("30")); },
         [](ordered_json& member) { member["strategy"]["weights"]["u14"] = 70; }, press("dispatcherSave"), "/strategy",
         {{"weights", {{"u14", 30}, {"u15", 20}}}, {"type", "weightedRandom"}}, "Nadia Confirmer (70)"},
        // An entry of a list: its field named with the entry as the store now names it.
        {"payment: a method's key", "paymentMethodsDialogContent", chargily, openPayment,
         editEntry(editMethod, "paymentMethodEditDialog", "paymentApiKey", "k-mine"),
         [](ordered_json& member) {
             member["methods"][0]["apiKey"] = "k-theirs";
             member["methods"][0]["name"] = "Chargily Pay";
         },
         press("paymentSave"), "/methods/0/apiKey", "k-mine", "Chargily Pay – API key", "/methods/0/name", "Chargily Pay"},
        {"payment: a method's name", "paymentMethodsDialogContent", chargily, openPayment,
         editEntry(editMethod, "paymentMethodEditDialog", "paymentMethodName", "Chargily DZ"),
         [](ordered_json& member) {
             member["methods"][0]["name"] = "CIB";
             member["methods"][0]["active"] = false;
         },
         press("paymentSave"), "/methods/0/name", "Chargily DZ", "CIB – Payment method name (CIB)", "/methods/0/active", false},
        {"customFields: a field's label", "customFieldsDialogContent", sizeField,
         [] { integrations::showCustomFieldsSettingsPanel(win(), *stores().state().store); },
         editEntry(editField, "customFieldEditDialog", "customFieldLabel", "Sizes"),
         [](ordered_json& member) {
             member["fields"][0]["label"] = "Length";
             member["fields"][0]["helpText"] = "S, M or L";
         },
         press("customFieldsSave"), "/fields/0/label", "Sizes", "Length – Field name (Length)", "/fields/0/helpText",
         "S, M or L"},
        {"customFields: an optional text", "customFieldsDialogContent", sizeField,
         [] { integrations::showCustomFieldsSettingsPanel(win(), *stores().state().store); },
         editEntry(editField, "customFieldEditDialog", "customFieldPlaceholder", "M"),
         [](ordered_json& member) { member["fields"][0]["placeholder"] = "XL"; }, press("customFieldsSave"),
         "/fields/0/placeholder", "M", "Size – Placeholder text (XL)"},
        {"metaPixel: a status rule", "pixelStatusRulesPanelBody", original()["integrations"]["metaPixel"],
         [] { integrations::showMetaPixelStatusRulesPanel(win(), *stores().state().store); },
         [](QWidget* form) {
             auto* field = form->findChildren<QComboBox*>(QStringLiteral("pixelRuleField")).value(0);
             ASSERT_TRUE(field);
             emit field->activated(field->findData(int(PixelStatusDimension::paymentStatus)));
         },
         [](ordered_json& member) {
             member["statusRules"][0]["dimension"] = "orderStatus";
             member["statusRules"][1]["metaCustomEvent"] = "ConfirmedByPhone";
         },
         press("pixelRulesSave"), "/statusRules/0/dimension", "paymentStatus", "delivered – When (orderStatus)",
         "/statusRules/1/metaCustomEvent", "ConfirmedByPhone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const std::string member = std::string(c.member).substr(0, std::string(c.member).find(':'));
        ordered_json integrations = original()["integrations"];
        integrations[member] = c.opened;
        setIntegrations(integrations);
        c.open();
        const QPointer<QWidget> form = waitShown(QLatin1String(c.form));
        ASSERT_TRUE(form);
        c.change(form);
        ordered_json store = server->item("stores", "s1");
        c.theirs(store["integrations"][member]);
        const StoreIntegrations theirs = modelFromJson<Store>(Json(server->put("stores", store))).integrations;
        stores().add(reraviri_stores_event::Refresh{QStringLiteral("s1")});
        ASSERT_TRUE(waitUntil([&] { return stores().state().store->integrations == theirs; }, 8000));
        server->clearLog();
        c.save(form);
        const QString told = QStringLiteral("Changed elsewhere while you were editing: %1.").arg(QString::fromUtf8(c.named));
        EXPECT_TRUE(waitUntil([&] { return snackTexts().contains(told); }, 8000)) << snackTexts().toStdString();
        spinEventLoop(100);
        EXPECT_TRUE(puts().empty());
        ASSERT_TRUE(form && form->isVisible());
        // Told, the merchant's value goes with the next save.
        c.save(form);
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
        const ordered_json sent = puts().front().json()["integrations"][member];
        const auto at = [&sent](const char* pointer) {
            const ordered_json::json_pointer where(pointer);
            return sent.contains(where) ? sent.at(where) : ordered_json();
        };
        EXPECT_EQ(at(c.key), c.mine);
        if (c.keptAt) {
            EXPECT_EQ(at(c.keptAt), c.kept);
        }
        dismissRoutes();
        clearSnackBars();
    }
}


TEST_F(IntegrationsApp, RefusalScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        ordered_json integrations = original()["integrations"];
        integrations["payment"] = {{"active", true},
                                   {"methods", {{{"id", "pm4501"}, {"name", "Chargily"}, {"active", true}},
                                                {{"id", "pm4502"}, {"name", "Stripe"}, {"active", true}}}},
                                   {"defaultMethod", "pm4501"}};
        setIntegrations(integrations);
        openHub();
        integrations::showPaymentSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
        auto* form = waitShown(QStringLiteral("paymentMethodsDialogContent"));
        ASSERT_TRUE(form);
        auto* choice = form->findChild<QComboBox*>(QStringLiteral("paymentDefaultMethod"));
        choice->setCurrentIndex(2);
        emit choice->activated(2);
        // And Stripe's key, which the teammate changed too.
        static_cast<integrations::PaymentMethodsDialogContent*>(form)->editPaymentMethod(1);
        QPointer<FormDialog> method = waitShown<FormDialog>(QStringLiteral("paymentMethodEditDialog"));
        ASSERT_TRUE(method);
        method->findChild<QLineEdit*>(QStringLiteral("paymentApiKey"))->setText(QStringLiteral("sk_live_mine"));
        click(method->findChild<QAbstractButton*>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitUntil([&] { return !method || !method->isVisible(); }, 8000));
        integrations["payment"]["defaultMethod"] = nullptr;
        integrations["payment"]["methods"][1]["apiKey"] = "sk_live_theirs";
        setIntegrations(integrations);
        ASSERT_TRUE(form);
        click(form->findChild<QAbstractButton*>(QStringLiteral("paymentSave")));
        ASSERT_TRUE(waitUntil([] { return !snackTexts().isEmpty(); }, 8000));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("payment_refusal_") + QLatin1String(code));
        dismissRoutes();
        clearSnackBars();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
