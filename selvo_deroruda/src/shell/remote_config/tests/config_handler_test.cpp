#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/remote_config/config_handler.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/remote_config/popup_dialog.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/tests/recording_navigation.h"

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace selvo::ui {
namespace {

// A picture the dialog loads without a network: a data address of a PNG.
std::string popupPictureUrl(const char* name, QColor color)
{
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(64);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromLatin1(name));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + bytes.toBase64().toStdString() + "#" + name;
}

nlohmann::json popupJson(const std::string& imageUrl, const char* strategy, const char* actionType, const char* value,
                         const char* route = "/stores/:storeId")
{
    return {{"imageUrl", imageUrl}, {"routes", {"/auth", route}}, {"strategy", strategy},
            {"action", {{"type", actionType}, {"value", value}}}};
}

class ConfigHandlerTest : public testing::KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        addHolders();
        prefs = std::make_unique<PreferencesStore>(folder.filePath(QStringLiteral("preferences.json")));
    }
    void addHolders()
    {
        launcher = new RecordingUrlLauncher;
        scope->addHolder<UrlLauncher>(launcher);
        navigation = new testing::RecordingNavigation;
        scope->addHolder<Navigation>(navigation);
        provider = scope->addHolder<ConfigProvider>(new ConfigProvider);
    }
    void TearDown() override
    {
        delete handler;
        KitFixture::TearDown();
    }

    void publish(const std::vector<nlohmann::json>& popups, nlohmann::json update = {{"min", 1}, {"whatsnew", ""}})
    {
        const nlohmann::json config = {{"update", update}, {"popups", popups},
                                       {"features", nlohmann::json::object()}, {"currencies", nlohmann::json::array()},
                                       {"languages", nlohmann::json::array()}};
        provider->publish(std::make_shared<const AppConfig>(AppConfig::parse(config.dump())));
    }
    // A handler in the window, on /stores/s3/products; `ready` says whether
    // its overlay is there.
    ConfigHandler* mount(std::function<bool()> ready = [] { return true; },
                         std::function<void(ConfigHandlerOptions&)> more = {})
    {
        delete handler;
        ConfigHandlerOptions options;
        if (more)
            more(options);
        options.preferences = prefs.get();
        if (!options.currentPlace)
            options.currentPlace = [] {
                return std::optional<PopupPlace>(
                    PopupPlace{QStringLiteral("/stores/s3/products"), {{QStringLiteral("storeId"), QStringLiteral("s3")}}});
            };
        options.navigator = [this, ready]() -> OverlayHost* { return ready() ? overlay() : nullptr; };
        options.now = [this] { return now; };
        handler = new ConfigHandler(new QWidget, std::move(options), window.get());
        handler->resize(window->size());
        handler->show();
        advance(0);
        return handler;
    }
    PopupDialog* dialog() const
    {
        Route* route = topRoute();
        return route && !route->isCompleted() ? qobject_cast<PopupDialog*>(route->content()) : nullptr;
    }
    void tapPicture()
    {
        PopupDialog* d = dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return d->picture() == PopupDialog::Picture::shown; }, 3000));
        QTest::mouseClick(d, Qt::LeftButton, {}, d->pictureRect().center());
        advance(200);
    }
    void close()
    {
        ASSERT_NE(dialog(), nullptr);
        click(dialog()->findChild<QPushButton*>(QStringLiteral("popupClose")));
        advance(200);
    }
    static QString id(const std::string& url) { return QString::fromStdString(url); }

    QTemporaryDir folder;
    std::unique_ptr<PreferencesStore> prefs;
    RecordingUrlLauncher* launcher = nullptr;
    testing::RecordingNavigation* navigation = nullptr;
    ConfigProvider* provider = nullptr;
    ConfigHandler* handler = nullptr;
    QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
};

