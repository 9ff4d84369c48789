// The partner portal: the gate, what the configuration and the approval
// show, the columns by width, the contact link and the deposit flow's busy
// state.
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/partner/partner_portal_view.h"
#include "selvo_deroruda/src/counter/partner/portal_parts.h"
#include "selvo_deroruda/src/counter/partner/tests/partner_fixture.h"
#include "selvo_deroruda/src/counter/partner/wallet_card.h"

#include <QScrollArea>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using partner::ActionCard;
using partner::PartnerPortalView;

class PartnerPortalTest : public PartnerFixture {
public:
    PartnerPortalView* openPortal(partner::PartnerPortalOptions options = {})
    {
        if (!options.calls)
            options.calls = countedCalls();
        auto* view = new PartnerPortalView(std::move(options), window.get());
        window->layout()->addWidget(view);
        settle();
        return view;
    }

    // The seed's configuration with another partner programme (none when empty) and `extra`.
    void publish(const std::string& programme, const std::string& extra = "")
    {
        nlohmann::ordered_json config = seedConfig();
        config["features"].erase("partnersProgram");
        if (!programme.empty())
            config["features"]["partnersProgram"] = nlohmann::ordered_json::parse(programme);
        config.erase("extra");
        if (!extra.empty())
            config["extra"] = nlohmann::ordered_json::parse(extra);
        provider->publish(configFrom(config.dump()));
        settle();
    }

    bool shown(const char* name) const
    {
        auto* w = find<QWidget>(QString::fromLatin1(name));
        return w && w->isVisible();
    }
    ActionCard* card(const char* name) const { return find<ActionCard>(QString::fromLatin1(name)); }

    static void approve(bool approved)
    {
        for (auto user : server().items("users"))
            if (user["id"] == "u1") {
                user["partnerApprovedAt"] = approved ? nlohmann::ordered_json("2025-03-01T09:00:00.000Z") : nlohmann::ordered_json();
                server().put("users", user);
            }
        selvo::testing::runTask(sv.users->me());
    }
};

constexpr auto kFull = R"({"active":true,"rules":"","whatsappNumber":"+213 555-12","subfeatures":{}})";

TEST_F(PartnerPortalTest, AnInactiveProgrammeShowsASpinnerThenGoesHome)
{
    for (const std::string programme : {"", R"({"active":false,"rules":""})"}) {
        publish(programme);
        navigation->gone.clear();
        PartnerPortalView* view = openPortal();
        EXPECT_FALSE(view->isGateOpen());
        EXPECT_TRUE(shown("partnerPortalGate"));
        EXPECT_FALSE(shown("legalCard"));
        ASSERT_TRUE(waitFor([&] { return !navigation->gone.empty(); }));
        EXPECT_EQ(navigation->gone, std::vector<QString>{QStringLiteral("/")});
        delete view;
    }
}

TEST_F(PartnerPortalTest, TheConfigurationAndTheApprovalDecideWhatShows)
{
    struct Case {
        const char* programme;
        const char* extra;
        bool approved;
        bool wallet, banner, deposit, send, enabled;
    } cases[] = {
        {kFull, "", true, true, false, true, true, true},
        {kFull, R"({"showWallet":true})", false, true, true, true, true, false},
        {kFull, R"({"showWallet":false})", false, false, false, false, false, false},
        {R"({"active":true,"rules":""})", "", true, true, false, false, false, false},
        {R"({"active":true,"rules":"","subfeatures":{"send":false}})", "", true, true, false, true, false, true},
    };
    PartnerPortalView* view = openPortal();
    for (const Case& c : cases) {
        approve(c.approved);
        publish(c.programme, c.extra);
        const std::string label = std::string(c.programme) + " " + c.extra + (c.approved ? " approved" : "");
        ASSERT_TRUE(view->isGateOpen()) << label;
        EXPECT_EQ(shown("walletCard"), c.wallet) << label;
        EXPECT_EQ(shown("pendingBanner"), c.banner) << label;
        EXPECT_EQ(shown("depositCard"), c.deposit) << label;
        EXPECT_EQ(shown("sendMoneyCard"), c.send) << label;
        EXPECT_TRUE(shown("legalCard")) << label;
        if (c.deposit) {
            EXPECT_EQ(card("depositCard")->button()->isEnabled(), c.enabled) << label;
        }
    }
}

// The waiting banner lies on the theme's secondary container as light as the
// theme made it (its own alpha, dimmed), not on a fixed stronger alpha.
TEST_F(PartnerPortalTest, ThePendingBannerKeepsTheThemesLightTint)
{
    auto* banner = new partner::PendingBanner({}, window.get());
    banner->setGeometry(20, 20, 400, 80);
    banner->show();
    ASSERT_TRUE(waitFor([&] { return banner->isVisible(); }));
    settle();
    expectTintAt(QPoint(20 + 6, 20 + 40), timesOpacity(RootScope::themeOf(banner).colors.secondaryContainer, 0.35));
}

