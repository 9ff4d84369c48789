#include "selvo/files/file_object.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_chrome.h"
#include "selvo_deroruda/src/catalogue/image_editor/open_image_editor.h"
#include "selvo_deroruda/src/catalogue/image_editor/sticker_picker.h"
#include "selvo_deroruda/src/catalogue/image_editor/sticker_rules.h"
#include "selvo_deroruda/src/catalogue/image_editor/tests/editor_test_env.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "testing/locale_texts.h"
#include "testing/stand_in/stand_in_base64.h"

#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace selvo::ui::image_editor {
namespace {

using testing::kSourceUrl;

TEST(StickerRules, ColumnsFollowTheWidthUpTo800)
{
    const std::pair<std::optional<double>, int> cases[] = {
        {1000, 3}, {1200, 3}, {560, 3}, {559, 2}, {400, 2}, {360, 2}, {359, 1}, {300, 1}, {std::nullopt, 3}};
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(stickerColumns(width), columns) << width.value_or(-1);
}

TEST(StickerRules, EightCategoriesOfTwelveFromOneSeededGenerator)
{
    const auto categories = buildDemoCategories(QStringLiteral("http://pics.test/"));
    ASSERT_EQ(categories.size(), 8u);
    QStringList names;
    for (const auto& c : categories) {
        names << c.name;
        ASSERT_EQ(c.urls.size(), 12);
        for (const QString& url : c.urls) {
            const QStringList parts = url.split(QLatin1Char('/'));  // http: "" host id n 800 800
            ASSERT_EQ(parts.size(), 7) << url.toStdString();
            EXPECT_EQ(parts[3], QStringLiteral("id"));
            EXPECT_GE(parts[4].toInt(), 20);
            EXPECT_LE(parts[4].toInt(), 219);
            EXPECT_EQ(parts.mid(5), (QStringList{"800", "800"}));
        }
    }
    EXPECT_EQ(names, (QStringList{"Recent", "Favorites", "Shapes", "Funny", "Boring", "Frog", "Snow", "More"}));
    EXPECT_EQ(categories[3].id, QStringLiteral("category-3"));
    EXPECT_EQ(buildDemoCategories(QStringLiteral("http://pics.test"))[7].urls,
              categories[7].urls);  // the same numbers every time
}

TEST(StickerRules, RecentStickersKeepTheLastTenOnce)
{
    QStringList recent;
    for (int i = 1; i <= 12; ++i)
        registerRecentSticker(recent, QStringLiteral("u%1").arg(i));
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.front(), QStringLiteral("u12"));
    EXPECT_EQ(recent.back(), QStringLiteral("u3"));
    registerRecentSticker(recent, QStringLiteral(" u5 "));
    EXPECT_EQ(recent.front(), QStringLiteral("u5"));
    EXPECT_EQ(recent.count(QStringLiteral("u5")), 1);
    EXPECT_EQ(recent.size(), 10);
    registerRecentSticker(recent, QStringLiteral("   "));
    registerRecentSticker(recent, std::nullopt);
    EXPECT_EQ(recent.front(), QStringLiteral("u5"));
}

TEST(StickerRules, QuickAccessShowsWhatExists)
{
    auto kinds = [](const std::vector<QuickAccessAction>& items) {
        std::vector<QuickAccessKind> out;
        for (const auto& item : items)
            out.push_back(item.kind);
        return out;
    };
    using K = QuickAccessKind;
    const QString logo = QStringLiteral("http://x/logo.png");
    EXPECT_EQ(kinds(quickAccessItems(std::nullopt, logo, logo)), (std::vector<K>{K::browse, K::logo}));
    EXPECT_EQ(kinds(quickAccessItems(QStringLiteral("  "), std::nullopt, std::nullopt)), (std::vector<K>{K::browse}));
    const auto all = quickAccessItems(QStringLiteral("http://x/me.png"), logo, QStringLiteral("http://x/icon.png"));
    EXPECT_EQ(kinds(all), (std::vector<K>{K::browse, K::photo, K::logo, K::icon}));
    EXPECT_EQ(all[1].imageUrl, QStringLiteral("http://x/me.png"));
}

class Stickers : public testing::EditorFixture {
public:
    DemoBuildStickers* makePicker(MediaPickFunction pick = {})
    {
        DemoBuildStickers::Options options;
        options.setLayer = [this](Layer layer) { chosen.push_back(std::move(layer)); };
        options.pickMedia = std::move(pick);
        options.pictureBaseUrl = QStringLiteral("http://pics.test");
        auto* picker = new DemoBuildStickers(std::move(options), window.get());
        picker->setGeometry(window->rect());
        picker->show();
        settle();
        return picker;
    }
    std::vector<Layer> chosen;
};