TEST_F(ConfigHandlerTest, CloseShowsTheNextAfter300msAndAUsedRouteActionEndsTheSelection)
{
    const std::string first = popupPictureUrl("first", Qt::darkBlue);
    const std::string second = popupPictureUrl("second", Qt::darkGreen);
    const std::string third = popupPictureUrl("third", Qt::darkRed);
    publish({popupJson(first, "once", "route", "/x"), popupJson(second, "tillInteract", "route", "/stores/:storeId/products"),
             popupJson(third, "always", "route", "/y"),
             popupJson(popupPictureUrl("elsewhere", Qt::gray), "always", "route", "/z", "/profile")});
    mount();

    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(handler->shownThisRun(), QSet<QString>{id(first)});
    EXPECT_EQ(prefs->getInt(QStringLiteral("popup_last_shown_") + id(first)), now.toMSecsSinceEpoch());

    close();
    advance(80);  // 280 ms after the close (close() moved 200)
    EXPECT_EQ(dialog(), nullptr);
    advance(30);  // 310 ms
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(handler->shownThisRun().contains(id(second)));

    tapPicture();
    EXPECT_EQ(navigation->visited, std::vector<QString>{QStringLiteral("/stores/s3/products")});
    EXPECT_EQ(prefs->getBool(QStringLiteral("popup_interacted_") + id(second)), true);
    EXPECT_TRUE(handler->interacted().value(id(second)));
    advance(2000);
    EXPECT_EQ(dialog(), nullptr);  // the third is not chained after a used action
    EXPECT_FALSE(handler->shownThisRun().contains(id(third)));
    EXPECT_FALSE(prefs->contains(QStringLiteral("popup_interacted_") + id(first)));
}

// What the user did not ask for waits for the dialog they type in: neither the
// update offer nor a pop-up opens over it and takes the next Enter; both show
// once it has closed.
TEST_F(ConfigHandlerTest, OffersWaitUntilTheUsersDialogHasClosed)
{
    auto* form = new QWidget;
    auto* field = new QLineEdit(form);
    field->setObjectName(QStringLiteral("userField"));
    auto* route = new DialogRoute({}, form);
    route->open(overlay());
    field->setFocus();
    advance(300);

    int offers = 0;
    const std::string picture = popupPictureUrl("later", Qt::darkBlue);
    publish({popupJson(picture, "always", "route", "/x")}, {{"min", 1}, {"whatsnew", ""}});
    mount([] { return true; }, [&](ConfigHandlerOptions& options) {
        options.buildNumber = QStringLiteral("303");
        options.probeUpdate = []() -> QCoro::Task<bool> { co_return true; };
        options.showUpdate = [&](QWidget*, const UpdateConfig&, bool, std::function<void()>) { ++offers; };
    });
    advance(1000);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(topRoute(), route);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(handler->shownThisRun().contains(id(picture)));

    route->dismiss();
    advance(1000);
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(handler->shownThisRun().contains(id(picture)));
}

// A pop-up of the products page does not stay over the next page, nor does
// the rest of its selection follow there; the new page's own pop-ups show.
TEST_F(ConfigHandlerTest, LeavingThePageClosesItsPopups)
{
    const std::string first = popupPictureUrl("first", Qt::darkBlue);
    const std::string second = popupPictureUrl("second", Qt::darkGreen);
    const std::string profile = popupPictureUrl("profile", Qt::gray);
    publish({popupJson(first, "always", "route", "/x", "/stores/:storeId/products"),
             popupJson(second, "always", "route", "/y", "/stores/:storeId/products"),
             popupJson(profile, "always", "route", "/z", "/profile")});
    QString location = QStringLiteral("/stores/s3/products");
    mount([] { return true; }, [&](ConfigHandlerOptions& options) {
        options.currentPlace = [&location] {
            return std::optional<PopupPlace>(PopupPlace{location, {{QStringLiteral("storeId"), QStringLiteral("s3")}}});
        };
    });
    ASSERT_NE(dialog(), nullptr);
    // Another query on the same page keeps it.
    location = QStringLiteral("/stores/s3/products?page=2");
    emit navigation->locationChanged(location);
    advance(50);
    ASSERT_NE(dialog(), nullptr);

    location = QStringLiteral("/stores/s3/orders");
    emit navigation->locationChanged(location);
    advance(400);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(handler->popupRoute(), nullptr);
    EXPECT_FALSE(handler->shownThisRun().contains(id(second)));

    location = QStringLiteral("/profile");
    emit navigation->locationChanged(location);
    advance(50);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(handler->shownThisRun().contains(id(profile)));
    EXPECT_FALSE(handler->shownThisRun().contains(id(second)));
}

