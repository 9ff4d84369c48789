// The hub opened by link on one store after another: the cards, panels and
// writes are the route's store's; the translated section titles follow the
// language. Screenshots of the hub after a switch with SCREENSHOT_DIR.
#include "selvo_deroruda/src/integrations/tests/integrations_app_fixture.h"

namespace selvo::ui::testing {
namespace {

const QStringList kCarrierCards = {
    QStringLiteral("ecotrack"),  QStringLiteral("ecomanager"),      QStringLiteral("zimou"),
    QStringLiteral("zrexpress"), QStringLiteral("mdmExpress"),      QStringLiteral("maystro"),
    QStringLiteral("yalidine"),  QStringLiteral("procolis"),        QStringLiteral("noest"),
    QStringLiteral("orderdz")};

// The carriers whose shown card offers no connect button.
QStringList connectedCarriers()
{
    QStringList connected;
    for (const QString& name : kCarrierCards) {
        QWidget* card = shown(name + QStringLiteral("Card"));
        if (!card)
            return {QStringLiteral("<no card ") + name + u'>'};
        bool connect = false;
        for (auto* button : card->findChildren<QWidget*>(QStringLiteral("integrationCardAction")))
            connect = connect || button->isVisible();
        if (!connect)
            connected << name;
    }
    return connected;
}

bool goToHubOf(const QString& storeId)
{
    const QString path = QStringLiteral("/stores/") + storeId + QStringLiteral("/integrations");
    AppFixture::application->router()->go(path);
    return AppFixture::landsOn(path, 8000);
}

// The hub shown with `storeId` current and its cards built.
bool hubShowsStore(const std::string& storeId)
{
    return waitUntil([&] {
        const auto& current = stores().state().store;
        return current && current->id == storeId && shown(QStringLiteral("integrationsView")) &&
               shown(QStringLiteral("noestCard"));
    }, 8000);
}

TEST_F(IntegrationsApp, HubLinksToAnotherStoreShowItsCardsAndAWriteGoesToTheShownStore)
{
    openHub();
    ASSERT_TRUE(hubShowsStore("s1"));
    ASSERT_TRUE(waitUntil([] { return connectedCarriers() == kCarrierCards; }))
        << connectedCarriers().join(' ').toStdString();
    EXPECT_TRUE(shown(QStringLiteral("paymentDisconnect")));

    // s11 has no integrations: every card offers to connect.
    ASSERT_TRUE(goToHubOf(QStringLiteral("s11")));
    ASSERT_TRUE(hubShowsStore("s11"));
    EXPECT_TRUE(waitUntil([] { return connectedCarriers().isEmpty(); })) << connectedCarriers().join(' ').toStdString();
    EXPECT_FALSE(shown(QStringLiteral("paymentDisconnect")));
    // A card's panel is the shown store's too.
    tapCard(shown(QStringLiteral("paymentCard")));
    ASSERT_TRUE(waitShown(QStringLiteral("paymentOverview")));
    spinEventLoop(100);
    EXPECT_FALSE(shown(QStringLiteral("paymentOverviewDisconnect")));
    dismissRoutes();

    // Back on s1 by link, then a disconnect from a card: it is s1's, and only s1 is written.
    ASSERT_TRUE(goToHubOf(QStringLiteral("s1")));
    ASSERT_TRUE(hubShowsStore("s1"));
    ASSERT_TRUE(waitUntil([] { return connectedCarriers() == kCarrierCards; }))
        << connectedCarriers().join(' ').toStdString();
    server->clearLog();
    click(waitShown(QStringLiteral("noestCardDisconnect")));
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts("s1").size() == 1; }));
    EXPECT_FALSE(puts("s1").front().json()["integrations"].contains("noest"));
    EXPECT_TRUE(puts("s11").empty());
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("noestCardDisconnect")); }, 8000));
}

// Back leaves the hub however it was opened: a hub pushed over a page pops to
// it, one the sidebar opened in its place goes to the store's overview.
TEST_F(IntegrationsApp, HubBackLeavesTheHubOpenedInPlaceOrPushed)
{
    const struct {
        bool pushed;
        const char* lands;
    } cases[] = {{false, "/stores/s1"}, {true, "/stores/s1/orders"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pushed ? "pushed" : "in place");
        auto* router = AppFixture::application->router();
        router->go(QStringLiteral("/stores/s1/orders"));
        ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/orders"), 8000));
        const QString hub = QStringLiteral("/stores/s1/integrations");
        c.pushed ? router->push(hub) : router->go(hub);
        ASSERT_TRUE(landsOn(hub, 8000));
        ASSERT_TRUE(hubShowsStore("s1"));
        click(waitShown(QStringLiteral("integrationsBack")));
        EXPECT_TRUE(landsOn(QString::fromLatin1(c.lands), 8000)) << router->location().toStdString();
    }
}

