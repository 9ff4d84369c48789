#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/stores/background_panel.h"
#include "selvo_deroruda/src/shell/stores/create_store_dialog.h"
#include "selvo_deroruda/src/shell/stores/flappy_bird_game.h"
#include "selvo_deroruda/src/shell/stores/stores_home.h"
#include "selvo_deroruda/src/shell/stores/stores_home_parts.h"
#include "selvo_deroruda/src/shell/stores/store_list_view.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/shell/stores/utility_bar.h"
#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "selvo/selvo.h"
#include "selvo_deroruda/src/shell/profile/email_verification_banner.h"
#include "selvo/users/user_repository.h"

#include "testing/qr_decode.h"
#include "testing/direction_marks.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::decodeQr;
using selvo::testing::runTask;
namespace ev = reraviri_stores_event;

ordered_json homeInviteJson(const std::string& id, const std::optional<std::string>& token)
{
    return {{"id", id},
            {"storeId", "s3"},
            {"email", "demo@selvo.dz"},
            {"role", "editor"},
            {"invitedBy", "u2"},
            {"status", "pending"},
            {"expiresAt", "2030-01-01T00:00:00.000Z"},
            {"createdAt", "2024-06-01T09:00:00.000Z"},
            {"updatedAt", "2024-06-01T09:00:00.000Z"},
            {"store", {{"id", "s3"}, {"name", "Sahara Crafts"}}},
            {"token", token ? ordered_json(*token) : ordered_json()}};
}

class StoresHomeTest : public StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        StoresTestEnv::installSeedPictures();
        FlappyBirdGame::speedNotifier().setValue(0);
    }
    ReraviriStores* openHome(bool showCreateStore = false)
    {
        auto* home = show(new ReraviriStores(showCreateStore));
        settle();
        return home;
    }
    // Waits until the stores have loaded (or failed) and the screen has followed.
    void waitLoaded()
    {
        ASSERT_TRUE(waitFor([&] {
            const auto status = stores->state().status;
            return status == ReraviriStoresStatus::loaded || status == ReraviriStoresStatus::loadError;
        }));
        settle();
    }
    [[nodiscard]] int dialogs() const
    {
        return int(window->findChildren<ReraviriCreateStore*>().size());
    }
    [[nodiscard]] QString snackText() const
    {
        QString all;
        for (auto* label : window->findChildren<QLabel*>())
            if (label->isVisible())
                all += label->text() + QLatin1Char('\n');
        return all;
    }
    // The home showing the pending invitation inv3 to s3; `fresh`: on a new
    // session and root view first (a case after the first of a table).
    ReraviriStores* openHomeInvitedToS3(bool fresh)
    {
        if (fresh) {
            StoresTestEnv::reset();
            StoresTestEnv::signInDemo();
            openScreen(1280, 800);
        }
        StoresTestEnv::server().put("__store_invites", homeInviteJson("inv3", std::string("t")));
        auto* home = openHome();
        waitLoaded();
        return home;
    }
    // The row of the store in the painted list, -1 when it is not there.
    static int rowOf(const StoreListView* list, const std::string& id)
    {
        for (std::size_t i = 0; i < list->rows().size(); ++i)
            if (list->rows()[i].store.id == id)
                return int(i);
        return -1;
    }
    // Chooses "Leave store" in the menu of the store's card.
    void chooseLeave(ReraviriStores* home, const std::string& id)
    {
        StoreListView* list = home->storeList();
        ASSERT_GE(rowOf(list, id), 0);
        QTest::mouseClick(list, Qt::LeftButton, {}, list->partRect(rowOf(list, id), StoreListView::Part::menu).center());
        settle();
        auto* menu = home->findChild<QMenu*>(QStringLiteral("storeCardMenu"));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Leave store"));
        menu->actions()[0]->trigger();
        settle();
        ASSERT_NE(find<QWidget>(QStringLiteral("leaveStoreDialog")), nullptr);
    }
    void emptyAccount()
    {
        StoresTestEnv::server().script("GET", "/stores", Answer::json(200, {{"data", ordered_json::array()}, {"meta", {{"total", 0}, {"perPage", 20}, {"currentPage", 1}, {"lastPage", 1}}}}));
        StoresTestEnv::server().script("GET", "/me/store-invites", Answer::json(200, ordered_json::array()));
    }
};

