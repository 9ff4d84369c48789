// The dashboard in the running application against the stand-in server.
#include "selvo_deroruda/src/integrations/carriers/carrier_card.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/route_audit.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/uploader_cubit.h"
#include "selvo_deroruda/src/shell/dashboard/merchant_stores_dashboard_view.h"
#include "selvo_deroruda/src/shell/dashboard/navigation_item.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_steps.h"
#include "selvo_deroruda/src/shell/dashboard/store_error_state.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_helper.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_view.h"
#include "selvo_deroruda/src/shell/dashboard/store_switcher.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>

#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

AuthBloc& authBloc()
{
    return *AppFixture::application->scope()->holder<AuthBloc>();
}

ReraviriStoresBloc& storesBloc()
{
    return *AppFixture::application->scope()->holder<ReraviriStoresBloc>();
}

void pause(int ms)
{
    spinEventLoop(ms);
}

void useDashboardLanguage(const char* code)
{
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] {
        return AppFixture::application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code));
    }));
}

void signInAs(const char* email, const char* password)
{
    useDashboardLanguage("en");
    if (authBloc().state()->signedIn()) {
        authBloc().add(AuthSignout{});
        ASSERT_TRUE(waitUntil([] { return !authBloc().state()->signedIn(); }));
    }
    authBloc().add(AuthSignin{email, password});
    ASSERT_TRUE(waitUntil([] { return authBloc().state()->signedIn(); }));
}

MerchantStoresDashboardView* frameOf(const QString& storeId)
{
    auto* frame = qobject_cast<MerchantStoresDashboardView*>(AppFixture::application->router()->currentFrame());
    return frame && frame->storeId() == storeId ? frame : nullptr;
}

// Goes to a store page in a new frame (by way of the stores home), once the
// old frame has gone: while it slides out it still answers the stores' state,
// and a frame of the same store would open a second wizard.
MerchantStoresDashboardView* openStore(const QString& location, const QString& storeId,
                                       const QString& via = QStringLiteral("/stores"))
{
    auto& router = *AppFixture::application->router();
    if (QPointer<QWidget> old = router.currentFrame()) {
        router.go(via);
        waitUntil([&] { return router.location() == via; });
        if (!waitUntil([&] { return old.isNull(); })) {
            ADD_FAILURE() << "the frame before did not go";
            return nullptr;
        }
    }
    router.go(location);
    MerchantStoresDashboardView* frame = nullptr;
    waitUntil([&] { return (frame = frameOf(storeId)) != nullptr; }, 5000);
    return frame;
}

// The frame has its store found, so it has decided whether to open the wizard.
bool storeFoundIn(const MerchantStoresDashboardView* frame)
{
    return frame && waitUntil([&] {
        const auto& state = storesBloc().state();
        return state.status == ReraviriStoresStatus::found && state.store
            && QString::fromStdString(state.store->id) == frame->storeId();
    });
}

// A shown button of this wizard: a wizard closing meanwhile still shows its own.
QPushButton* buttonOf(const QWidget* wizard, const char* name)
{
    for (auto* button : wizard->findChildren<QPushButton*>(QString::fromLatin1(name)))
        if (button->isVisible())
            return button;
    return nullptr;
}

// Waits for the navigation entry `name` to show with the selection `expected`
// (the frame may still be rebuilding its sidebar or bottom bar).
bool shownSelected(const char* name, std::optional<bool> expected)
{
    return waitUntil([&] {
        auto* item = visible<NavigationSidebarItem>(QString::fromLatin1(name));
        return item && item->selected() == expected;
    });
}

StoreOnboardingView* wizard()
{
    for (auto* view : AppFixture::window->findChildren<StoreOnboardingView*>())
        if (view->isVisible() && Route::of(view) && !Route::of(view)->isCompleted())
            return view;
    return nullptr;
}

void resizeTo(int width)
{
    AppFixture::window->resize(width, 720);
    pause(250);
}

void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void tap(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

ordered_json storeRecord(const std::string& id)
{
    return AppFixture::server->item("stores", id);
}

// A store the signed-in demo user u1 belongs to with `role` and `scopes`.
void putMemberStore(const std::string& id, const std::string& role, const ordered_json& scopes)
{
    ordered_json member = {{"userId", "u1"}, {"name", "Amina Demo"}, {"role", role}, {"createdAt", "2024-01-01T00:00:00Z"}};
    if (!scopes.is_null())
        member["scopes"] = scopes;
    AppFixture::server->put("stores", {{"id", id}, {"name", "Store " + id}, {"slug", "store" + id}, {"userId", "u2"},
                                       {"createdAt", "2024-01-02T09:00:00.000Z"}, {"updatedAt", "2024-06-01T09:00:00.000Z"},
                                       {"metadata", ordered_json::object()}, {"members", {{"u1", member}}}});
}

// Waits until the stand-in has logged no new request for `quietMs`.
void waitForQuietServer(int quietMs = 300)
{
    std::size_t seen = AppFixture::server->requests().size();
    QElapsedTimer still;
    still.start();
    waitUntil([&] {
        const std::size_t now = AppFixture::server->requests().size();
        if (now != seen) {
            seen = now;
            still.restart();
        }
        return still.elapsed() >= quietMs;
    });
}

void setStore(const std::string& id, const std::function<void(ordered_json&)>& change)
{
    ordered_json store = storeRecord(id);
    change(store);
    AppFixture::server->put("stores", store);
    selvo::testing::runTask(storesBloc().run(reraviri_stores_event::Refresh{QString::fromStdString(id)}));
}

void setS1(const std::function<void(ordered_json&)>& change)
{
    setStore("s1", change);
}

std::vector<selvo::testing::LoggedRequest> putsOf(const std::string& id)
{
    return AppFixture::server->requests("PUT", "/stores/" + id);
}

}  // namespace