TEST_F(ConfigHandlerTest, ExternalAddressesOpenOnlyWithSafeSchemes)
{
    const struct {
        const char* value;
        const char* opened;  // nullptr: nothing opens
    } cases[] = {
        {"file:///etc/hosts", nullptr},
        {"javascript:alert(1)", nullptr},
        {"https://selvo.dz/offers/:storeId", "https://selvo.dz/offers/s3"},
        {"mailto:team@selvo.dz", "mailto:team@selvo.dz"},
    };
    for (const auto& c : cases) {
        launcher->launched.clear();
        const std::string url = popupPictureUrl(c.value, Qt::darkCyan);
        publish({popupJson(url, "always", "externalUrl", c.value)});
        mount();
        tapPicture();
        if (c.opened)
            EXPECT_EQ(launcher->launched, std::vector<QUrl>{QUrl(QString::fromLatin1(c.opened))}) << c.value;
        else
            EXPECT_TRUE(launcher->launched.empty()) << c.value;
        EXPECT_EQ(prefs->getBool(QStringLiteral("popup_interacted_") + id(url)), true) << c.value;
        EXPECT_EQ(dialog(), nullptr) << c.value;
        EXPECT_TRUE(navigation->visited.empty());
    }
}

// The picture is the pop-up's action from the keyboard too: Enter runs it once
// it shows, Tab reaches it before Close; Close or Escape end it with nothing.
TEST_F(ConfigHandlerTest, TheKeyboardRunsThePicturesActionOrClosesWithNothing)
{
    const struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        const char* focusedBeforeLast;  // the control the last key reaches, or nullptr
        bool acts;
    } cases[] = {
        {"enter", {Qt::Key_Return}, nullptr, true},
        {"tab, enter", {Qt::Key_Tab, Qt::Key_Return}, "popupPicture", true},
        {"tab, space", {Qt::Key_Tab, Qt::Key_Space}, "popupPicture", true},
        {"tab twice, enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "popupClose", false},
        {"escape", {Qt::Key_Escape}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->visited.clear();
        const std::string url = popupPictureUrl(c.name, Qt::darkMagenta);
        publish({popupJson(url, "always", "route", "/offers/:storeId")});
        mount();
        PopupDialog* shown = dialog();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return shown->picture() == PopupDialog::Picture::shown; }, 3000));
        advance(300);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (i + 1 == c.keys.size() && c.focusedBeforeLast) {
                EXPECT_EQ(focus->objectName(), QLatin1String(c.focusedBeforeLast));
            }
            QTest::keyClick(focus, c.keys[i]);
            advance(0);
        }
        advance(300);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(navigation->visited, c.acts ? std::vector<QString>{QStringLiteral("/offers/s3")} : std::vector<QString>{});
        EXPECT_EQ(handler->interacted().value(id(url)), c.acts);
    }
}

TEST_F(ConfigHandlerTest, APopupWhoseNavigatorNeverAppearsIsOfferedOnTheNextStart)
{
    const std::string once = popupPictureUrl("once", Qt::darkMagenta);
    publish({popupJson(once, "once", "route", "/x")});
    // The check finds an overlay, the dialog never does.
    int asked = 0;
    mount([&] { return ++asked == 1; });
    advance(1000);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(handler->shownThisRun().isEmpty());
    EXPECT_FALSE(prefs->contains(QStringLiteral("popup_last_shown_") + id(once)));

    // Next start: the same preferences file, read again.
    prefs = std::make_unique<PreferencesStore>(folder.filePath(QStringLiteral("preferences.json")));
    mount();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(prefs->contains(QStringLiteral("popup_last_shown_") + id(once)));
    close();

    prefs = std::make_unique<PreferencesStore>(folder.filePath(QStringLiteral("preferences.json")));
    mount();
    EXPECT_EQ(dialog(), nullptr);  // shown once, never again
}