TEST_F(Stickers, AChosenStickerBecomesAPictureLayerAndARecentTile)
{
    auto* picker = makePicker();
    const QString url = picker->categories()[2].urls[0];
    images->insertImage(url, testing::solid(800, 800, Qt::green));
    selvo::testing::runTask(picker->addStickerFromUrl(url));
    ASSERT_EQ(chosen.size(), 1u);
    const auto& picture = std::get<PictureContent>(chosen[0].content);
    EXPECT_EQ(picture.size, QSizeF(120, 120));
    EXPECT_EQ(picture.cornerRadius, 12);
    EXPECT_EQ(picker->recentStickers(), QStringList{url});

    // a picture that cannot load: an error, nothing handed over, the recent list kept
    selvo::testing::runTask(picker->addStickerFromUrl(QStringLiteral("http://pics.test/missing")));
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(picker->recentStickers(), QStringList{url});
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Could not add the sticker: "))) << snackText().toStdString();
}

TEST_F(Stickers, ImportsGoThroughTheMediaPickerAndMarkTheButtonsBusy)
{
    MediaPickRequest asked;
    bool release = false;
    auto* picker = makePicker([&](QWidget*, MediaPickRequest request)
                                  -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
        asked = request;
        while (!release)
            co_await ui::ClockDelay{&clock, milliseconds(10)};
        co_return std::vector<PickedStoredFile>{{QStringLiteral("a.png"), QStringLiteral("stickers/a.png")}};
    });
    auto* import = picker->findChild<QPushButton*>(QStringLiteral("stickerImportButton"));
    auto* add = picker->findChild<QPushButton*>(QStringLiteral("stickerAddButton"));
    click(import);
    EXPECT_TRUE(picker->isBusy());
    EXPECT_FALSE(import->isEnabled());
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(asked.folder, QStringLiteral("stickers"));
    EXPECT_FALSE(asked.allowMultiSelect);
    EXPECT_FALSE(asked.allowCompression);
    FileObject file;
    file.path = "stickers/a.png";
    images->insertImage(QString::fromStdString(file.url()), testing::solid(10, 10, Qt::red));
    release = true;
    advance(20);
    ASSERT_TRUE(ui::testing::waitUntil([&] { return !picker->isBusy(); }));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(std::get<PictureContent>(chosen[0].content).url, QString::fromStdString(file.url()));
    EXPECT_TRUE(import->isEnabled());
}

TEST_F(Stickers, TheStoreIconEqualToItsLogoShowsOnlyTheLogoChip)
{
    auto* stores = scope->addHolder(new ReraviriStoresBloc);
    Store store;
    store.id = "s1";
    store.logoUrl = "http://x/logo.png";
    store.iconUrl = "http://x/logo.png";
    selvo::testing::runTask(stores->run(reraviri_stores_event::Set{store}));
    auto* picker = makePicker();
    std::vector<QuickAccessKind> kinds;
    for (const auto& item : picker->quickAccess())
        kinds.push_back(item.kind);
    EXPECT_EQ(kinds, (std::vector<QuickAccessKind>{QuickAccessKind::browse, QuickAccessKind::logo}));
}

TEST_F(Stickers, TheStickerPageAddsEmojiAtScaleFiveAndPicturesAtTheirSize)
{
    std::optional<QCoro::Task<>> task;
    task.emplace(
        openImageEditor(window.get(), kSourceUrl, std::nullopt, {}, {}, QStringLiteral("s1"), sdkImageEditorCalls()));
    openUp();
    ImageEditorPage* editor = page();
    ASSERT_NE(editor, nullptr);
    const double units = editor->pictureUnitsPerPixel();

    click(editor->findChild<QToolButton*>(QStringLiteral("whatsapp-open-sticker-editor-btn")));
    advance(400);
    auto* tabs = window->findChild<QTabBar*>(QStringLiteral("stickerPageTabs"));
    ASSERT_NE(tabs, nullptr);
    // Both tabs read the merchant's language, after a switch too.
    for (const Language language : {Language::fr, Language::ar, Language::en}) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        const auto& shown = selvo::testing::textsIn(language).app().media().imageEditor();
        EXPECT_EQ(tabs->tabText(0), shown.emoji()) << int(language);
        EXPECT_EQ(tabs->tabText(1), shown.stickers()) << int(language);
    }
    tabs->setCurrentIndex(0);
    settle();
    auto* emoji = window->findChild<QWidget*>(QStringLiteral("emojiGrid"));
    QTest::mouseClick(emoji, Qt::LeftButton, {}, QPoint(20, 20));
    advance(400);
    ASSERT_EQ(editor->model()->layers().size(), 1u);
    EXPECT_EQ(editor->model()->layers()[0]->transform.scale, 5);
    EXPECT_TRUE(editor->model()->layers()[0]->isEmoji());

    click(editor->findChild<QToolButton*>(QStringLiteral("whatsapp-open-sticker-editor-btn")));
    advance(400);
    auto* picker = window->findChild<DemoBuildStickers*>();
    ASSERT_NE(picker, nullptr);
    const QString url = picker->categories()[0].urls[0];
    images->insertImage(url, testing::solid(800, 800, Qt::magenta));
    selvo::testing::runTask(picker->addStickerFromUrl(url));
    advance(400);
    ASSERT_EQ(editor->model()->layers().size(), 2u);
    const LayerPtr sticker = editor->model()->layers()[1];
    EXPECT_EQ(sticker->transform.scale, 1);
    EXPECT_NEAR(std::get<PictureContent>(sticker->content).size.width(), 120 * units, 1e-6);
    EXPECT_EQ(window->findChild<DemoBuildStickers*>(), nullptr);  // the page closed with the layer
}