TEST_F(AppFixture, DashboardOnboardingOfTheOwner)
{
    signInAs("demo@selvo.dz", "demo1234");
    setS1([](ordered_json& s) { s["metadata"] = ordered_json::object(); s["logoUrl"] = "https://cdn.example/logo-1.png"; });
    server->clearLog();
    auto* frame = openStore("/stores/s1/orders", "s1");
    ASSERT_NE(frame, nullptr);
    StoreOnboardingView* view = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (view = wizard()) != nullptr; }, 5000));
    EXPECT_EQ(view->currentStep(), OnboardingStep::branding);
    EXPECT_EQ(view->counterText(), "1/7");
    EXPECT_EQ(buttonOf(view, "onboardingBack"), nullptr);
    EXPECT_EQ(frame->onboardingRoute()->options().barrierDismissible, false);

    // Branding: removing sends the null logo; the logo the store holds again sends nothing.
    auto* slot = view->findChild<ImagePickerAndUploader*>();
    ASSERT_NE(slot, nullptr);
    slot->cubit()->remove();
    ASSERT_TRUE(waitUntil([] { return putsOf("s1").size() == 1; }));
    EXPECT_EQ(putsOf("s1")[0].body, R"({"logoUrl":null})");
    slot->cubit()->setUploaded({"https://cdn.example/logo-2.png"});
    ASSERT_TRUE(waitUntil([] { return putsOf("s1").size() == 2; }));
    EXPECT_EQ(putsOf("s1")[1].json(), ordered_json({{"logoUrl", "https://cdn.example/logo-2.png"}}));
    slot->cubit()->setUploaded({"https://cdn.example/logo-2.png"});
    pause(300);
    EXPECT_EQ(putsOf("s1").size(), 2u);
    // Back on the step after the next one, it shows the logo saved, not the one it opened with.
    ASSERT_TRUE(waitUntil([] {
        const Store* s1 = storesBloc().state().storeById("s1");
        return s1 && s1->logoUrl == std::optional<std::string>("https://cdn.example/logo-2.png");
    }));
    click(buttonOf(view, "onboardingNext"));
    ASSERT_TRUE(waitUntil([&] { return view->currentStep() != OnboardingStep::branding; }));
    click(buttonOf(view, "onboardingBack"));
    ASSERT_TRUE(waitUntil([&] { return view->currentStep() == OnboardingStep::branding && view->content(); }));
    slot = view->content()->findChild<ImagePickerAndUploader*>();
    ASSERT_NE(slot, nullptr);
    const auto* shown = std::get_if<UploaderUploadedState>(&slot->cubit()->state());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->urls, QStringList{"https://cdn.example/logo-2.png"});
    // The logo it opened with, chosen back, is saved.
    slot->cubit()->setUploaded({"https://cdn.example/logo-1.png"});
    ASSERT_TRUE(waitUntil([] { return putsOf("s1").size() == 3; }));
    EXPECT_EQ(putsOf("s1")[2].json(), ordered_json({{"logoUrl", "https://cdn.example/logo-1.png"}}));

    // Through the steps; the delivery step lists the eight cards in order.
    for (int step = 2; step <= 6; ++step) {
        click(buttonOf(view, "onboardingNext"));
        ASSERT_TRUE(waitUntil([&] { return view->counterText() == QString("%1/7").arg(step); }));
    }
    EXPECT_EQ(view->currentStep(), OnboardingStep::deliveryService);
    ASSERT_TRUE(waitUntil([&] { return view->content() && view->content()->isVisible(); }));
    QStringList cards;
    for (auto* card : view->content()->findChildren<QWidget*>())
        if (card->objectName().startsWith("placeholder-"))
            cards << card->objectName().mid(12);
        else if (qobject_cast<integrations::CarrierCard*>(card))
            cards << card->objectName();
    EXPECT_EQ(cards, (QStringList{"ecotrackCard", "ecomanagerCard", "zimouCard", "zrexpressCard",
                                  "maystroCard", "yalidineCard", "procolisCard", "noestCard"}));

    // The server gains a key after the panel opened: "Done" keeps it.
    ordered_json s1 = storeRecord("s1");
    s1["metadata"]["templateData"] = {{"pages", ordered_json::array({"home"})}};
    server->put("stores", s1);
    server->clearLog();
    click(buttonOf(view, "onboardingDone"));
    ASSERT_TRUE(waitUntil([] { return putsOf("s1").size() == 1; }));
    // Read again before writing (a realtime refresh may add later reads).
    const auto log = server->requests();
    const auto put = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.method == "PUT"; });
    EXPECT_TRUE(std::any_of(log.begin(), put, [](const auto& r) { return r.method == "GET" && r.path == "/api/v1/stores/s1"; }));
    const ordered_json body = putsOf("s1")[0].json();
    EXPECT_EQ(body, ordered_json({{"metadata", {{"templateData", {{"pages", {"home"}}}}, {"onboardingPassed", true}}}}));
    EXPECT_EQ(view->counterText(), "7/7");

    // "Add Pixels" closes the panel, then pushes the integrations.
    auto* pixels = view->findChild<QuickActionCard*>("quickActionAddPixels");
    ASSERT_NE(pixels, nullptr);
    pixels->trigger();
    ASSERT_TRUE(landsOn("/stores/s1/integrations"));
    EXPECT_TRUE(waitUntil([] { return wizard() == nullptr; }));

    // The mark holds: the next visit opens no wizard (once the store's channel brought it).
    ASSERT_TRUE(waitUntil([] {
        const Store* s1 = storesBloc().state().storeById("s1");
        return s1 && hasOnboardingMark(s1->metadata, kOnboardingPassed);
    }, 5000));
    ASSERT_TRUE(storeFoundIn(openStore("/stores/s1", "s1")));
    EXPECT_EQ(wizard(), nullptr);
}

int wizardsOpen()
{
    int open = 0;
    for (auto* view : AppFixture::window->findChildren<StoreOnboardingView*>())
        if (view->isVisible() && Route::of(view) && !Route::of(view)->isCompleted())
            ++open;
    return open;
}