TEST_F(StoresHomeTest, LoadsOnceShownAndListsTheStores)
{
    auto* home = openHome();
    waitLoaded();
    EXPECT_EQ(StoresTestEnv::server().requests("GET", "/stores").size(), 1u);
    ASSERT_EQ(home->storeList()->rowCount(), 4);
    const auto& rows = home->storeList()->rows();
    EXPECT_FALSE(rows[0].memberNotOwner);  // s1 is the user's own
    EXPECT_TRUE(rows[1].memberNotOwner);   // s2 has the user as a member
    EXPECT_FALSE(rows[2].memberNotOwner);  // s6 is the user's second own store
    EXPECT_FALSE(home->storeList()->partRect(0, StoreListView::Part::menu).isValid());
    EXPECT_TRUE(home->storeList()->partRect(1, StoreListView::Part::menu).isValid());
    ASSERT_NE(find<QWidget>(QStringLiteral("pendingInvite_inv1")), nullptr);

    // A tap on the card opens the store after the frame.
    QTest::mouseClick(home->storeList(), Qt::LeftButton, {}, QPoint(40, 36));
    settle();
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/stores/s1"));
}

// A pull down from the top of the list reloads the stores and lists them again.
TEST_F(StoresHomeTest, APullFromTheTopReloadsTheStores)
{
    auto* home = openHome();
    waitLoaded();
    auto* scroll = find<QScrollArea>(QStringLiteral("storesScroll"));
    ASSERT_NE(scroll, nullptr);
    QWidget* viewport = scroll->viewport();
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, {100, 40}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {100, 140}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {100, 140}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(waitFor([] { return StoresTestEnv::server().requests("GET", "/stores").size() == 2u; }));
    waitLoaded();
    EXPECT_EQ(home->storeList()->rowCount(), 4);
}

TEST_F(StoresHomeTest, WideFrom500AndNarrowBelow)
{
    openScreen(500, 700);
    auto* home = openHome();
    EXPECT_TRUE(home->isWide());
    EXPECT_EQ(find<QWidget>(QStringLiteral("storesColumn"))->width(), 420);
    EXPECT_TRUE(find<RightUtilityBar>(QStringLiteral("rightUtilityBar"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("storesAppBar"))->isVisible());
    resizeWindow(499, 700);
    EXPECT_FALSE(home->isWide());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("storesAppBar"))->isVisible());
    // Made the first time the window is narrow.
    EXPECT_TRUE(find<QWidget>(QStringLiteral("mobileLanguageToggle"))->isVisible());
    EXPECT_FALSE(find<RightUtilityBar>(QStringLiteral("rightUtilityBar"))->isVisible());
    EXPECT_FALSE(home->backgroundPanel()->isVisible());
}

// The narrow app bar keeps its margins on the reading sides: the wordmark
// starts 16 pixels in from the start edge, the last button 4 from the end.
TEST_F(StoresHomeTest, TheNarrowAppBarKeepsItsMarginsInBothDirections)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openScreen(460, 800, language);
        openHome();
        auto* bar = find<QWidget>(QStringLiteral("storesAppBar"));
        auto* mark = find<QWidget>(QStringLiteral("wordmark"));
        ASSERT_TRUE(bar && mark && bar->isVisible());
        const QRect place(mark->mapTo(bar->window(), QPoint(0, 0)), mark->size());
        const QRect room(QPoint(0, 0), bar->window()->size());
        if (language == Language::ar)
            EXPECT_EQ(room.right() - place.right(), 16);
        else
            EXPECT_EQ(place.left(), 16);
    }
}

// The narrow app bar holds the app's name whole at 460 px in every language,
// also after a switch to a language whose name is longer than the one it
// opened in.
TEST_F(StoresHomeTest, TheNarrowAppBarHoldsTheNameWholeAcrossLanguageSwitches)
{
    openScreen(460, 800, Language::ar);
    openHome();
    auto* mark = find<QWidget>(QStringLiteral("wordmark"));
    ASSERT_TRUE(mark && mark->isVisible());
    for (const Language language : {Language::ar, Language::fr, Language::en, Language::ar}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        runTask(scope->setLanguage(language));
        settle();
        const QString name = RootScope::translationsOf(mark).app().title();
        const QFont font = RootScope::themeOf(mark).text.titleMedium.withWeight(800).font();
        const int needed = 20 + QFontMetrics(font).horizontalAdvance(name);
        ASSERT_TRUE(waitFor([&] { return mark->width() >= needed; }))
            << name.toStdString() << ": " << mark->width() << " px of " << needed;
    }
}

TEST_F(StoresHomeTest, WithoutStoresAndInvitationsTheCreateDialogOpensOnce)
{
    emptyAccount();
    openHome();
    waitLoaded();
    settle();
    EXPECT_EQ(dialogs(), 1);
    topRoute()->dismiss();
    advance(300);
    EXPECT_EQ(dialogs(), 0);
    stores->add(ev::Reload{});
    waitLoaded();
    ASSERT_TRUE(waitFor([&] { return stores->state().status == ReraviriStoresStatus::loaded; }));
    settle();
    EXPECT_EQ(dialogs(), 0);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("storesEmptyState"))->isVisible());
}