TEST_F(ConfigHandlerTest, TheStoredHistoryDecidesWhatShows)
{
    const std::string dayAgo = popupPictureUrl("30h", Qt::darkBlue);
    const std::string recent = popupPictureUrl("20h", Qt::darkGreen);
    const std::string used = popupPictureUrl("used", Qt::darkRed);
    const std::string always = popupPictureUrl("always", Qt::darkYellow);
    prefs->setInt(QStringLiteral("popup_last_shown_") + id(dayAgo), now.addSecs(-30 * 3600).toMSecsSinceEpoch());
    prefs->setInt(QStringLiteral("popup_last_shown_") + id(recent), now.addSecs(-20 * 3600).toMSecsSinceEpoch());
    prefs->setBool(QStringLiteral("popup_interacted_") + id(used), true);
    publish({popupJson(recent, "eachDay", "route", "/a"), popupJson(used, "tillInteract", "route", "/b"),
             popupJson(dayAgo, "eachDay", "route", "/c"), popupJson(always, "always", "route", "/d")});
    mount();
    EXPECT_EQ(handler->lastShown().value(id(recent)), now.addSecs(-20 * 3600));

    int shown = 0;
    while (dialog() && shown < 5) {
        ++shown;
        close();
        advance(300);
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(handler->shownThisRun(), (QSet<QString>{id(dayAgo), id(always)}));

    // A navigation in the same run shows neither again, `always` included.
    emit navigation->locationChanged(QStringLiteral("/stores/s3/orders"));
    advance(1000);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ConfigHandlerTest, TheUpdateProbeOffersOneDialogPerRun)
{
    struct Offer {
        bool mandatory;
        std::string whatsnew;
    };
    int probes = 0;
    bool found = true;
    bool fails = false;
    std::vector<Offer> offers;
    std::function<void()> dismiss;
    const auto wire = [&](const char* build) {
        return [&, build](ConfigHandlerOptions& options) {
            options.buildNumber = QString::fromLatin1(build);
            options.probeUpdate = [&]() -> QCoro::Task<bool> {
                ++probes;
                if (fails)
                    throw std::runtime_error("manifest unreachable");
                co_return found;
            };
            options.showUpdate = [&](QWidget*, const UpdateConfig& update, bool mandatory, std::function<void()> onDismissed) {
                offers.push_back({mandatory, update.whatsnew});
                dismiss = std::move(onDismissed);
            };
        };
    };
    const nlohmann::json forced = {{"min", 1}, {"force", 310}, {"whatsnew", "**New**"}};
    const nlohmann::json optional = {{"min", 1}, {"whatsnew", ""}};

    publish({}, forced);
    mount([] { return true; }, wire("303"));
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].mandatory);
    EXPECT_EQ(offers[0].whatsnew, "**New**");

    // Optional ("Later" dismisses it): no probe runs again in this run.
    offers.clear();
    probes = 0;
    publish({}, optional);
    mount([] { return true; }, wire("303"));
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_FALSE(offers[0].mandatory);
    dismiss();
    EXPECT_FALSE(handler->updateDialogShown());
    publish({}, forced);
    advance(1000);
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(offers.size(), 1u);

    // A build that is not a number counts as 0; nothing published: no dialog,
    // and the next configuration probes again. A failing probe does too.
    offers.clear();
    probes = 0;
    found = false;
    publish({}, forced);
    mount([] { return true; }, wire("dev"));
    EXPECT_TRUE(offers.empty());
    fails = true;
    publish({}, optional);
    advance(0);
    EXPECT_EQ(probes, 2);
    EXPECT_FALSE(handler->updateCheckRunning());
    fails = false;
    found = true;
    publish({}, forced);
    advance(0);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].mandatory);
}

TEST_F(ConfigHandlerTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "screenshots only when SCREENSHOT_DIR is set";
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        const char* code = language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en";
        handler = nullptr;  // goes with the window
        open(1000, 700, language);
        addHolders();
        auto* page = new QWidget(window.get());
        page->setStyleSheet(QStringLiteral("background: #eef3ee;"));
        page->setGeometry(window->rect());
        page->show();
        const std::string url = popupPictureUrl(code, QColor(0x2e7d32));
        publish({popupJson(url, "always", "route", "/stores/:storeId/products")});
        mount();
        ASSERT_NE(dialog(), nullptr);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return dialog()->picture() == PopupDialog::Picture::shown; }, 3000));
        advance(200);  // past the enter transition
        shot(QStringLiteral("popup-") + QString::fromLatin1(code));
    }
}

}  // namespace
}  // namespace selvo::ui