// The onboarding wizard opens once however often what opens it fires (the
// store found again, the signed-in user read again, another page of the store,
// a switch to another store and straight back); it starts on its first stop,
// Tab walks it in reading order, Enter moves on, and Escape closes it with the
// focus back on the page.
TEST_F(AppFixture, DashboardOnboardingOpensOnceAndTakesTheKeys)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        signInAs("demo@selvo.dz", "demo1234");
        useDashboardLanguage(language);
        setS1([](ordered_json& s) { s["metadata"] = ordered_json::object(); });
        ASSERT_NE(openStore("/stores/s1", "s1"), nullptr);
        ASSERT_TRUE(waitUntil([] { return wizard() != nullptr; }, 5000));
        int most = 0;
        const auto watch = [&](int ms) {
            for (int waited = 0; waited < ms; waited += 20) {
                spinEventLoop(20);
                most = std::max(most, wizardsOpen());
            }
        };
        auto& router = *application->router();
        const struct {
            const char* name;
            std::function<void()> fire;
        } triggers[] = {
            {"the store found again", [] { storesBloc().add(reraviri_stores_event::Find{"s1"}); }},
            {"the user read again", [] { authBloc().add(AuthCheck{}); }},
            {"another page of the store", [&] { router.go(QStringLiteral("/stores/s1/orders")); }},
            {"another store and straight back",
             [&] {
                 router.go(QStringLiteral("/stores/s2"));
                 spinEventLoop(30);
                 router.go(QStringLiteral("/stores/s1"));
             }},
        };
        for (const auto& trigger : triggers) {
            SCOPED_TRACE(trigger.name);
            trigger.fire();
            watch(800);
            EXPECT_LE(most, 1);
            ASSERT_TRUE(waitUntil([] { return wizard() != nullptr; }, 5000));
            EXPECT_TRUE(waitUntil([] { return wizardsOpen() == 1; }));
        }

        // Its first stop has the focus, and Enter there runs its main action:
        // the next step.
        StoreOnboardingView* view = wizard();
        const auto focusInside = [&] {
            QWidget* focus = window->focusWidget();
            return focus && view->isAncestorOf(focus) && focus->isVisible();
        };
        const auto focusName = [] {
            return window->focusWidget() ? window->focusWidget()->objectName().toStdString() : std::string("nothing");
        };
        ASSERT_TRUE(waitUntil(focusInside)) << focusName();
        EXPECT_EQ(window->focusWidget(), controlsInReadingOrder(view).value(0));
        const OnboardingStep step = view->currentStep();
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return view->currentStep() != step; }));
        // Tab walks the step in reading order, round inside the wizard, once it
        // has slid in; Shift+Tab goes the other way.
        ASSERT_TRUE(waitUntil([&] {
            const QList<QScrollArea*> steps = view->findChildren<QScrollArea*>(
                QRegularExpression(QStringLiteral("^onboardingStep-")), Qt::FindChildrenRecursively);
            return steps.size() == 1 && !steps[0]->graphicsEffect();
        }));
        ASSERT_TRUE(waitUntil(focusInside)) << focusName();
        QWidget* first = window->focusWidget();
        for (const TabWalkFinding& finding :
             tabWalkFindings(window.get(), view, first, [] { pressTab(window.get(), false); }))
            ADD_FAILURE() << "Tab " << finding.kind.toStdString() << ": " << finding.text.toStdString();
        ASSERT_TRUE(waitUntil([&] { return window->focusWidget() == first; })) << focusName();
        pressTab(window.get(), true);
        const QList<QWidget*> stops = controlsInReadingOrder(view);
        ASSERT_TRUE(stops.contains(first)) << focusName();
        EXPECT_EQ(window->focusWidget(), stops[(stops.indexOf(first) + stops.size() - 1) % stops.size()]) << focusName();
        // Escape closes it, the focus on the page.
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return wizard() == nullptr; }));
        EXPECT_TRUE(waitUntil([] {
            QWidget* focus = window->focusWidget();
            return focus && focus->isVisible() && !Route::of(focus);
        })) << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "nothing");
    }
}

TEST_F(AppFixture, DashboardOnboardingSkipAndWhoGetsIt)
{
    signInAs("demo@selvo.dz", "demo1234");
    // The mark as text does not count.
    setS1([](ordered_json& s) { s["metadata"] = {{"onboardingPassed", "true"}, {"tags", {"vip"}}}; });
    ASSERT_NE(openStore("/stores/s1", "s1"), nullptr);
    StoreOnboardingView* view = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (view = wizard()) != nullptr; }, 5000));

    // Skip closes the panel even when the write fails, and shows nothing.
    server->clearLog();
    server->script("PUT", "/stores/s1", selvo::testing::Answer::json(500, {{"message", "down"}}), 1);
    click(buttonOf(view, "onboardingSkip"));
    ASSERT_TRUE(waitUntil([] { return wizard() == nullptr; }));
    ASSERT_TRUE(waitUntil([] { return putsOf("s1").size() == 1; }));  // the write reads the store first
    EXPECT_EQ(putsOf("s1")[0].json()["metadata"],
              ordered_json({{"onboardingPassed", "true"}, {"tags", {"vip"}}, {"onboardingSkipped", true}}));

    // A working skip writes the mark.
    ASSERT_NE(openStore("/stores/s1", "s1"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return (view = wizard()) != nullptr; }, 5000));
    click(buttonOf(view, "onboardingSkip"));
    ASSERT_TRUE(waitUntil([] { return wizard() == nullptr; }));
    EXPECT_TRUE(waitUntil([] { return storeRecord("s1")["metadata"].value("onboardingSkipped", false); }));

    // Escape closes it for this visit only: nothing is written, the next visit shows it again.
    setS1([](ordered_json& s) { s["metadata"] = {{"tags", {"vip"}}}; });
    ASSERT_NE(openStore("/stores/s1", "s1"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return (view = wizard()) != nullptr; }, 5000));
    server->clearLog();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return wizard() == nullptr; }));
    pause(300);
    EXPECT_TRUE(putsOf("s1").empty());
    EXPECT_FALSE(storeRecord("s1")["metadata"].value("onboardingSkipped", false));
    ASSERT_NE(openStore("/stores/s1", "s1"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return (view = wizard()) != nullptr; }, 5000));
    click(buttonOf(view, "onboardingSkip"));
    ASSERT_TRUE(waitUntil([] { return wizard() == nullptr; }));

    // A member never gets it (s2: u1 is an editor there, no marks).
    ASSERT_TRUE(storeFoundIn(openStore("/stores/s2", "s2")));
    EXPECT_EQ(wizard(), nullptr);

    // Switches from the feature seam: branding and country off open on the language step at 1/5.
    OnboardingFeatureSource source = [] {
        return std::optional<OnboardingFeature>(OnboardingFeature{
            .active = true, .switches = OnboardingFeature::Switches{.enableBranding = false, .enableCountry = false}});
    };
    Route* route = openStoreOnboardingPanel(window.get(), *storesBloc().state().store, source);
    ASSERT_TRUE(waitUntil([&] { return (view = wizard()) != nullptr; }));
    EXPECT_EQ(view->currentStep(), OnboardingStep::language);
    EXPECT_EQ(view->counterText(), "1/5");
    // Enter moves on with the focus where the panel put it, and the focus stays inside.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return view->currentStep() == OnboardingStep::currency; }));
    EXPECT_TRUE(QApplication::focusWidget() == route || route->isAncestorOf(QApplication::focusWidget()));
    click(buttonOf(view, "onboardingNext"));
    EXPECT_EQ(view->currentStep(), OnboardingStep::members);
    route->dismiss();
    pause(300);

    // Reset clears both marks and keeps the rest.
    const Store s1 = [] {
        selvo::testing::runTask(storesBloc().run(reraviri_stores_event::Refresh{"s1"}));
        return *storesBloc().state().storeById("s1");
    }();
    selvo::testing::runTask(StoreOnboardingHelper::resetOnboarding(s1));
    EXPECT_EQ(storeRecord("s1")["metadata"], ordered_json({{"tags", {"vip"}}}));
}