TEST_F(StoresHomeTest, ShowCreateStoreOpensItAfterTheFirstFrameWithoutTheAutomaticOne)
{
    emptyAccount();
    openHome(true);
    EXPECT_EQ(dialogs(), 1);
    waitLoaded();
    settle();
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(StoresHomeTest, LoadingShowsSixPlaceholdersAndAnEmptyInitialListTheEmptyState)
{
    StoresTestEnv::signOut();
    settle();
    auto* home = openHome();
    stores->add(ev::Reset{});
    settle();
    // Signed in again: the screen resets and loads; the list answers late.
    Answer slow = Answer::json(200, {{"data", ordered_json::array()}, {"meta", {{"total", 0}, {"perPage", 20}, {"currentPage", 1}, {"lastPage", 1}}}});
    slow.delay = std::chrono::milliseconds(400);
    StoresTestEnv::server().script("GET", "/stores", slow, 1);
    StoresTestEnv::signInDemo();
    ASSERT_TRUE(waitFor([&] { return stores->state().status == ReraviriStoresStatus::loading; }));
    settle();
    EXPECT_TRUE(home->storeList()->isPlaceholder());
    EXPECT_EQ(home->storeList()->rowCount(), 6);
    shot(QStringLiteral("stores_home_loading_en"));
}

TEST_F(StoresHomeTest, TheQrCodeOfAStoreEncodesItsSubdomain)
{
    auto* home = openHome();
    waitLoaded();
    const QRect qr = home->storeList()->partRect(0, StoreListView::Part::qr);
    QTest::mouseClick(home->storeList(), Qt::LeftButton, {}, qr.center());
    advance(300);
    auto* code = find<QrCodeView>(QStringLiteral("qrCode"));
    ASSERT_NE(code, nullptr);
    QImage image(code->size(), QImage::Format_ARGB32);
    image.fill(scope->theme().colors.surfaceContainerHigh);
    code->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(decodeQr(image), "https://nour.selvo.shop");
}

// The home's own texts in each language: the QR code's tip and dialog, and a failed load.
TEST_F(StoresHomeTest, ItsOwnTextsSpeakTheWindowsLanguage)
{
    struct Case {
        Language language;
        QString tip;
        QString qrSubtitle;
        QString loadFailed;
    } cases[] = {
        {Language::ar, QStringLiteral("عرض رمز QR للمتجر"), QStringLiteral("رمز QR لرابط المتجر"),
         QStringLiteral("فشل تحميل المتاجر. يرجى المحاولة مرة أخرى.")},
        {Language::fr, QStringLiteral("Afficher le code QR de la boutique"), QStringLiteral("Code QR du lien de la boutique"),
         QStringLiteral("Échec du chargement des boutiques. Veuillez réessayer.")},
        {Language::en, QStringLiteral("Show Store QR Code"), QStringLiteral("Store Link QR Code"),
         QStringLiteral("Failed to load stores. Please try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StoresFixture::codeOf(c.language).toStdString());
        openScreen(1280, 800, c.language);
        auto* home = openHome();
        waitLoaded();
        StoreListView* list = home->storeList();
        const QPoint qr = list->partRect(0, StoreListView::Part::qr).center();
        QHelpEvent help(QEvent::ToolTip, qr, list->mapToGlobal(qr));
        QApplication::sendEvent(list, &help);
        EXPECT_EQ(QToolTip::text(), c.tip);
        QToolTip::hideText();
        QTest::mouseClick(list, Qt::LeftButton, {}, qr);
        advance(300);
        auto* subtitle = find<QLabel>(QStringLiteral("qrSubtitle"));
        ASSERT_NE(subtitle, nullptr);
        EXPECT_EQ(subtitle->text(), c.qrSubtitle);

        StoresTestEnv::server().script("GET", "/stores", {500, R"({"message":"down"})"}, 1);
        openScreen(1280, 800, c.language);
        openHome();
        waitLoaded();
        auto* error = find<StoresErrorState>(QStringLiteral("storesErrorState"));
        ASSERT_TRUE(error->isVisible());
        EXPECT_EQ(error->message(), c.loadFailed);
    }
}

TEST(BackgroundCreditTest, ThePublicationDateIsWrittenInTheWindowsLanguage)
{
    const struct {
        const char* given;
        Language language;
        QString shown;
    } cases[] = {
        {"August 27, 2019", Language::fr, QStringLiteral("27 août 2019")},
        {"August 27, 2019", Language::ar, QStringLiteral("27 أوت 2019")},
        {"August 27, 2019", Language::en, QStringLiteral("August 27, 2019")},
        {"June 8, 2020", Language::fr, QStringLiteral("8 juin 2020")},
        {"some day", Language::fr, QStringLiteral("some day")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(publicationDateText(QString::fromUtf8(c.given), c.language), c.shown) << c.given;
}

TEST_F(StoresHomeTest, InvitationsAreAcceptedOneByOneWithTheirOwnToken)
{
    auto& server = StoresTestEnv::server();
    server.put("__store_invites", homeInviteJson("inv2", std::string("  ")));
    server.put("__store_invites", homeInviteJson("inv3", std::string("t")));
    auto* home = openHome();
    waitLoaded();

    // A token of spaces is refused here and sends nothing.
    server.clearLog();
    click(find<QPushButton>(QStringLiteral("acceptInvite_inv2")));
    settle();
    EXPECT_TRUE(server.requests("POST", "/stores/s3/invites/inv2/accept").empty());
    EXPECT_TRUE(snackText().contains(
        QStringLiteral("This invite cannot be accepted here. Open the link from your invitation email.")));
    advance(11000);  // the error bar's time

    // inv3 accepts slowly; meanwhile inv1 stays enabled, and a second press on
    // inv3 sends nothing more.
    Answer slow = Answer::json(200, {{"userId", "u1"}, {"name", "Amina"}, {"role", "editor"},
                                     {"createdAt", "2024-06-01T09:00:00.000Z"}});
    slow.delay = std::chrono::milliseconds(400);
    server.script("POST", "/stores/s3/invites/inv3/accept", slow, 1);
    auto* accept3 = find<QPushButton>(QStringLiteral("acceptInvite_inv3"));
    click(accept3);
    EXPECT_TRUE(home->processingInvites().contains(QStringLiteral("inv3")));
    EXPECT_FALSE(accept3->isEnabled());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("acceptInvite_inv1"))->isEnabled());
    const StoreInvite third = stores->state().pendingInvites[2];
    ASSERT_EQ(third.id, "inv3");
    home->acceptPendingInvite(third);
    ASSERT_TRUE(waitFor([&] { return !home->processingInvites().contains(QStringLiteral("inv3")); }));
    const auto sent = server.requests("POST", "/stores/s3/invites/inv3/accept");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"token":"t"})");
    EXPECT_TRUE(snackText().contains(QStringLiteral("You joined the store")));
    EXPECT_TRUE(waitFor([&] { return !server.requests("GET", "/stores").empty(); }));  // reloaded
}

TEST_F(StoresHomeTest, OnlyARealChangeOfUserResetsAndReloads)
{
    openHome();
    waitLoaded();
    runTask(stores->run(ev::Find{QStringLiteral("s1")}));
    settle();
    ASSERT_TRUE(stores->state().store);
    StoresTestEnv::server().clearLog();

    // A session check of the same user passes through a busy state.
    auth->add(AuthCheck{});
    ASSERT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("GET", "/users/auth").empty(); }));
    settle();
    ASSERT_TRUE(waitFor([&] { return !auth->state()->isLoading(); }));
    settle();
    EXPECT_TRUE(StoresTestEnv::server().requests("GET", "/stores").empty());
    EXPECT_TRUE(stores->state().store);

    // Signing out resets the state and empties the column.
    StoresTestEnv::signOut();
    ASSERT_TRUE(waitFor([&] { return stores->state() == ReraviriStoresState{}; }));
    settle();
    EXPECT_FALSE(find<QWidget>(QStringLiteral("storesColumnContent"))->isVisible());
}