// A link handed over by a second start of the program while a card's overview
// is up: the overview goes with the hub it was opened from, wherever the link
// leads (the same store, another store's hub, the stores list).
TEST_F(IntegrationsApp, ALinkFromASecondStartClosesTheOverviewOverTheHubItLeaves)
{
    for (const char* target : {"/stores/s1/orders", "/stores/s11/integrations", "/stores"}) {
        SCOPED_TRACE(target);
        openHub();
        ASSERT_TRUE(hubShowsStore("s1"));
        tapCard(waitShown(QStringLiteral("metaPixelCard")));
        ASSERT_TRUE(waitShown(QStringLiteral("metaPixelTestTile")));
        const QByteArray link = QByteArrayLiteral("https://app.selvo.local") + target;
        AppFixture::host->deliverLink(AppFixture::host->appContext, link.constData());
        ASSERT_TRUE(landsOn(QString::fromLatin1(target), 8000));
        EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("metaPixelOverview")); }, 8000));
        EXPECT_FALSE(shown(QStringLiteral("servicePanelWaiting")));
        if (QByteArray(target).endsWith("s11/integrations")) {
            EXPECT_TRUE(hubShowsStore("s11"));
        }
    }
}

// The disconnect button goes with the connection while it holds the focus:
// the focus moves on, and the hub stays where the merchant had scrolled it.
// The floating bar stays clear of the scrolled content.
TEST_F(IntegrationsApp, ADisconnectKeepsTheHubScrolledWhereItWas)
{
    openHub();
    ASSERT_TRUE(hubShowsStore("s1"));
    auto* scroll = qobject_cast<QScrollArea*>(shown(QStringLiteral("integrationsScroll")));
    ASSERT_NE(scroll, nullptr);
    QWidget* button = waitShown(QStringLiteral("noestCardDisconnect"));
    ASSERT_NE(button, nullptr);
    // The button at the foot of the viewport, so that what follows it is out of view.
    // Read once the cards are laid out and the scroll range follows them: a
    // loaded machine may not have run the layout yet.
    int target = 0;
    ASSERT_TRUE(waitUntil([&] {
        const int bottom = button->mapTo(scroll->widget(), QPoint(0, button->height())).y();
        target = bottom - scroll->viewport()->height() + 4;
        return target > 0 && scroll->verticalScrollBar()->maximum() >= target;
    }));
    scroll->verticalScrollBar()->setValue(target);
    spinEventLoop(50);
    const int position = scroll->verticalScrollBar()->value();
    ASSERT_GT(position, 0);
    click(button);
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("noestCardDisconnect")); }, 8000));
    spinEventLoop(150);  // nothing scrolls it afterwards either
    EXPECT_EQ(scroll->verticalScrollBar()->value(), position);

    // Scrolled, the cards and section titles pass below the floating back
    // button and title, never under them.
    const QRect viewport(scroll->viewport()->mapTo(win(), QPoint(0, 0)), scroll->viewport()->size());
    for (const char* name : {"integrationsBack", "integrationsTitle"}) {
        QWidget* floating = shown(QString::fromLatin1(name));
        ASSERT_NE(floating, nullptr) << name;
        EXPECT_FALSE(QRect(floating->mapTo(win(), QPoint(0, 0)), floating->size()).intersects(viewport)) << name;
    }
}

TEST_F(IntegrationsApp, HubSectionTitlesFollowTheLanguage)
{
    const struct {
        const char* language;
        QStringList titles;
    } cases[] = {
        {"en",
         {"Shipping Services", "Advertising & Marketing Services", "Orders Dispatch", "Artificial intelligence",
          "Order confirmation"}},
        {"fr",
         {"Services de livraison", "Services de publicité et de marketing", "Distribution des commandes",
          "Intelligence artificielle", "Confirmation des commandes"}},
        {"ar", {"خدمات الشحن", "خدمات الإعلانات والتسويق", "توزيع الطلبات", "الذكاء الاصطناعي", "تأكيد الطلبات"}},
    };
    const auto titles = [] {
        QStringList out;
        if (QWidget* view = shown(QStringLiteral("integrationsView")))
            for (auto* section : view->findChildren<IntegrationSection*>())
                out << section->findChild<QLabel*>(QStringLiteral("integrationSectionTitle"))->text();
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A hub made anew in the language, and one that was open when the language changed.
        for (bool fresh : {true, false}) {
            if (fresh) {
                AppFixture::application->router()->go(QStringLiteral("/profile"));
                ASSERT_TRUE(landsOn(QStringLiteral("/profile"), 8000));
                useLanguage(c.language);
            }
            openHub();
            if (!fresh)
                useLanguage(c.language);
            QStringList shownTitles;
            ASSERT_TRUE(waitUntil([&] {
                shownTitles = titles();
                return shownTitles.size() == 10 && shownTitles[1] == c.titles[0];
            })) << shownTitles.join(" | ").toStdString();
            EXPECT_EQ(shownTitles[2], c.titles[1]);
            EXPECT_EQ(shownTitles[8], c.titles[2]);
            EXPECT_EQ(shownTitles[0], c.titles[3]);
            EXPECT_EQ(shownTitles[9], c.titles[4]);
            if (!fresh)
                useLanguage("en");
        }
    }
}

TEST_F(IntegrationsApp, HubScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        openHub(1400);
        ASSERT_TRUE(hubShowsStore("s1"));
        ASSERT_TRUE(goToHubOf(QStringLiteral("s11")));
        ASSERT_TRUE(hubShowsStore("s11"));
        spinEventLoop(600);
        dismissRoutes();  // s11's onboarding panel
        selvo::testing::saveScreenshot(win(), QStringLiteral("hub_after_switch_s11_") + QLatin1String(language));
        ASSERT_TRUE(goToHubOf(QStringLiteral("s1")));
        ASSERT_TRUE(hubShowsStore("s1"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("hub_after_switch_back_s1_") + QLatin1String(language));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