TEST_F(AppFixture, DashboardLayoutFindAndChannel)
{
    signInAs("demo@selvo.dz", "demo1234");
    setS1([](ordered_json& s) { s["metadata"] = {{"onboardingPassed", true}}; });
    resizeTo(1280);
    auto* frame = openStore("/stores/s1/orders", "s1");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("dashboardContent") != nullptr; }));

    struct Case {
        int width;
        int sidebar;  // 0: none
        bool bottomBar;
        bool switcherInHeader;
    } cases[] = {{499, 0, true, true}, {500, 68, false, false}, {959, 68, false, false}, {960, 250, false, false}};
    for (const auto& c : cases) {
        resizeTo(c.width);
        // The layout is rebuilt after the resize settles, and the sidebar's
        // width changes in a short motion; a loaded machine needs longer.
        auto* sidebar = window->findChild<QWidget*>("sidebarBox");
        ASSERT_NE(sidebar, nullptr);
        waitUntil([&] {
            return (visible<QWidget>("storeBottomNavigationBar") != nullptr) == c.bottomBar &&
                   window->findChild<QWidget*>("storeHeader") != nullptr &&
                   (sidebar->isVisible() ? sidebar->width() : 0) == c.sidebar;
        });
        EXPECT_EQ(sidebar->isVisible() ? sidebar->width() : 0, c.sidebar) << c.width;
        EXPECT_EQ(visible<QWidget>("storeBottomNavigationBar") != nullptr, c.bottomBar) << c.width;
        auto* header = window->findChild<QWidget*>("storeHeader");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->findChild<StoreSwitcher*>()->isVisible(), c.switcherInHeader) << c.width;
        EXPECT_EQ(header->findChild<QPushButton*>("openMyStoreButton")->isVisible(), !c.switcherInHeader) << c.width;
    }

    // Collapsing at 1280 narrows to 68 with titled squares; at 800 the header leaves.
    resizeTo(1280);
    click(visible<QWidget>("sidebarCollapseButton"));
    ASSERT_TRUE(waitUntil([] { return window->findChild<QWidget*>("sidebarBox")->width() == 68; }));
    EXPECT_TRUE(frame->isSidebarCollapsed());
    auto* orders = visible<NavigationSidebarItem>("sidebarEntry-orders");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->mode(), NavigationSidebarItemMode::squareWithTitle);
    EXPECT_EQ(orders->selected(), std::optional<bool>(true));
    tap(visible<NavigationSidebarItem>("sidebarHeader"));  // collapsed, the header expands
    ASSERT_TRUE(waitUntil([] { return window->findChild<QWidget*>("sidebarBox")->width() == 250; }));
    EXPECT_FALSE(frame->isSidebarCollapsed());
    resizeTo(800);
    waitUntil([] { return window->findChild<QWidget*>("sidebarBox")->width() == 68; });
    tap(visible<NavigationSidebarItem>("sidebarHeader"));
    ASSERT_TRUE(landsOn("/stores"));
    resizeTo(1280);

    // The current found store sends no find; another store shows the logo until found.
    // The stores home loads its list anew first: a list load that starts after the
    // find below would leave the store found no more.
    ASSERT_TRUE(waitUntil([] { return storesBloc().state().status == ReraviriStoresStatus::loaded; }, 20000))
        << int(storesBloc().state().status);
    frame = openStore("/stores/s1/orders", "s1");
    // Finding the store again reads it and resubscribes its channels: slow on a loaded machine.
    ASSERT_TRUE(waitUntil([] { return storesBloc().state().status == ReraviriStoresStatus::found; }, 20000))
        << int(storesBloc().state().status);
    // A find still under way, or the refresh a store message starts, would log its reads after the clear.
    waitForQuietServer(1500);
    server->clearLog();
    frame = openStore("/stores/s1/orders", "s1", "/profile");  // leaves the store, not the found state
    ASSERT_NE(frame, nullptr);
    pause(300);
    EXPECT_TRUE(server->requests("GET", "/stores/s1").empty());
    EXPECT_TRUE(server->requests("GET", "/shipping_methods").empty());
    server->script("GET", "/shipping_methods", selvo::testing::Answer{200, R"({"data":[],"meta":{}})", "application/json",
                                                                      std::chrono::milliseconds(700)}, 1);
    frame = openStore("/stores/s2", "s2");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("dashboardLoading") != nullptr; }));
    EXPECT_EQ(visible<QWidget>("dashboardContent"), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("dashboardContent") != nullptr; }));
    EXPECT_EQ(visible<QWidget>("dashboardLoading"), nullptr);

    // The channel: a rename reaches the switcher; closing the frame unsubscribes.
    server->clearLog();
    frame = openStore("/stores/s1/orders", "s1");
    ASSERT_TRUE(waitUntil([] {
        for (const auto& call : server->hubCalls())
            if (call.action == "subscribe" && call.channel == "stores/s1") {
                const auto channels = server->channelsOf(call.uid);
                return std::count(channels.begin(), channels.end(), "stores/s1") == 1;
            }
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] {
        return frame->isListening() && storesBloc().state().status == ReraviriStoresStatus::found;
    }));
    server->broadcast("stores/s1", {{"event", "updated"}, {"data", {{"name", "Nour Plus"}}}});
    ASSERT_TRUE(waitUntil([] {
        auto* anchor = visible<NavigationSidebarItem>("storeSwitcherAnchor");
        return anchor && anchor->title() == "Nour Plus";
    }));
    application->router()->go("/stores");
    // The orders page leaves its own channel too, in either order.
    ASSERT_TRUE(waitUntil([] {
        const auto calls = server->hubCalls();
        return std::any_of(calls.begin(), calls.end(), [](const auto& call) {
            return call.action == "unsubscribe" && call.channel == "stores/s1";
        });
    }));

    // A frame closed while its subscribe is still answering leaves once it has been answered.
    pause(400);
    server->clearLog();
    server->script("POST", "/__transmit/subscribe",
                   selvo::testing::Answer{204, "", "text/plain", std::chrono::milliseconds(800)}, 1);
    application->router()->go("/stores/s1");
    ASSERT_TRUE(waitUntil([] { return !server->hubCalls().empty(); }));
    application->router()->go("/stores");
    ASSERT_TRUE(waitUntil([] {
        const auto calls = server->hubCalls();
        return calls.size() == 2 && calls.back().action == "unsubscribe";
    }, 5000));
    const auto channels = server->channelsOf(server->hubCalls().front().uid);
    EXPECT_EQ(std::count(channels.begin(), channels.end(), "stores/s1"), 0);
}