TEST_F(StoresHomeTest, TheGameSpeedBlursThePhotograph)
{
    auto* home = openHome();
    waitLoaded();
    const int runs = home->backgroundPanel()->blurRuns();
    FlappyBirdGame::speedNotifier().setValue(45);
    EXPECT_DOUBLE_EQ(home->backgroundBlur(), 1.5);
    EXPECT_DOUBLE_EQ(home->backgroundPanel()->blur(), 1.5);
    FlappyBirdGame::speedNotifier().setValue(45.05);  // a target change of 0.005: kept
    EXPECT_DOUBLE_EQ(home->backgroundBlur(), 1.5);
    home->backgroundPanel()->repaint();
    home->backgroundPanel()->repaint();
    EXPECT_EQ(home->backgroundPanel()->blurRuns(), runs + 1);
    FlappyBirdGame::speedNotifier().setValue(10);
    EXPECT_DOUBLE_EQ(home->backgroundBlur(), 0);
}

TEST_F(StoresHomeTest, AFailedLoadShowsTheErrorAndTheNextSuccessTheCount)
{
    StoresTestEnv::server().script("GET", "/stores", {500, R"({"message":"down"})"}, 1);
    openHome();
    waitLoaded();
    auto* error = find<StoresErrorState>(QStringLiteral("storesErrorState"));
    ASSERT_TRUE(error->isVisible());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("errorIcon"))->pixmap().isNull());  // drawn once it shows
    EXPECT_EQ(error->message(), QStringLiteral("Failed to load stores. Please try again."));
    EXPECT_TRUE(snackText().contains(QStringLiteral("Error loading stores")));
    click(find<QPushButton>(QStringLiteral("supportButton")));
    ASSERT_FALSE(launcher->launched.empty());
    advance(11000);

    click(find<QPushButton>(QStringLiteral("retryButton")));
    ASSERT_TRUE(waitFor([&] { return stores->state().status == ReraviriStoresStatus::loaded; }));
    settle();
    EXPECT_TRUE(snackText().contains(QStringLiteral("Successfully loaded 4 stores")));
}

