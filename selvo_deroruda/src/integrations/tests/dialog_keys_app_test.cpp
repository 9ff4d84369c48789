// The keyboard in the application's dialogs: the cursor starts in the first
// field, Enter runs the dialog's main action and Escape closes it, for the
// dialogs of the hub, the catalogue feed, the rates copy, the webhook dialogs,
// the add-label dialog and the shop address of an import.
#include "selvo_deroruda/src/integrations/tests/integrations_app_fixture.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_dialogs.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"

namespace selvo::ui::testing {
namespace {

// Opens s1's hub and presses the shown control of that name.
void openHubAndClick(const char* name)
{
    const QString hub = QStringLiteral("/stores/s1/integrations");
    if (AppFixture::application->router()->location() != hub) {
        AppFixture::application->router()->go(hub);
        ASSERT_TRUE(AppFixture::landsOn(hub, 8000));
    }
    ASSERT_TRUE(waitShown(QStringLiteral("integrationsView")));
    dismissRoutes();
    click(waitShown(QString::fromLatin1(name)));
}

TEST_F(IntegrationsApp, KeysEnterRunsTheMainActionAndTheFirstFieldHasTheCursor)
{
    struct Case {
        const char* name;
        std::function<void()> open;  // opens the dialog
        QString field;               // the field that must have the cursor; empty: none
        std::function<bool()> done;  // what Enter must have done; none: Enter is not pressed
        bool escapeSendsNothing = true;  // opened again, Escape closes it and `done` stays false
        bool filled = false;  // opened with typed fields: Escape asks first, and Confirm closes it
    };
    const auto requested = [](const char* method, const char* path) {
        return [method, path] { return !AppFixture::server->requests(method, path).empty(); };
    };
    // What the dialogs opened by the code itself were confirmed with.
    const auto confirmed = std::make_shared<bool>(false);
    const auto noRoute = [] {
        for (auto* route : win()->findChildren<Route*>())
            if (!route->isCompleted())
                return false;
        return true;
    };
    const Case cases[] = {
        {"Meta send test event", [] { openHubAndClick("metaPixelTestEvent"); }, QStringLiteral("pixelTestCode"),
         requested("POST", "/actions/sendMetaPixelTestEvent")},
        {"TikTok send test event", [] { openHubAndClick("tiktokPixelTestEvent"); }, QStringLiteral("pixelTestCode"),
         requested("POST", "/actions/sendTiktokPixelTestEvent")},
        {"disconnect confirmation", [] { openHubAndClick("noestCardDisconnect"); }, {}, requested("PUT", "/stores/s1")},
        {"webhook test result",
         [] {
             webhooks::showWebhookTestResult(win(), QStringLiteral("Orders"),
                                             {.success = true, .status = 200, .message = QStringLiteral("OK"), .responseTime = 80});
         },
         {}, noRoute, false},
        {"add label", [] { store_settings::showAddCustomTagDialog(win()); }, QStringLiteral("labelNameField"), nullptr},
        {"catalogue feed",
         [] {
             integrations::showCatalogCsvDialog(win(), *stores().state().store, QStringLiteral("tiktok"),
                                                integrations::sdkIntegrationsCalls());
         },
         {}, requested("POST", "/actions/generateCatalogCsv")},
        {"copy rates", [] { openHubAndClick("maystroCardCopyRates"); }, {},
         requested("GET", "/stores/s1/integrations/maystroDelivery/fees")},
        {"add webhook",
         [confirmed] {
             *confirmed = false;
             webhooks::openWebhookDialog(win(), std::nullopt,
                                         [confirmed](QWidget*, const webhooks::WebhookEntry&,
                                                     const webhooks::WebhookEntry&) -> QCoro::Task<std::optional<Wording>> {
                                             *confirmed = true;
                                             co_return std::nullopt;
                                         });
             shown<QLineEdit>(QStringLiteral("webhookUrl"))->setText(QStringLiteral("https://hooks.example.net/a"));
             shown<QCheckBox>(QStringLiteral("webhookEvent-orderCreated"))->setChecked(true);
             shown<QLineEdit>(QStringLiteral("webhookName"))->setText(QStringLiteral("Orders"));
         },
         QStringLiteral("webhookName"), [confirmed] { return *confirmed; }, true, true},
        {"webhook delete confirmation",
         [confirmed] {
             *confirmed = false;
             webhooks::askWebhooks(win(), QStringLiteral("Delete"), QStringLiteral("Delete it?"), QStringLiteral("Delete"), true,
                                   [confirmed] { *confirmed = true; });
         },
         {}, [confirmed] { return *confirmed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreStore();
        server->clearLog();
        c.open();
        ASSERT_TRUE(waitUntil([] {
            for (auto* route : win()->findChildren<Route*>())
                if (!route->isCompleted() && route->isVisible())
                    return true;
            return false;
        }));
        QWidget* focus = nullptr;
        // The window's own focus: after other tests the offscreen window may not be the active one.
        ASSERT_TRUE(waitUntil([&] {
            focus = win()->focusWidget();
            return focus && Route::of(focus) && (c.field.isEmpty() || focus->objectName() == c.field);
        })) << (focus ? focus->objectName().toStdString() : "no focus");
        if (c.done) {
            QTest::keyClick(focus, Qt::Key_Return);
            EXPECT_TRUE(waitUntil(c.done, 8000));
        }
        dismissRoutes();
        clearSnackBars();
        // Escape closes it, sending nothing.
        if (c.done && c.escapeSendsNothing) {
            restoreStore();
            server->clearLog();
            c.open();
            ASSERT_TRUE(waitUntil([&] { return (focus = win()->focusWidget()) && Route::of(focus); }));
            QTest::keyClick(focus, Qt::Key_Escape);
            if (c.filled) {
                ASSERT_TRUE(waitShown(QStringLiteral("confirmAccept")));
                click(shown(QStringLiteral("confirmAccept")));
            }
            EXPECT_TRUE(waitUntil(noRoute, 8000));
            spinEventLoop(200);
            EXPECT_FALSE(c.done());
        }
    }
}

TEST_F(IntegrationsApp, KeysEnterInTheYouCanShopAddressChecksTheShop)
{
    AppFixture::application->router()->go(QStringLiteral("/stores/s1/tools/import/youcan"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/tools/import/youcan"), 8000));
    dismissRoutes();
    auto* address = waitShown<QLineEdit>(QStringLiteral("storeUrlField"));
    ASSERT_TRUE(address);
    server->clearLog();
    address->setFocus();
    QTest::keyClicks(address, QStringLiteral("https://demo-shop.youcan.shop"));
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/actions/fetchYoucanProductsByHost").empty(); },
                          8000)) << [] {
        std::string paths;
        for (const auto& request : AppFixture::server->requests())
            paths += request.method + " " + request.path + "\n";
        return paths;
    }();
}

}  // namespace
}  // namespace selvo::ui::testing