// A change made while the hub was away (on another device, by a team member)
// has no event that reaches the holder's copy of the store; once the hub holds
// the store's channel again the store is read again, so the next settings
// write, built from that copy, keeps the change.
TEST_F(AppFixture, DashboardReadsItsStoreAgainWhenTheHubIsBack)
{
    signInAs("demo@selvo.dz", "demo1234");
    setS1([](ordered_json& s) {
        s["metadata"] = {{"onboardingPassed", true}};
        s["configs"]["selectedCurrency"] = "DZD";
    });
    auto* frame = openStore("/stores/s1/orders", "s1");
    ASSERT_TRUE(storeFoundIn(frame));
    ASSERT_TRUE(waitUntil([&] { return frame->isListening(); }));

    const int streamsBefore = server->streamRequests();
    server->setRefuseStreams(true);
    server->dropStreams();
    ordered_json elsewhere = storeRecord("s1");
    elsewhere["configs"]["selectedCurrency"] = "EUR";
    server->put("stores", elsewhere);  // its event reaches no stream
    ASSERT_TRUE(waitUntil([&] { return server->streamRequests() > streamsBefore; }));  // a refused attempt
    server->setRefuseStreams(false);
    EXPECT_TRUE(waitUntil([] {
        const auto& store = storesBloc().state().store;
        return store && store->configs && store->configs->selectedCurrency == std::optional<std::string>("EUR");
    }, 15000));

    auto writing = StoreWriteQueue::ofHolder(&storesBloc())
                       .write(*storesBloc().state().store, [](const Store& latest) -> std::optional<StoreUpdate> {
                           StoreUpdate update;
                           update.configs = latest.configs.value_or(StoreConfigs{});
                           update.configs->customStatusEnabled = true;
                           return update;
                       });
    selvo::testing::runTask(std::move(writing));
    const ordered_json stored = storeRecord("s1");
    EXPECT_EQ(stored["configs"]["selectedCurrency"], "EUR");
    EXPECT_EQ(stored["configs"]["customStatusEnabled"], true);
}

TEST_F(AppFixture, DashboardNavigationSwitcherAndMembers)
{
    signInAs("demo@selvo.dz", "demo1234");
    setS1([](ordered_json& s) { s["metadata"] = {{"onboardingPassed", true}}; s["name"] = "Boutique Nour"; });
    resizeTo(1280);
    ASSERT_NE(openStore("/stores/s1/orders/create", "s1"), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<NavigationSidebarItem>("sidebarEntry-orders") != nullptr; }));
    EXPECT_TRUE(shownSelected("sidebarEntry-orders", true));
    EXPECT_TRUE(shownSelected("sidebarEntry-products", false));

    // The switcher: same section in the other store; the link copied.
    application->router()->go("/stores/s1/shipping_rates");
    ASSERT_TRUE(landsOn("/stores/s1/shipping_rates"));
    auto* switcher = visible<StoreSwitcher>("storeSwitcher");
    ASSERT_NE(switcher, nullptr);
    switcher->menuController()->open();
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>("switcherCopyLink") != nullptr; }));
    click(visible<QPushButton>("switcherCopyLink"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://nour.selvo.shop");
    EXPECT_TRUE(waitUntil([] {
        for (auto* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == "Store link copied")
                return true;
        return false;
    }));
    switcher->menuController()->open();
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("switcherStore-s2") != nullptr; }));
    tap(visible<QWidget>("switcherStore-s2"));
    ASSERT_TRUE(landsOn("/stores/s2/shipping_rates"));

    // Compact: More is marked on Templates, not on Leaderboard; the create sheet pushes.
    resizeTo(499);
    ASSERT_NE(openStore("/stores/s1/templates", "s1"), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<NavigationSidebarItem>("bottomEntry-more") != nullptr; }));
    EXPECT_TRUE(shownSelected("bottomEntry-more", true));
    EXPECT_EQ(visible<NavigationSidebarItem>("bottomEntry-leaderboard"), nullptr);
    application->router()->go("/stores/s1/leaderboard");
    ASSERT_TRUE(landsOn("/stores/s1/leaderboard"));
    pause(200);
    EXPECT_TRUE(shownSelected("bottomEntry-more", false));
    tap(visible<NavigationSidebarItem>("bottomEntry-create"));
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("createEntry-category") != nullptr; }));
    // Its entries are Tab stops, as the sheet's painted rows.
    for (auto* entry : window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^createEntry-"))))
        EXPECT_TRUE(isTabStop(entry)) << entry->objectName().toStdString();
    tap(visible<QWidget>("createEntry-category"));
    ASSERT_TRUE(landsOn("/stores/s1/settings/categories"));
    EXPECT_TRUE(waitUntil([] { return visible<QWidget>("createSheet") == nullptr; }));

    // A member with "orders" alone: no bottom bar, Orders alone in the sidebar.
    putMemberStore("s7", "viewer", {"orders"});
    ASSERT_NE(openStore("/stores/s7/orders", "s7"), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("dashboardContent") != nullptr; }));
    pause(200);
    EXPECT_EQ(visible<QWidget>("storeBottomNavigationBar"), nullptr);
    resizeTo(1280);
    // The sidebar comes once the resize has settled.
    QStringList entries;
    waitUntil([&] {
        entries.clear();
        for (auto* item : window->findChildren<NavigationSidebarItem*>())
            if (item->isVisible() && item->objectName().startsWith("sidebarEntry-"))
                entries << item->objectName().mid(13);
        return !entries.isEmpty();
    });
    EXPECT_EQ(entries, QStringList{"orders"});

    // A member without scopes sees every section (Leaderboard needs the confirmer role).
    putMemberStore("s8", "viewer", nullptr);
    resizeTo(499);
    ASSERT_NE(openStore("/stores/s8", "s8"), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<NavigationSidebarItem>("bottomEntry-more") != nullptr; }));
    tap(visible<NavigationSidebarItem>("bottomEntry-more"));
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("moreSheet") != nullptr; }));
    QStringList more;
    for (auto* item : visible<QWidget>("moreSheet")->findChildren<NavigationSidebarItem*>())
        more << item->objectName().mid(10);
    EXPECT_EQ(more, (QStringList{"productLandingPages", "analytics", "templates", "shipping_rates", "integrations", "settings"}));
    tap(visible<NavigationSidebarItem>("moreEntry-settings"));
    ASSERT_TRUE(landsOn("/stores/s8/settings"));
    resizeTo(1280);
}