TEST_F(StoresHomeTest, GalleryHomePictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        const char* code = language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en";
        const QString suffix = QString::fromLatin1(code);
        openScreen(1280, 800, language);
        StoresTestEnv::installSeedPictures();
        openHome();
        waitLoaded();
        advance(400);
        shot(QStringLiteral("stores_home_wide_") + suffix);

        openScreen(420, 800, language);
        openHome();
        waitLoaded();
        advance(400);
        shot(QStringLiteral("stores_home_narrow_") + suffix);

        emptyAccount();
        openScreen(1280, 800, language);
        openHome();
        waitLoaded();
        advance(400);
        if (topRoute())
            topRoute()->dismiss();
        advance(400);
        shot(QStringLiteral("stores_home_empty_") + suffix);
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();

        StoresTestEnv::server().script("GET", "/stores", {500, R"({"message":"down"})"}, 1);
        openScreen(1280, 800, language);
        openHome();
        waitLoaded();
        advance(400);
        shot(QStringLiteral("stores_home_error_") + suffix);
    }
}

TEST_F(StoresHomeTest, TheColumnAsksAnUnverifiedUserToVerifyTheEmail)
{
    auto* home = openHome();
    waitLoaded();
    auto* verified = home->findChild<EmailVerificationGlobalBanner*>(QStringLiteral("emailVerificationBanner"));
    ASSERT_NE(verified, nullptr);
    EXPECT_FALSE(verified->isCardShown());  // u1 is verified
    EXPECT_EQ(verified->height(), 0);

    for (Language language : {Language::ar, Language::fr, Language::en}) {
        StoresTestEnv::signOut();
        runTask(sv.users->signin(QStringLiteral("new@selvo.dz"), QStringLiteral("demo1234")));  // u20: not verified
        openScreen(1280, 800, language);
        StoresTestEnv::installSeedPictures();
        auto* unverified = openHome();
        waitLoaded();
        advance(400);
        if (topRoute())
            topRoute()->dismiss();  // no stores yet: the create dialog opened by itself
        advance(400);
        auto* banner = unverified->findChild<EmailVerificationGlobalBanner*>(QStringLiteral("emailVerificationBanner"));
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->isCardShown());
        shot(QStringLiteral("stores_home_email_banner_") + StoresFixture::codeOf(language));
    }
}

// The AI tools follow the remote switch as the scope's configuration comes:
// a home made before it came shows them once it says so.
TEST_F(StoresHomeTest, TheAiToolsFollowTheConfigurationAsItComes)
{
    auto* provider = scope->addHolder(new ConfigProvider);
    provider->publish(configWithFeatures("{}"));
    openHome();
    waitLoaded();
    EXPECT_FALSE(find<QWidget>(QStringLiteral("aiToolsGrid"))->isVisible());
    provider->publish(configWithFeatures(R"({"aitools": {"active": true, "rules": ""}})"));
    EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("aiToolsGrid"))->isVisible(); }));
}

