#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_card.h"

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <QUrlQuery>

namespace selvo::ui {
namespace {

using testing::StoresFixture;
namespace ev = reraviri_stores_event;

ProductLandingPage pageOf(const char* json)
{
    simdjson::dom::parser parser;
    return ProductLandingPage::fromJson(parser.parse(std::string_view(json)));
}

constexpr const char* kPage = R"({"id":"lp7","name":"Summer caftan","description":"Light linen",
  "createdAt":"2026-12-01T10:00:00.000Z","updatedAt":"2026-12-14T08:30:00.000Z","defaults":{},
  "productId":"p1","storeId":"s1"})";

TEST(LandingPageScreenshot, AddressEncodesTheVersionedPageAddress)
{
    const QString url = landingPageScreenshotUrl(QStringLiteral("https://shop.selvo.shop/plp/lp7"),
                                                 QStringLiteral("2026-12-14T08:30:00.000Z"),
                                                 QStringLiteral("https://shots.example/"));
    EXPECT_EQ(url, "https://shots.example/v1/screenshot?url="
                   "https%3A%2F%2Fshop.selvo.shop%2Fplp%2Flp7%3Fv%3D2026-12-14T08%3A30%3A00.000Z"
                   "&width=1024&height=512.0");
    EXPECT_NE(url, landingPageScreenshotUrl(QStringLiteral("https://shop.selvo.shop/plp/lp7"),
                                            QStringLiteral("2026-12-15T08:30:00.000Z"),
                                            QStringLiteral("https://shots.example")));
    EXPECT_TRUE(landingPageScreenshotUrl(std::nullopt, QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(landingPageScreenshotUrl(QString(), QStringLiteral("x")).isEmpty());
    EXPECT_EQ(landingPagePublicAddress(QStringLiteral("https://a.shop/"), QStringLiteral("lp7")), "https://a.shop/plp/lp7");
}

class RecordingHaptics final : public Haptics {
public:
    using Haptics::Haptics;
    void mediumImpact() override { events->push_back(QStringLiteral("pulse")); }
    std::vector<QString>* events = nullptr;
};

class LandingPageCardTest : public StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        images = new FakeImageCache;
        scope->addHolder<ImageCache>(images);
        auto* haptics = new RecordingHaptics;
        haptics->events = &events;
        scope->addHolder<Haptics>(haptics);
    }
    LandingPageCard* card(LandingPageCard::Options options)
    {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(24, 24, 24, 24);
        auto* made = new LandingPageCard(std::move(options));
        made->setFixedSize(340, 220);
        layout->addWidget(made);
        layout->addStretch(1);
        show(holder);
        return made;
    }
    LandingPageCard::Options options()
    {
        LandingPageCard::Options o;
        o.page = pageOf(kPage);
        o.onTap = [this] { events.push_back(QStringLiteral("tap")); };
        o.onLongPress = [this] { events.push_back(QStringLiteral("long")); };
        o.onSelectionChanged = [this](bool on) { events.push_back(on ? QStringLiteral("tick") : QStringLiteral("untick")); };
        return o;
    }
    FakeImageCache* images = nullptr;
    std::vector<QString> events;
};

TEST_F(LandingPageCardTest, WithoutAnAddressThePlaceholderShowsAndNothingIsAsked)
{
    auto* shown = card(options());
    EXPECT_TRUE(shown->screenshotUrl().isEmpty());
    EXPECT_FALSE(shown->showsScreenshot());
    EXPECT_TRUE(images->fetched.isEmpty());
    shot(QStringLiteral("landing_page_card_plain_en"));
}

TEST_F(LandingPageCardTest, TheScreenshotIsAskedOnceAndShown)
{
    auto o = options();
    o.previewAddress = QStringLiteral("https://shop.selvo.shop/plp/lp7");
    o.selected = true;
    const QString url = landingPageScreenshotUrl(o.previewAddress, QStringLiteral("2026-12-14T08:30:00.000Z"));
    QImage picture(512, 256, QImage::Format_RGB32);
    picture.fill(QColor(0x4F, 0x8A, 0xC8));
    images->insertImage(url, picture);
    auto* shown = card(std::move(o));
    EXPECT_EQ(shown->screenshotUrl(), url);
    ASSERT_TRUE(waitFor([&] { return shown->showsScreenshot(); }));
    EXPECT_TRUE(images->fetched.isEmpty());
    shot(QStringLiteral("landing_page_card_selected_en"));
}