// Choosing a store in the switcher, store after store, in the sidebar and in
// the compact app bar: the chosen store's dashboard shows on the same section.
// The switcher of the frame going out follows the new store while its menu
// still closes, and keeps its menu panel for as long as it lives.
// A sidebar entry's click replaces the page: Qt still runs the entry's own
// release code after the handler, so the page lives until the click has
// returned and goes once the event loop is back. The sidebar stays as it was,
// only its mark moves to the entry (no rebuild per store page).
TEST_F(AppFixture, DashboardPageReplacedByASidebarClickOutlivesItAndTheSidebarStays)
{
    signInAs("demo@selvo.dz", "demo1234");
    setS1([](ordered_json& s) { s["metadata"] = {{"onboardingPassed", true}}; });
    resizeTo(1280);
    ASSERT_NE(openStore("/stores/s1/orders", "s1"), nullptr);
    ASSERT_TRUE(waitUntil([] { return visible<NavigationSidebarItem>("sidebarEntry-products") != nullptr; }));
    auto* mask = window->findChild<QWidget*>("appContentMask");
    ASSERT_NE(mask, nullptr);
    QPointer<QWidget> entry = visible<NavigationSidebarItem>("sidebarEntry-products");
    QPointer<QWidget> body = entry->parentWidget();
    while (body && body->objectName() != "navigationBody")
        body = body->parentWidget();
    ASSERT_TRUE(body);
    QPointer<QWidget> page;
    for (auto* child : mask->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            page = child;
    ASSERT_TRUE(page);

    const auto selected = [&](const char* name) { return visible<NavigationSidebarItem>(name)->selected(); };
    EXPECT_EQ(selected("sidebarEntry-orders"), true);
    EXPECT_EQ(selected("sidebarEntry-products"), false);

    click(entry);
    ASSERT_EQ(application->router()->location(), "/stores/s1/products") << "the click navigates on the spot";
    EXPECT_TRUE(page) << "deleted inside the click";
    EXPECT_FALSE(page && page->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page);
    ASSERT_TRUE(entry && body) << "the sidebar was built again";
    EXPECT_EQ(visible<NavigationSidebarItem>("sidebarEntry-products"), entry.data());
    EXPECT_EQ(selected("sidebarEntry-products"), true);
    EXPECT_EQ(selected("sidebarEntry-orders"), false);
}

TEST_F(AppFixture, DashboardSwitcherOpensEachChosenStore)
{
    signInAs("demo@selvo.dz", "demo1234");
    for (const char* id : {"s1", "s2", "s6"})
        setStore(id, [](ordered_json& s) { s["metadata"] = {{"onboardingPassed", true}}; });
    const std::map<std::string, QString> names = {
        {"s1", "Boutique Nour"}, {"s2", "Atelier Djurdjura"}, {"s6", "Atelier Nour"}};
    for (const int width : {1280, 499}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        ASSERT_TRUE(storeFoundIn(openStore("/stores/s1/orders", "s1")));
        std::string from = "s1";
        for (const std::string to : {"s2", "s1", "s6"}) {
            SCOPED_TRACE(from + " -> " + to);
            auto* switcher = visible<StoreSwitcher>("storeSwitcher");
            ASSERT_NE(switcher, nullptr);
            ASSERT_TRUE(waitUntil([&] { return switcher->findChild<QWidget*>("storeSwitcherAnchor") != nullptr; }));
            tap(switcher->findChild<QWidget*>("storeSwitcherAnchor"));
            const QString row = QString::fromStdString("switcherStore-" + to);
            ASSERT_TRUE(waitUntil([&] { return visible<QWidget>(row) != nullptr; }));
            QPointer<StoreSwitcher> old(switcher);
            QPointer<QWidget> panel(visible<QWidget>("storeSwitcherMenu"));
            ASSERT_NE(panel, nullptr);
            tap(visible<QWidget>(row));

            const QString section = QString::fromStdString("/stores/" + to + "/orders");
            ASSERT_TRUE(landsOn(section));
            MerchantStoresDashboardView* frame = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (frame = frameOf(QString::fromStdString(to))) != nullptr; }, 5000));
            bool panelLost = false;
            EXPECT_TRUE(waitUntil([&] {
                if (old && !panel)
                    panelLost = true;
                return old.isNull();
            }, 5000)) << "the frame before did not go";
            EXPECT_FALSE(panelLost) << "the switcher going out lost its menu panel";
            ASSERT_TRUE(storeFoundIn(frame));
            EXPECT_TRUE(waitUntil([] { return visible<QWidget>("dashboardContent") != nullptr; }));
            if (width >= 500) {
                EXPECT_TRUE(waitUntil([&] {
                    auto* anchor = visible<NavigationSidebarItem>("storeSwitcherAnchor");
                    return anchor && anchor->title() == names.at(to);
                })) << "the switcher does not show the chosen store";
            }
            from = to;
        }
    }
    resizeTo(1280);
}