TEST_F(PartnerPortalTest, TheWidthDecidesMarginsColumnsAndCardWidths)
{
    publish(kFull);
    PartnerPortalView* view = openPortal();
    struct Case {
        int width, margin, columns, cardWidth;
    } cases[] = {
        {639, 16, 1, 607}, {640, 24, 1, 592}, {959, 24, 1, 911}, {960, 24, 2, 448},
        {1024, 32, 2, 472}, {1100, 32, 2, 510}, {1200, 32, 2, 542},
    };
    for (const Case& c : cases) {
        auto* viewport = find<QScrollArea>(QStringLiteral("partnerPortalScroll"))->viewport();
        for (int i = 0; i < 3 && viewport->width() != c.width; ++i) {  // the scroll bar may come or go
            window->resize(window->width() + c.width - viewport->width(), 800);
            settle();
        }
        ASSERT_EQ(viewport->width(), c.width);
        EXPECT_EQ(view->currentLayout().margin, c.margin) << c.width;
        EXPECT_EQ(view->currentLayout().columns, c.columns) << c.width;
        EXPECT_EQ(card("depositCard")->width(), c.cardWidth) << c.width;
        const QRect deposit = card("depositCard")->geometry();
        const QRect send = card("sendMoneyCard")->geometry();
        EXPECT_EQ(deposit.top() == send.top(), c.columns == 2) << c.width;
        EXPECT_EQ(find<QWidget>(QStringLiteral("legalCard"))->width(), std::min(c.width - 2 * c.margin, 1100)) << c.width;
    }
}

TEST_F(PartnerPortalTest, ContactLinksKeepTheConfiguredNumberInsideAnHttpsPath)
{
    publish(kFull);
    PartnerPortalView* view = openPortal();
    EXPECT_EQ(view->contactLink().toString(QUrl::FullyEncoded), QStringLiteral("https://wa.me/+213%20555-12"));
    click(find<QToolButton>(QStringLiteral("partnerPortalContact")));
    click(find<QPushButton>(QStringLiteral("legalContact")));
    ASSERT_EQ(launcher->launchedExternally.size(), 2u);
    EXPECT_EQ(launcher->launchedExternally[0], view->contactLink());
    EXPECT_EQ(find<QToolButton>(QStringLiteral("partnerPortalContact"))->toolTip(), QStringLiteral("WhatsApp"));

    // Nothing in the number leaves the path.
    EXPECT_EQ(partner::whatsappUrl(std::string("1?x=1#y/../evil")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/1%3Fx%3D1%23y%2F..%2Fevil"));
    EXPECT_EQ(partner::whatsappUrl(std::nullopt).host(), QStringLiteral("wa.me"));
    EXPECT_FALSE(partner::isOpenableContactLink(QUrl(QStringLiteral("http://wa.me/1"))));
}

TEST_F(PartnerPortalTest, TheDepositFlowDisablesTheCardsUntilTheRefreshEnds)
{
    publish(kFull);
    bool opened = false;
    PartnerPortalView* view = openPortal({.deposit = [&](QWidget* context) -> QCoro::Task<> {
        opened = true;
        co_await ClockDelay{RootScope::clockOf(context), milliseconds(1000), context};
    }});
    ASSERT_TRUE(card("depositCard")->button()->isEnabled());
    click(card("depositCard")->button());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(view->isBusy());
    EXPECT_FALSE(card("depositCard")->button()->isEnabled());
    EXPECT_FALSE(card("sendMoneyCard")->button()->isEnabled());
    advance(1000);
    ASSERT_TRUE(waitFor([&] { return !view->isBusy(); }));
    EXPECT_EQ(*sessionReads, 1);
    EXPECT_TRUE(card("depositCard")->button()->isEnabled());

    // A failed flow says so and frees the cards all the same.
    *refusedReads = 1;
    click(card("depositCard")->button());
    advance(1000);
    ASSERT_TRUE(waitFor([&] { return !view->isBusy(); }));
    EXPECT_TRUE(floatingText().startsWith(QStringLiteral("An error occurred: "))) << floatingText().toStdString();
}

// The bar's back arrow says what it does and points to the reading start,
// also after the language changed under the open portal.
TEST_F(PartnerPortalTest, TheBackArrowFollowsTheLanguageShown)
{
    publish(kFull);
    openPortal();
    auto* back = find<QToolButton>(QStringLiteral("partnerPortalBack"));
    ASSERT_NE(back, nullptr);
    const QColor ink = RootScope::themeOf(back).colors.onSurface;
    const auto arrow = [&](bool mirrored) {
        return glyphIcon(icons::rounded("arrow_back", true), ink, 24, mirrored).pixmap(24, 24).toImage();
    };
    EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));
    EXPECT_EQ(back->icon().pixmap(24, 24).toImage(), arrow(false));
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    settle();
    ASSERT_TRUE(back->isRightToLeft());
    EXPECT_EQ(back->toolTip(), QStringLiteral("رجوع"));
    EXPECT_EQ(back->icon().pixmap(24, 24).toImage(), arrow(true));
    EXPECT_NE(arrow(true), arrow(false));
    click(back);
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/"));
}

TEST_F(PartnerPortalTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const auto& [language, name] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        for (const auto& [width, approved] : {std::pair{1100, true}, {620, false}}) {
            openRoot(width, 900, language);
            addHolders();
            approve(approved);
            publish(kFull);
            openPortal();
            snap(QStringLiteral("partner_portal_%1_%2").arg(width).arg(QLatin1String(name)));
        }
    }
}

}  // namespace
}  // namespace selvo::ui::testing