// The editor's screens for the pictures in the notes: main, crop, paint and stickers.
TEST_F(Stickers, EditorScreensInThreeLanguages)
{
    const auto photo = server->find("__pictures", "u/stores-home/coast.jpg");
    ASSERT_TRUE(photo.has_value());
    const auto bytes = selvo::testing::base64Decode(photo->value("base64", ""));
    const QImage source = QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    ASSERT_FALSE(source.isNull());
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        SCOPED_TRACE(int(language));
        const QString tag = language == Language::ar ? QStringLiteral("ar")
                            : language == Language::fr ? QStringLiteral("fr")
                                                       : QStringLiteral("en");
        openEditorWindow(1280, 720, language);
        images->insertImage(kSourceUrl, source);
        std::optional<QCoro::Task<>> task;
        task.emplace(
            openImageEditor(window.get(), kSourceUrl, std::nullopt, {}, {}, QStringLiteral("s1"), sdkImageEditorCalls()));
        openUp();
        ImageEditorPage* editor = page();
        ASSERT_NE(editor, nullptr);
        editor->addLayerAtCentre(Layer{.content = TextContent{.text = QStringLiteral("Soldes d'été"),
                                                              .fontSize = 56 * editor->pictureUnitsPerPixel(),
                                                              .background = TextBackground::translucent}});
        editor->findChild<QLineEdit*>(QStringLiteral("aiToolbarPrompt"))->setText(QStringLiteral("ajoute un coucher de soleil"));
        settle();
        shot(QStringLiteral("image_editor_main_") + tag);
        click(editor->findChild<QToolButton*>(QStringLiteral("editorActionCrop")));
        click(editor->findChild<QToolButton*>(QStringLiteral("cropRatio_4*3")));
        advance(250);
        shot(QStringLiteral("image_editor_crop_") + tag);
        click(editor->findChild<QToolButton*>(QStringLiteral("toolClose")));
        click(editor->findChild<QToolButton*>(QStringLiteral("editorActionPaint")));
        QWidget* canvas = editor->canvas();
        const QPoint from = canvas->rect().center() - QPoint(200, 80);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 30; ++i)
            QTest::mouseMove(canvas, from + QPoint(i * 12, int(40 * std::sin(i / 4.0))));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(360, 0));
        advance(250);
        shot(QStringLiteral("image_editor_paint_") + tag);
        click(editor->findChild<QToolButton*>(QStringLiteral("toolDone")));
        click(editor->findChild<QToolButton*>(QStringLiteral("whatsapp-open-sticker-editor-btn")));
        advance(400);
        auto* picker = window->findChild<DemoBuildStickers*>();
        ASSERT_NE(picker, nullptr);
        const auto pictures = server->items("__pictures");
        int k = 0;
        for (const auto& category : picker->categories()) {
            for (const QString& url : category.urls) {
                const auto& item = pictures[std::size_t(k++ % 18)];
                const auto data = selvo::testing::base64Decode(item.value("base64", ""));
                images->insertImage(url, QImage::fromData(QByteArray(reinterpret_cast<const char*>(data.data()),
                                                                     int(data.size())))
                                             .scaled(240, 240));
            }
        }
        picker->update();
        advance(100);
        shot(QStringLiteral("image_editor_stickers_") + tag);
        window.reset();
        settle();
    }
}

}  // namespace
}  // namespace selvo::ui::image_editor