// A new user (no store, e-mail not verified) gets the home in every language
// and at the usual window sizes: the column settles at the viewport's width
// with the banner, the AI tools and the empty state (in Arabic at 1280 x 720
// the column once resized itself for ever, each resize inside the last).
TEST_F(StoresHomeTest, ANewUserGetsTheHomeInEveryLanguageAndWindowSize)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        for (const QSize size : {QSize(1280, 720), QSize(1400, 900)}) {
            SCOPED_TRACE((codeOf(language) + QStringLiteral(" %1x%2").arg(size.width()).arg(size.height())).toStdString());
            StoresTestEnv::signOut();
            runTask(sv.users->signin(QStringLiteral("new@selvo.dz"), QStringLiteral("demo1234")));  // u20: not verified
            emptyAccount();
            openScreen(size.width(), size.height(), language);
            auto* home = openHome();
            waitLoaded();
            advance(400);
            ASSERT_NE(topRoute(), nullptr) << "no stores: the create dialog opens by itself";
            topRoute()->dismiss();
            advance(400);
            auto* banner = home->findChild<EmailVerificationGlobalBanner*>(QStringLiteral("emailVerificationBanner"));
            ASSERT_NE(banner, nullptr);
            EXPECT_TRUE(banner->isCardShown());
            EXPECT_TRUE(find<QWidget>(QStringLiteral("storesEmptyState"))->isVisible());
            EXPECT_TRUE(find<QWidget>(QStringLiteral("aiToolsGrid"))->isVisible());
            auto* scroll = home->findChild<QScrollArea*>(QStringLiteral("storesScroll"));
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(scroll->widget()->width(), scroll->viewport()->width());
            EXPECT_EQ(scroll->viewport()->width(), scroll->width());
            // Square tools, from the column's width.
            auto* tile = find<QWidget>(QStringLiteral("aiToolGenerateImages"));
            EXPECT_EQ(tile->height(), tile->width());
        }
    }
}

// The create-store and partner cards share a 420 column: a title too long for
// half of it ("Create Store", "Partner Program", "Créer un magasin") takes a
// second line and the card grows to hold it, in every language, instead of
// reading "Create Sto…".
TEST_F(StoresHomeTest, TheHomeCardsHoldTheirTitlesInEveryLanguage)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openScreen(1280, 720, language);
        openHome();
        waitLoaded();
        advance(400);
        for (const QString& name : {QStringLiteral("createStoreCard"), QStringLiteral("partnerProgramCard")}) {
            SCOPED_TRACE(name.toStdString());
            auto* card = find<HomeActionCard>(name);
            ASSERT_NE(card, nullptr);
            const QStringList lines = card->titleLinesAt(card->width());
            ASSERT_FALSE(lines.isEmpty());
            QString shown;
            for (const QString& line : lines)
                shown += (shown.isEmpty() ? QString() : QStringLiteral(" ")) + line;
            shown = selvo::testing::withoutDirectionMarks(shown);
            EXPECT_FALSE(shown.contains(QChar(0x2026))) << shown.toStdString();
            EXPECT_GE(card->height(), card->heightForWidth(card->width()));
        }
    }
}

// The home's cards answer a click; the keyboard reaches each by Tab, and Space
// and Enter run what the click runs.
TEST_F(StoresHomeTest, TheHomeCardsAreTabStopsThatTheKeysRun)
{
    openHome();
    waitLoaded();
    struct Case {
        const char* name;
        const char* location;  // where the card goes; none: the create dialog opens
    };
    const Case cases[] = {
        {"createStoreCard", nullptr},
        {"partnerProgramCard", "/partner"},
        {"aiToolGenerateImages", "/tools/imageGen"},
        {"aiToolVoiceOver", "/tools/voiceGen"},
        {"aiToolLandingPage", "/tools/imageLandingPageGen"},
    };
    for (const Case& c : cases) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Space ? " Space" : " Enter"));
            auto* card = find<QWidget>(QLatin1String(c.name));
            ASSERT_NE(card, nullptr);
            EXPECT_TRUE(isTabStop(card));
            card->setFocus(Qt::TabFocusReason);
            const auto visited = [this] {
                std::vector<QString> all = navigation->gone;
                all.insert(all.end(), navigation->pushed.begin(), navigation->pushed.end());
                return all;
            };
            const std::size_t visits = visited().size();
            const int opened = dialogs();
            QTest::keyClick(card, key);
            settle();
            if (c.location) {
                ASSERT_EQ(visited().size(), visits + 1);
                EXPECT_EQ(visited().back(), QLatin1String(c.location));
            } else {
                EXPECT_EQ(dialogs(), opened + 1);
                for (auto* dialog : window->findChildren<ReraviriCreateStore*>())
                    if (Route* route = Route::of(dialog))
                        route->dismiss();
                waitFor([this, opened] { return dialogs() == opened; });
            }
        }
    }
}