// The current store changing while the switcher's menu shows (open, or closing
// after a choice): the switcher shows the store as it is now, keeps its menu
// panel and opens it again.
TEST_F(AppFixture, DashboardSwitcherFollowsItsStoreWhileItsMenuShows)
{
    signInAs("demo@selvo.dz", "demo1234");
    setS1([](ordered_json& s) { s["metadata"] = {{"onboardingPassed", true}}; s["name"] = "Boutique Nour"; });
    resizeTo(1280);
    ASSERT_TRUE(storeFoundIn(openStore("/stores/s1/orders", "s1")));
    auto* switcher = visible<StoreSwitcher>("storeSwitcher");
    ASSERT_NE(switcher, nullptr);
    MenuController* controller = switcher->menuController();
    const auto anchor = [] { return visible<NavigationSidebarItem>("storeSwitcherAnchor"); };
    enum class Shown { open, closing };
    for (const Shown menu : {Shown::open, Shown::closing}) {
        SCOPED_TRACE(int(menu));
        ASSERT_NE(anchor(), nullptr);
        tap(anchor());
        ASSERT_TRUE(waitUntil([] { return visible<QWidget>("switcherStore-s2") != nullptr; }));
        QPointer<QWidget> panel(visible<QWidget>("storeSwitcherMenu"));
        ASSERT_NE(panel, nullptr);
        if (menu == Shown::closing)
            controller->close();
        Store renamed = *storesBloc().state().store;
        renamed.name = menu == Shown::open ? "Nour Ouverte" : "Nour Fermee";
        selvo::testing::runTask(storesBloc().run(reraviri_stores_event::Set{renamed}));
        const QString name = QString::fromStdString(renamed.name);
        ASSERT_TRUE(waitUntil([&] { return anchor() && anchor()->title() == name; }));
        ASSERT_TRUE(panel) << "the menu panel went with the menu it was shown in";
        if (menu == Shown::closing) {
            EXPECT_FALSE(controller->isOpen());
            ASSERT_TRUE(waitUntil([] { return visible<QWidget>("storeSwitcherMenu") == nullptr; }));
            tap(anchor());
        }
        EXPECT_TRUE(controller->isOpen());
        ASSERT_TRUE(waitUntil([&] { return panel && panel->isVisible(); }));
        EXPECT_NE(visible<QWidget>("switcherCurrentStore"), nullptr);
        EXPECT_NE(visible<QWidget>("switcherStore-s2"), nullptr);
        controller->close();
        ASSERT_TRUE(waitUntil([] { return visible<QWidget>("storeSwitcherMenu") == nullptr; }));
    }
}

// The user's stores changing while the switcher's menu is open (one joined,
// one left elsewhere): the open menu lists them as they are now, not as they
// were when it opened.
TEST_F(AppFixture, DashboardSwitcherMenuFollowsTheStoresWhileOpen)
{
    signInAs("demo@selvo.dz", "demo1234");
    setS1([](ordered_json& s) { s["metadata"] = {{"onboardingPassed", true}}; });
    resizeTo(1280);
    ASSERT_TRUE(storeFoundIn(openStore("/stores/s1/orders", "s1")));
    auto* switcher = visible<StoreSwitcher>("storeSwitcher");
    ASSERT_NE(switcher, nullptr);
    tap(visible<NavigationSidebarItem>("storeSwitcherAnchor"));
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("switcherStore-s2") != nullptr; }));
    putMemberStore("s20", "editor", nullptr);
    ordered_json s2 = storeRecord("s2");
    s2["members"] = ordered_json::object();
    AppFixture::server->put("stores", s2);
    selvo::testing::runTask(storesBloc().run(reraviri_stores_event::Reload{}));
    ASSERT_TRUE(waitUntil([] {
        const auto& state = storesBloc().state();
        return state.status != ReraviriStoresStatus::loading && state.storeById("s20") && !state.storeById("s2");
    }));
    EXPECT_TRUE(switcher->menuController()->isOpen());
    EXPECT_TRUE(waitUntil([] {
        return visible<QWidget>("switcherStore-s20") != nullptr && visible<QWidget>("switcherStore-s2") == nullptr;
    }));
    switcher->menuController()->close();
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>("storeSwitcherMenu") == nullptr; }));
}

// Columns of the name's dark ink and of the badge's blue in the band of the
// badge; the gap is the run of columns between the badge and the nearest ink.
static int badgeGap(const QImage& image)
{
    auto isBlue = [](QColor c) { return c.blue() > 180 && c.red() < 120 && c.green() > 100 && c.green() < 190; };
    auto isInk = [](QColor c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; };
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isBlue(image.pixelColor(x, y))) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    if (bottom < 0)
        return -1;
    int gap = image.width();
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixelColor(x, y)) && (x < left || x > right))
                gap = std::min(gap, x < left ? left - x - 1 : x - right - 1);
    return gap;
}

TEST_F(AppFixture, DashboardSwitcherBadgeKeepsItsGapInBothDirections)
{
    signInAs("demo@selvo.dz", "demo1234");
    setS1([](ordered_json& s) {
        s["metadata"] = {{"onboardingPassed", true}};
        s["name"] = "Boutique Nour";
        s["verifiedAt"] = "2024-01-01T00:00:00.000Z";
    });
    std::map<std::string, std::map<std::string, int>> gaps;
    for (const char* language : {"en", "ar"}) {
        useDashboardLanguage(language);
        resizeTo(1280);
        ASSERT_NE(openStore("/stores/s1/orders", "s1"), nullptr);
        ASSERT_TRUE(waitUntil([] { return visible<QWidget>("storeSwitcherAnchor") != nullptr; }));
        auto* anchor = visible<QWidget>("storeSwitcherAnchor");
        ASSERT_TRUE(waitUntil([&] { return badgeGap(anchor->grab().toImage()) >= 0; }));
        gaps[language]["sidebar"] = badgeGap(anchor->grab().toImage());
        selvo::testing::saveScreenshot(anchor, QStringLiteral("switcher_badge_sidebar_%1").arg(QLatin1String(language)));
        auto* switcher = visible<StoreSwitcher>("storeSwitcher");
        ASSERT_NE(switcher, nullptr);
        switcher->menuController()->open();
        ASSERT_TRUE(waitUntil([] { return visible<QWidget>("switcherCurrentStore") != nullptr; }));
        gaps[language]["menu"] = badgeGap(visible<QWidget>("switcherCurrentStore")->grab().toImage());
        selvo::testing::saveScreenshot(visible<QWidget>("switcherCurrentStore"),
                                       QStringLiteral("switcher_badge_menu_%1").arg(QLatin1String(language)));
        switcher->menuController()->close();
        ASSERT_TRUE(waitUntil([] { return visible<QWidget>("switcherCurrentStore") == nullptr; }));
    }
    for (const char* place : {"sidebar", "menu"})
        for (const char* language : {"en", "ar"}) {
            const int gap = gaps[language][place];
            EXPECT_GE(gap, 3) << place << " in " << language << ": the badge touches the name";
            EXPECT_LE(gap, 7) << place << " in " << language << ": the badge stands apart from the name";
            EXPECT_NEAR(gap, gaps["en"][place], 1) << place << " in " << language << " against en";
        }
    useDashboardLanguage("en");
}