// A card taken down while its picture decodes on the worker: the answer finds no card.
TEST_F(LandingPageCardTest, ACardRetiredMidDecodeIsLeftAlone)
{
    images->holdFetches = true;
    auto o = options();
    o.previewAddress = QStringLiteral("https://shop.selvo.shop/plp/lp7");
    const QString url = landingPageScreenshotUrl(o.previewAddress, QStringLiteral("2026-12-14T08:30:00.000Z"));
    auto* shown = card(std::move(o));
    ASSERT_TRUE(waitFor([&] { return images->fetched == QStringList{url}; }));
    QImage picture(1024, 512, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    images->insertImage(url, picture);
    ASSERT_TRUE(images->isDecoding(url));
    delete shown->parentWidget();
    ASSERT_TRUE(waitFor([&] { return !images->isDecoding(url); }));
    settle();
    EXPECT_TRUE(images->ready(url, QSize(340, 132)).has_value());
}

TEST_F(LandingPageCardTest, PressesReachTheirCallbacks)
{
    auto* shown = card(options());
    const LandingPageCardGeometry g = shown->geometry();
    QTest::mouseClick(shown, Qt::LeftButton, {}, g.checkbox.center().toPoint());
    EXPECT_EQ(events, std::vector<QString>{QStringLiteral("tick")});
    events.clear();
    const QPoint body = g.preview.center().toPoint();
    QTest::mouseClick(shown, Qt::LeftButton, {}, body);
    EXPECT_EQ(events, std::vector<QString>{QStringLiteral("tap")});
    events.clear();
    QTest::mousePress(shown, Qt::LeftButton, {}, body);
    advance(600);
    QTest::mouseRelease(shown, Qt::LeftButton, {}, body);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("pulse"), QStringLiteral("long")}));

    // No current store: the open button does nothing.
    events.clear();
    QTest::mouseClick(shown, Qt::LeftButton, {}, g.open.center().toPoint());
    EXPECT_TRUE(launcher->launched.empty());
}

TEST_F(LandingPageCardTest, TheOpenButtonOpensTheStorePage)
{
    ASSERT_TRUE(setCurrentStore("s1"));
    auto* shown = card(options());
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->geometry().open.center().toPoint());
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0].toString(), QString::fromStdString(stores->state().store->getPublicUrl()) + "/plp/lp7");
    EXPECT_TRUE(events.empty());
}

TEST_F(LandingPageCardTest, GalleryCardsInThreeLanguages)
{
    const std::pair<Language, QString> languages[] = {
        {Language::ar, QStringLiteral("ar")}, {Language::fr, QStringLiteral("fr")}, {Language::en, QStringLiteral("en")}};
    for (const auto& [language, code] : languages) {
        openScreen(420, 300, language);
        images = new FakeImageCache;
        scope->addHolder<ImageCache>(images);
        auto o = options();
        o.previewAddress = QStringLiteral("https://shop.selvo.shop/plp/lp7");
        o.selected = true;
        QImage picture(512, 256, QImage::Format_RGB32);
        picture.fill(QColor(0xC8, 0x7B, 0x4F));
        images->insertImage(landingPageScreenshotUrl(o.previewAddress, QStringLiteral("2026-12-14T08:30:00.000Z")), picture);
        auto* withShot = card(std::move(o));
        ASSERT_TRUE(waitFor([&] { return withShot->showsScreenshot(); }));
        shot(QStringLiteral("landing_page_card_selected_") + code);
        card(options());
        shot(QStringLiteral("landing_page_card_plain_") + code);
    }
}

}  // namespace
}  // namespace selvo::ui