// Tab reads the home in reading order, also what arrives after the rest (the
// invites): the column from its top, then the bar beside it, right
// to left the same way. The photo's game is no stop and takes no focus
// itself, so the first Tab from nothing lands in the column, not on the photo.
TEST_F(StoresHomeTest, TabReadsTheHomeInReadingOrderAndPassesThePhoto)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        openScreen(1280, 720, language);
        auto* home = openHome();
        waitLoaded();
        ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("acceptInvite_inv1")) != nullptr; }));  // the seed's
        settle();
        auto* game = find<FlappyBirdGame>(QStringLiteral("flappyBirdGame"));
        ASSERT_TRUE(game && game->isVisible());
        EXPECT_FALSE(game->hasFocus());
        EXPECT_FALSE(isTabStop(game));

        const QStringList anchors{QStringLiteral("declineInvite_inv1"),   QStringLiteral("acceptInvite_inv1"),
                                  QStringLiteral("aiToolGenerateImages"), QStringLiteral("createStoreCard"),
                                  QStringLiteral("partnerProgramCard"),   QStringLiteral("rightUtilityBar")};
        const auto anchorOf = [&](QWidget* w) {
            for (; w && w != home; w = w->parentWidget())
                if (anchors.contains(w->objectName()))
                    return w->objectName();
            return QString();
        };
        if (QWidget* focus = window->focusWidget())
            focus->clearFocus();
        QTest::keyClick(window.get(), Qt::Key_Tab);  // from nothing
        ASSERT_NE(window->focusWidget(), nullptr);
        EXPECT_EQ(anchorOf(window->focusWidget()).toStdString(), anchors.front().toStdString());
        QStringList walked{anchorOf(window->focusWidget())};
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            ASSERT_NE(window->focusWidget(), game);
            if (const QString at = anchorOf(window->focusWidget()); !at.isEmpty() && !walked.contains(at))
                walked << at;
        }
        EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(), anchors.join(QLatin1Char(' ')).toStdString());
        delete home;
    }
}

// The store cards, painted in one list, are walked by the keyboard one by one:
// Tab and Backtab move from card to card and then leave the list, the arrows
// move too, and Enter or Space opens the card stood on, as a tap does.
TEST_F(StoresHomeTest, TabWalksTheStoreCardsAndEnterOpensOne)
{
    auto* home = openHome();
    waitLoaded();
    StoreListView* list = home->storeList();
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_TRUE(isTabStop(list));
    const auto walk = [&](QWidget* from, Qt::Key key) {
        from->setFocus(key == Qt::Key_Backtab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        std::vector<int> rows{list->keyRow()};
        for (int i = 0; i < 4 && list->hasFocus(); ++i) {
            QTest::keyClick(list, key);
            rows.push_back(list->keyRow());
        }
        return rows;
    };
    EXPECT_EQ(walk(list, Qt::Key_Tab), (std::vector<int>{0, 1, 2, 3, -1}));
    EXPECT_EQ(walk(list, Qt::Key_Backtab), (std::vector<int>{3, 2, 1, 0, -1}));

    struct Case {
        std::vector<Qt::Key> moves;
        Qt::Key open;
        const char* location;
    };
    const Case cases[] = {
        {{}, Qt::Key_Return, "/stores/s1"},
        {{Qt::Key_Down, Qt::Key_Down}, Qt::Key_Space, "/stores/s6"},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, Qt::Key_Enter, "/stores/s2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        list->clearFocus();
        list->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : c.moves)
            QTest::keyClick(list, key);
        QTest::keyClick(list, c.open);
        settle();
        ASSERT_FALSE(navigation->gone.empty());
        EXPECT_EQ(navigation->gone.back(), QLatin1String(c.location));
    }
}


// The home left while an invitation's acceptance is on its way (a store opened
// meanwhile): the window tells how it ended, and a store joined reaches the
// stores list.
TEST_F(StoresHomeTest, AnInvitationAnsweredAfterTheHomeWentIsTold)
{
    struct Case {
        const char* what;
        std::optional<Answer> answer;  // none: the stand-in's own
        QString told;
        bool joined;
    } cases[] = {
        {"refused", Answer::json(422, {{"errors", ordered_json::array({{{"message", "Token mismatch"}}})}}),
         QStringLiteral("Token mismatch"), false},
        {"accepted", std::nullopt, QStringLiteral("You joined the store"), true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<ReraviriStores> home = openHomeInvitedToS3(!std::exchange(first, false));
        auto& server = StoresTestEnv::server();
        ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("acceptInvite_inv3")) != nullptr; }));
        selvo::testing::AnswerGate gate;
        if (c.answer) {
            Answer held = *c.answer;
            held.held = gate.held();
            server.script("POST", "/stores/s3/invites/inv3/accept", held, 1);
        } else {
            server.route("POST", "/stores/s3/invites/inv3/accept", gate.holdThenPass());
        }
        click(find<QPushButton>(QStringLiteral("acceptInvite_inv3")));
        ASSERT_TRUE(waitFor([&] { return !server.requests("POST", "/stores/s3/invites/inv3/accept").empty(); }));
        screen = nullptr;
        delete home.data();  // a store opened meanwhile
        gate.open();
        EXPECT_TRUE(waitFor([&] { return snackText().contains(c.told); })) << snackText().toStdString();
        if (c.joined) {
            EXPECT_TRUE(waitFor([&] { return stores->state().storeById("s3") != nullptr; }));
        }
    }
}