// The error view of a store reads the holder's own failure texts and its own
// fallback in the window's language; a server's message stays as it came.
TEST_F(AppFixture, DashboardStoreErrorSpeaksTheWindowsLanguage)
{
    struct Case {
        const char* code;
        QString findFailed;
        QString bare;
    } cases[] = {
        {"ar", QStringLiteral("فشل تحميل المتجر. يرجى المحاولة مرة أخرى."), QStringLiteral("فشل تحميل المتجر")},
        {"fr", QStringLiteral("Échec du chargement de la boutique. Veuillez réessayer."),
         QStringLiteral("Échec du chargement de la boutique")},
        {"en", QStringLiteral("Failed to load store. Please try again."), QStringLiteral("Failed to load store")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useDashboardLanguage(c.code);
        StoreErrorState found("s404", kStoreFindFailed.toString(), window.get());
        EXPECT_EQ(found.findChild<QLabel*>("storeErrorMessage")->text(), c.findFailed);
        StoreErrorState bare("s404", std::nullopt, window.get());
        EXPECT_EQ(bare.findChild<QLabel*>("storeErrorMessage")->text(), c.bare);
        StoreErrorState server("s404", QStringLiteral("name is required"), window.get());
        EXPECT_EQ(server.findChild<QLabel*>("storeErrorMessage")->text(), QStringLiteral("name is required"));
    }
    useDashboardLanguage("en");
}

TEST_F(AppFixture, DashboardRedirectsAndErrors)
{
    // A confirmer without scopes is held to the orders.
    signInAs("confirmer@selvo.dz", "confirm1234");
    resizeTo(1280);
    application->router()->go("/stores/s5/settings");
    ASSERT_TRUE(landsOn("/stores/s5/orders", 8000));
    ASSERT_TRUE(storeFoundIn(frameOf("s5")));
    EXPECT_EQ(wizard(), nullptr);
    // Someone who is neither owner nor member leaves the store.
    application->router()->go("/stores/s3");
    ASSERT_TRUE(landsOn("/stores", 8000));

    // A failed find: the "Error" snack bar once, the error view, and Retry finds again.
    signInAs("demo@selvo.dz", "demo1234");
    ASSERT_TRUE(landsOn("/stores"));
    pause(500);  // the home's reset and load after the sign-in
    ASSERT_TRUE(waitUntil([] { return storesBloc().state().status == ReraviriStoresStatus::loaded; }));
    QStringList snacks;
    auto* queue = application->scope()->snackBars();
    // A bar an earlier test left (the onboarding's logo removed) would hold the one counted here back.
    ASSERT_TRUE(clearSnackBars());
    // Goes with the test: a failed assertion below leaves before the end.
    auto listening = std::make_unique<QObject>();
    QObject::connect(queue, &SnackBarQueue::currentChanged, listening.get(), [&] {
        if (QWidget* bar = queue->current())
            for (auto* label : bar->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    snacks << label->text();
    });
    server->clearLog();
    application->router()->go("/stores/s404/orders");
    ASSERT_TRUE(waitUntil([] { return visible<StoreErrorState>("storeErrorState") != nullptr; }, 5000));
    EXPECT_EQ(visible<QLabel>("storeErrorMessage")->text(), "Failed to load store. Please try again.");
    pause(400);
    EXPECT_EQ(snacks, QStringList{"Error"});
    EXPECT_EQ(server->requests("GET", "/stores/s404").size(), 1u);
    click(visible<QPushButton>("storeErrorRetry"));
    ASSERT_TRUE(waitUntil([] { return server->requests("GET", "/stores/s404").size() == 2; }));
    listening.reset();

    // Without a message the view says so in its own words.
    StoreErrorState bare("s404", std::nullopt, window.get());
    EXPECT_EQ(bare.findChild<QLabel*>("storeErrorMessage")->text(), "Failed to load store");

    // The switcher's menu shows "Loading..." alone while the list is empty.
    application->router()->go("/stores");
    ASSERT_TRUE(landsOn("/stores"));
    selvo::testing::runTask(storesBloc().run(reraviri_stores_event::Find{"s1"}));
    authBloc().add(AuthSignout{});
    ASSERT_TRUE(waitUntil([] { return !authBloc().state()->signedIn(); }));
    selvo::testing::runTask(storesBloc().run(reraviri_stores_event::Load{}));
    ASSERT_TRUE(storesBloc().state().store.has_value());
    ASSERT_TRUE(storesBloc().state().stores.empty());
    auto* host = new QWidget(window.get());
    host->setGeometry(20, 20, 260, 80);
    auto* lone = new StoreSwitcher(NavigationSidebarItemMode::full, host);
    lone->setGeometry(0, 0, 250, 56);
    host->show();
    host->raise();
    lone->menuController()->open();
    ASSERT_TRUE(waitUntil([] { return visible<QLabel>("switcherLoading") != nullptr; }));
    EXPECT_EQ(visible<QLabel>("switcherLoading")->text(), "Loading...");
    EXPECT_EQ(visible<QWidget>("switcherCurrentStore"), nullptr);
    lone->menuController()->close();
    delete host;
}

}  // namespace selvo::ui::testing