// An accepted or declined invitation is still pending in the list until the
// reload after the answer: its card takes no second answer meanwhile.
TEST_F(StoresHomeTest, AnAnsweredInvitationTakesNoSecondAnswerBeforeTheReloadDropsIt)
{
    struct Case {
        const char* button;
        const char* path;
    };
    const Case cases[] = {{"acceptInvite_inv3", "/stores/s3/invites/inv3/accept"},
                          {"declineInvite_inv3", "/stores/s3/invites/inv3/decline"}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* home = openHomeInvitedToS3(!std::exchange(first, false));
        auto& server = StoresTestEnv::server();
        // The reload's invitations are held on their way.
        selvo::testing::AnswerGate gate;
        server.route("GET", "/me/store-invites", [held = gate.held()](const selvo::testing::LoggedRequest&) {
            held.wait_for(std::chrono::seconds(60));
            return std::optional<Answer>();
        });
        server.clearLog();
        click(find<QPushButton>(QString::fromLatin1(c.button)));
        ASSERT_TRUE(waitFor([&] { return !server.requests("GET", "/me/store-invites").empty(); }));
        settle();
        EXPECT_TRUE(home->processingInvites().isEmpty());
        auto* accept = find<QPushButton>(QStringLiteral("acceptInvite_inv3"));
        auto* decline = find<QPushButton>(QStringLiteral("declineInvite_inv3"));
        ASSERT_TRUE(accept && decline);
        EXPECT_FALSE(accept->isEnabled());
        EXPECT_FALSE(decline->isEnabled());
        runTask(home->acceptPendingInvite(stores->state().pendingInvites.back()));
        runTask(home->declinePendingInvite(stores->state().pendingInvites.back()));
        gate.open();
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("pendingInvite_inv3")) == nullptr; }));
        EXPECT_EQ(server.requests("POST", c.path).size(), 1u);
        EXPECT_TRUE(server.requests("POST", "/stores/s3/invites/inv3/accept").size()
                        + server.requests("POST", "/stores/s3/invites/inv3/decline").size()
                    == 1u);
        // Another invitation is answered as before.
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("acceptInvite_inv1"))->isEnabled());
    }
}

// A member leaves a store from its card's menu: the store goes from the list.
TEST_F(StoresHomeTest, LeavingAStoreFromItsCardTakesItOffTheList)
{
    auto* home = openHome();
    waitLoaded();
    StoreListView* list = home->storeList();
    chooseLeave(home, "s2");
    if (HasFatalFailure())
        return;
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] {
        return stores->state().status == ReraviriStoresStatus::loaded && rowOf(list, "s2") < 0
               && find<QWidget>(QStringLiteral("leaveStoreDialog")) == nullptr;
    }));
    EXPECT_EQ(StoresTestEnv::server().requests("DELETE", "/stores/s2/members/u1").size(), 1u);
    EXPECT_EQ(rowOf(list, "s1"), 0);
}

// Leaving refused or failed after Escape closed the dialog is told over the
// window, once, in the server's words; the store stays on the list.
TEST_F(StoresHomeTest, ALeaveRefusedAfterItsDialogClosedIsTold)
{
    struct Case {
        const char* what;
        Answer answer;
        QString told;
    } cases[] = {
        {"refused", Answer::json(422, {{"errors", {{{"message", "The owner cannot leave the store"}}}}}),
         QStringLiteral("The owner cannot leave the store")},
        {"failed", Answer::json(500, {{"message", "The store is being moved"}}), QStringLiteral("The store is being moved")},
    };
    auto* home = openHome();
    waitLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        advance(11000);  // the bar of the case before has gone
        ASSERT_EQ(scope->snackBars()->size(), 0u);
        StoresTestEnv::server().clearLog();
        selvo::testing::AnswerGate gate;
        Answer held = c.answer;
        held.held = gate.held();
        StoresTestEnv::server().script("DELETE", "/stores/s2/members/u1", held, 1);
        chooseLeave(home, "s2");
        if (HasFatalFailure())
            return;
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("DELETE", "/stores/s2/members/u1").empty(); }));
        EXPECT_TRUE(escapeWhileOnItsWay([&] { return find<QWidget>(QStringLiteral("leaveStoreDialog")) == nullptr; },
                                        [&] { gate.open(); }, [&] { return snackText().contains(c.told); }))
            << snackText().toStdString();
        advance(500);
        EXPECT_EQ(scope->snackBars()->size(), 1u) << "told once";
        EXPECT_GE(rowOf(home->storeList(), "s2"), 0);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
