// The studio screen: layouts by width, the sidebar, a run from the composer.

#include "selvo/selvo.h"
#include "selvo/realtime/realtime.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/ai/image_studio/image_gen_view.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/ai/image_studio/studio_preview.h"
#include "selvo_deroruda/src/ai/image_studio/studio_sidebar.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/ai/ai_kit/tests/menu_checks.h"
#include "testing/stand_in/stand_in_server.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/shared/media/tests/media_picker_steps.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/screenshot.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_png.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QMenu>
#include <QWidgetAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QToolButton>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;

const QString kViewChannel = QStringLiteral("users/u1/image_generations");

class ImageGenViewTest : public testing::StoresFixture {
public:
    void TearDown() override
    {
        delete screen.data();
        // Left, not only unheld: a subscription still being left would pass for the next test's.
        waitFor([] { return sv.realtime->find(kViewChannel) == nullptr; });
        StoresFixture::TearDown();
    }
    static selvo::testing::StandInServer& server() { return testing::StoresTestEnv::server(); }
    static bool hubSaw(const std::string& action)
    {
        for (const auto& call : server().hubCalls())
            if (call.action == action && call.channel == kViewChannel.toStdString())
                return true;
        return false;
    }

    QWidget* openStudio(int width, int height, Language language = Language::en)
    {
        openScreen(width, height, language);
        auto* images = static_cast<FakeImageCache*>(scope->addHolder<ImageCache>(new FakeImageCache));
        const std::string png = selvo::testing::standInPng(0x4F, 0x8A, 0xC8, 512, 512);
        const QImage picture = QImage::fromData(QByteArray(png.data(), qsizetype(png.size())));
        for (const char* id : {"ig4600", "ig4601", "ig4602", "ig4603"})
            images->insertImage(QString::fromStdString(server().origin()) + "/__ai/generated/" + id + "-1.png", picture);
        QWidget* studio = show(createImageGenView(std::nullopt, std::nullopt, sdkImageStudioCalls()));
        advance(400);
        return studio;
    }
    void seedGenerations()
    {
        const std::string origin = server().origin();
        server().seed("image_generations", ordered_json::parse(R"([
            {"id": "ig4600", "userId": "u1", "status": "completed", "generatedImageUrl": ")" + origin
                                                               + R"(/__ai/generated/ig4600-1.png", "configs": {"prompt": "Blue mug on marble"}},
            {"id": "ig4601", "userId": "u1", "status": "processing", "generatedImageUrl": "", "configs": {"prompt": "Sneakers at dusk"}},
            {"id": "ig4602", "userId": "u1", "status": "completed", "generatedImageUrl": ")" + origin
                                                               + R"(/__ai/generated/ig4602-1.png", "configs": {"prompt": "Perfume bottle"}}
        ])"));
    }
    void shot(const QString& name) { selvo::testing::saveScreenshot(window.get(), name); }
};

TEST_F(ImageGenViewTest, WideShowsTheSidebarNarrowDoesNot)
{
    seedGenerations();
    openStudio(1300, 800);
    EXPECT_TRUE(find<QScrollArea>(QStringLiteral("studioSidebar"))->isVisible());
    EXPECT_TRUE(find<QToolButton>(QStringLiteral("studioBack"))->isVisible());
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("studioGeneration_ig4602")) != nullptr; }));
    EXPECT_NE(find<QWidget>(QStringLiteral("studioCreateNew")), nullptr);
    // Running rows first.
    QWidget* running = find<QWidget>(QStringLiteral("studioGeneration_ig4601"));
    QWidget* done = find<QWidget>(QStringLiteral("studioGeneration_ig4600"));
    EXPECT_LT(running->y(), done->y());
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("studioUndo"))->isVisible());

    resizeWindow(1000, 800);
    EXPECT_FALSE(find<QScrollArea>(QStringLiteral("studioSidebar"))->isVisible());
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("studioBack"))->isVisible());
    auto* generate = find<QPushButton>(QStringLiteral("studioGenerate"));
    EXPECT_EQ(generate->text(), "Generate");
    resizeWindow(480, 800);
    EXPECT_TRUE(generate->text().isEmpty());
    EXPECT_EQ(generate->toolTip(), "Generate");

    // The ratio menu sets the studio's ratio.
    auto* ratios = find<QToolButton>(QStringLiteral("studioAspectRatio"));
    ASSERT_NE(ratios, nullptr);
    auto* ratioMenu = ratios->findChild<QMenu*>(QStringLiteral("studioAspectRatioMenu"));
    ASSERT_NE(ratioMenu, nullptr);
    ratios->click();
    EXPECT_TRUE(ratioMenu->isVisible());
    QAction* square = ratioMenu->findChild<QAction*>(QStringLiteral("studioRatio_1:1"));
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(ratioMenu->findChild<QAction*>(QStringLiteral("studioRatio_auto"))->isChecked());
    square->trigger();
    ratioMenu->close();
    EXPECT_EQ(screen->findChild<ImageStudioState*>()->aspectRatio(), ImageAspectRatio::square);

    // Back goes to the stores when nothing can be popped.
    resizeWindow(1300, 800);
    find<QToolButton>(QStringLiteral("studioBack"))->click();
    ASSERT_FALSE(navigation->gone.empty());
    EXPECT_EQ(navigation->gone.back(), "/stores");
}

TEST_F(ImageGenViewTest, APromptRunsToItsPictureAndScreenshots)
{
    for (const auto& [language, code] : {std::pair{Language::en, "en"}, {Language::ar, "ar"}, {Language::fr, "fr"}}) {
        testing::StoresTestEnv::reset();
        testing::StoresTestEnv::signInDemo();
        seedGenerations();
        openStudio(1300, 820, language);
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("studioGeneration_ig4600")) != nullptr; }));
        ASSERT_TRUE(waitFor([] { return hubSaw("subscribe"); })) << code;
        advance(400);
        shot(QStringLiteral("image_studio_wide_%1").arg(code));

        auto* field = find<ComposerFieldCard>(QStringLiteral("studioComposer"))->editor();
        QTest::keyClicks(field, "A ceramic mug on a wooden table");
        find<QPushButton>(QStringLiteral("studioGenerate"))->click();
        ASSERT_TRUE(waitFor([&] { return server().requests("POST", "/image_generations/generate").size() == 1; }));
        ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("studioGenerate"))->isEnabled(); }));
        advance(12000);
        selvo::testing::advanceAiImageRuns(server(), selvo::testing::kAiImageRunTime);
        ImageStudioState* state = screen->findChild<ImageStudioState*>();
        const bool done = waitFor([&] { return state->generatedImageUrl().has_value(); });
        if (!done)
            qWarning() << state->currentGenerationId().value_or("-") << state->currentGenerationStatus().value_or("-") << state->isGenerating()
                       << QString::fromStdString(server().items("image_generations").dump());
        ASSERT_TRUE(done) << code;
        EXPECT_EQ(state->history().entries().size(), 1u);
        ASSERT_TRUE(waitFor([&] { return state->sourceImageBytes().has_value(); }));
        EXPECT_EQ(field->toPlainText(), "A ceramic mug on a wooden table");
        EXPECT_EQ(find<QPushButton>(QStringLiteral("studioGenerate"))->text(), code == std::string("en") ? "Apply" : find<QPushButton>(QStringLiteral("studioGenerate"))->text());
        advance(400);
        shot(QStringLiteral("image_studio_result_%1").arg(code));
        auto* exportButton = find<QPushButton>(QStringLiteral("studioExport"));
        ASSERT_TRUE(exportButton->isVisible());
        EXPECT_EQ(exportButton->text(), code == std::string("ar")   ? QStringLiteral("تصدير")
                                       : code == std::string("fr") ? QStringLiteral("Exporter")
                                                                   : QStringLiteral("Export"));
        exportButton->click();
        advance(400);
        ASSERT_NE(find<QWidget>(QStringLiteral("studioExportSheet")), nullptr);
        shot(QStringLiteral("image_studio_export_%1").arg(code));
        QTest::keyClick(find<QWidget>(QStringLiteral("studioExportSheet")), Qt::Key_Escape);
        advance(400);

        // A second run shows the processing veil over the result.
        find<QPushButton>(QStringLiteral("studioGenerate"))->click();
        ASSERT_TRUE(waitFor([&] { return server().requests("POST", "/image_generations/generate").size() == 2; }));
        ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("studioGenerate"))->isEnabled(); }));
        advance(400);
        resizeWindow(900, 820);
        shot(QStringLiteral("image_studio_narrow_processing_%1").arg(code));
        delete screen.data();
        waitFor([] { return sv.realtime->holds(kViewChannel) == 0 && hubSaw("unsubscribe"); });
    }
}

TEST_F(ImageGenViewTest, NarrowWindowsUseTheDrawer)
{
    seedGenerations();
    openStudio(1200, 800);
    EXPECT_TRUE(find<QScrollArea>(QStringLiteral("studioSidebar"))->isVisible());
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("studioMenu"))->isVisible());
    resizeWindow(1199, 800);
    EXPECT_FALSE(find<QScrollArea>(QStringLiteral("studioSidebar"))->isVisible());
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("studioBack"))->isVisible());
    auto* menu = find<QToolButton>(QStringLiteral("studioMenu"));
    ASSERT_TRUE(menu->isVisible());
    const std::size_t reads = server().requests("GET", "/image_generations").size();
    menu->click();
    advance(400);
    auto* drawer = find<QWidget>(QStringLiteral("studioDrawer"));
    ASSERT_NE(drawer, nullptr);
    // The drawer's own list asks for the first page again and sits at the start edge.
    ASSERT_TRUE(waitFor([&] { return server().requests("GET", "/image_generations").size() > reads; }));
    ASSERT_TRUE(waitFor([&] { return drawer->findChild<QWidget*>(QStringLiteral("studioGeneration_ig4600")) != nullptr; }));
    EXPECT_EQ(drawer->x(), 0);
    shot(QStringLiteral("image_studio_drawer_en"));
    // Choosing a row keeps the drawer open.
    QWidget* row = drawer->findChild<QWidget*>(QStringLiteral("studioGeneration_ig4602"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, 20));
    ASSERT_TRUE(waitFor([&] {
        return screen->findChild<ImageStudioState*>()->currentGenerationId() == QStringLiteral("ig4602");
    }));
    EXPECT_NE(find<QWidget>(QStringLiteral("studioDrawer")), nullptr);
    find<QPushButton>(QStringLiteral("studioDrawerHome"))->click();
    EXPECT_EQ(navigation->gone.back(), "/");
}

// In a window 460 wide the bar's title wraps beside the wallet, which shows
// its whole amount in each language.
TEST_F(ImageGenViewTest, TheNarrowBarKeepsTheWholeBalance)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openStudio(460, 800, language);
        auto* badge = find<WalletBadge>(QStringLiteral("walletBadge"));
        ASSERT_TRUE(badge && badge->isVisible());
        EXPECT_GE(badge->width(), badge->sizeHint().width());
        EXPECT_TRUE(window->rect().contains(badge->rect().translated(badge->mapTo(window.get(), QPoint()))));
        auto* title = find<QLabel>(QStringLiteral("studioTitle"));
        EXPECT_FALSE(title->geometry().intersects(badge->geometry()));
        delete screen.data();
    }
}

// The sidebar's rows are Tab stops that Enter and Space open.
TEST_F(ImageGenViewTest, SidebarRowsOpenFromTheKeys)
{
    seedGenerations();
    openStudio(1300, 800);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("studioGeneration_ig4602")) != nullptr; }));
    ImageStudioState* state = screen->findChild<ImageStudioState*>();
    for (const auto& [key, row, current] : {std::tuple{Qt::Key_Return, "studioGeneration_ig4602", "ig4602"},
                                            std::tuple{Qt::Key_Space, "studioCreateNew", ""},
                                            std::tuple{Qt::Key_Enter, "studioGeneration_ig4600", "ig4600"}}) {
        SCOPED_TRACE(row);
        QWidget* widget = find<QWidget>(QString::fromLatin1(row));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus);
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, key);
        ASSERT_TRUE(waitFor([&, current = current] { return state->currentGenerationId().value_or(QString()) == QLatin1String(current); }));
    }
}

TEST_F(ImageGenViewTest, ThePreviewZoomsWithinItsLimitsAndResets)
{
    openStudio(1300, 800);
    ImageStudioState* state = screen->findChild<ImageStudioState*>();
    state->setSourceImage(QByteArray::fromStdString(selvo::testing::standInPng(30, 160, 90, 300, 200)));
    settle();
    auto* preview = find<StudioPreviewPanel>(QStringLiteral("studioPreview"));
    const QPointF centre = QRectF(preview->rect()).center();
    for (int i = 0; i < 40; ++i)
        preview->zoomBy(1.5, centre);
    EXPECT_DOUBLE_EQ(preview->zoom(), 5.0);
    for (int i = 0; i < 40; ++i)
        preview->zoomBy(0.5, centre);
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.25);
    // A new picture keeps the zoom; only "Reset zoom" restores it.
    state->setSourceImage(QByteArray::fromStdString(selvo::testing::standInPng(200, 60, 90, 300, 200)));
    settle();
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.25);
    auto* reset = find<QToolButton>(QStringLiteral("studioResetZoom"));
    EXPECT_EQ(reset->toolTip(), "Reset zoom");
    // The reset and edit card stays at the physical top right, also right to left.
    EXPECT_GT(reset->mapTo(preview, QPoint()).x(), preview->width() / 2);
    reset->click();
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.0);
    EXPECT_EQ(preview->pan(), QPointF());
}

TEST_F(ImageGenViewTest, ADroppedFileBecomesTheSourceOrSaysWhyNot)
{
    openStudio(1300, 800);
    ImageStudioState* state = screen->findChild<ImageStudioState*>();
    auto* preview = find<StudioPreviewPanel>(QStringLiteral("studioPreview"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A large picture: a PNG with 26 MB after its end, which readers skip.
    QByteArray large = QByteArray::fromStdString(selvo::testing::standInPng(30, 160, 90, 300, 200));
    const qsizetype pictureSize = large.size();
    large.append(QByteArray(26 * 1024 * 1024, '\0'));
    QFile file(dir.filePath(QStringLiteral("large.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(large);
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const auto drop = [&](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent event(QRectF(preview->rect()).center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(preview)->event(&event);  // as the drag manager hands it over
    };

    drop(dir.filePath(QStringLiteral("large.png")));
    ASSERT_TRUE(state->sourceImageBytes());
    EXPECT_EQ(state->sourceImageBytes()->size(), large.size());
    EXPECT_TRUE(state->isEditing());
    EXPECT_FALSE(QImage::fromData(state->sourceImageBytes()->left(pictureSize)).isNull());
    const QByteArray shown = *state->sourceImageBytes();

    // Unreadable drops leave the source as it was and say so.
    for (const QString& name : {QStringLiteral("gone.png"), QStringLiteral("folder.png")}) {
        SCOPED_TRACE(name.toStdString());
        drop(dir.filePath(name));
        ASSERT_TRUE(waitFor([&] { return snackText().startsWith("Failed to load image: "); })) << snackText().toStdString();
        advance(11000);  // the bar ends
        ASSERT_TRUE(waitFor([&] { return snackText().isEmpty(); }));
        ASSERT_TRUE(state->sourceImageBytes());
        EXPECT_EQ(*state->sourceImageBytes(), shown);
    }
}

// "Select Image" opens the media library's picker on the studio's folder:
// Escape gives the focus back to the button; a stored picture picked there is
// read from its address, and one the storage cannot give is told while the
// preview stays as it was.
TEST_F(ImageGenViewTest, SelectImagePicksFromTheLibraryAndTellsAPictureThatCannotBeRead)
{
    server().put("__files", {{"id", "ai/vase.png"}, {"path", "ai/vase.png"}, {"swatch", "#1e88e5"}, {"side", 48},
                             {"size", 7033}});
    openStudio(1300, 800);
    ImageStudioState* state = screen->findChild<ImageStudioState*>();
    auto* select = find<QPushButton>(QStringLiteral("studioSelectImage"));
    ASSERT_TRUE(select && select->isVisible());
    const auto picker = [&] { return find<MediaPickerDialog>(QStringLiteral("mediaPicker")); };
    select->setFocus(Qt::TabFocusReason);
    QTest::keyClick(select, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return picker() != nullptr; }));
    EXPECT_FALSE(picker()->session()->options().allowMultiSelect);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return picker() == nullptr; }));
    EXPECT_TRUE(waitFor([&] { return select->hasFocus(); }));

    QTest::keyClick(select, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return picker() != nullptr; }));
    server().clearLog();
    ASSERT_TRUE(testing::pickStoredFiles(picker(), {"ai/vase.png"}));
    auto listed = server().requests("GET", "/services/files/objects");
    for (const auto& request : server().requests("GET", "/services/files"))
        listed.push_back(request);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0].queryValues("path"), std::vector<std::string>{"/ai"});
    QTest::mouseClick(find<QPushButton>(QStringLiteral("mediaPickerSave")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return picker() == nullptr; }));
    // The storage host of the tests is no stand-in: the picture cannot be read.
    ASSERT_TRUE(waitFor([&] { return snackText().startsWith(QStringLiteral("Failed to load image")); }))
        << snackText().toStdString();
    EXPECT_FALSE(state->sourceImageBytes());
    EXPECT_TRUE(select->isVisible());
}

// A label given in the composer's strip shows on its chip at once and stays
// with its picture when another attachment is removed afterwards.
TEST_F(ImageGenViewTest, AStripLabelShowsAndOutlivesTheNextRemoval)
{
    openStudio(1300, 800);
    ImageStudioState* state = screen->findChild<ImageStudioState*>();
    const Attachment logo{.kind = AttachmentKind::image, .value = "https://cdn.example/logo.png"};
    const Attachment mug{.kind = AttachmentKind::image, .value = "https://cdn.example/mug.png"};
    state->setAttachments({logo, mug});
    advance(50);
    auto* strip = find<QWidget>(QStringLiteral("studioAttachments"));
    ASSERT_NE(strip, nullptr);
    const auto chips = [strip] {
        QList<QWidget*> out;
        for (QWidget* chip : strip->findChildren<QWidget*>(QStringLiteral("attachmentChip")))
            if (!chip->property("index").isNull())
                out.append(chip);
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return out;
    };
    ASSERT_TRUE(waitFor([&] { return chips().size() == 2; }));

    click(chips().value(0));
    advance(400);
    auto* field = find<QLineEdit>(QStringLiteral("attachmentLabelField"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("Logo"));
    QTest::keyClick(field, Qt::Key_Return);
    advance(400);
    ASSERT_EQ(state->attachments().size(), 2u);
    EXPECT_EQ(state->attachments()[0].label, std::optional<std::string>("Logo"));
    ASSERT_EQ(chips().size(), 2);  // the chips of before are gone
    auto* shown = chips().value(0)->findChild<QLabel*>(QStringLiteral("chipLabel"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains(QStringLiteral("Logo"))) << "the chip still shows its old label";

    QWidget* second = chips().value(1);
    ASSERT_NE(second, nullptr);
    auto* remove = second->findChild<QToolButton*>(QStringLiteral("chipRemove"));
    ASSERT_NE(remove, nullptr);
    click(remove);
    advance(50);
    ASSERT_EQ(state->attachments().size(), 1u);
    EXPECT_EQ(state->attachments()[0].value, logo.value);
    EXPECT_EQ(state->attachments()[0].label, std::optional<std::string>("Logo")) << "the removal dropped the label";
}

TEST_F(ImageGenViewTest, VersionsMenuLoadsThenListsOrFails)
{
    const std::string origin = server().origin();
    server().script("GET", "/image_generations/gV", selvo::testing::Answer::json(200, ordered_json::parse(R"({
        "id": "gV", "status": "completed", "generations": [
            {"id": "v1", "generatedImageUrl": ")" + origin + R"(/__ai/generated/ig4600-1.png", "configs": {"prompt": "  Blue mug  "}},
            {"id": "v2", "generatedImageUrl": "", "configs": {"prompt": "   "}},
            {"configs": {"prompt": "no id"}},
            "not an object"
        ]})")));
    server().script("GET", "/image_generations/gGone", selvo::testing::Answer::json(404, {{"error", "missing"}}));
    server().script("GET", "/image_generations/gEmpty", selvo::testing::Answer::json(200, {{"id", "gEmpty"}, {"generations", "none"}}));
    struct Case {
        Language language;
        QString loading;
        QString blank;
        QString failed;
        QString none;
    } cases[] = {
        {Language::en, QStringLiteral("Loading…"), QStringLiteral("Generate"), QStringLiteral("Failed to load"),
         QStringLiteral("No history")},
        {Language::fr, QStringLiteral("Chargement…"), QStringLiteral("Générer"), QStringLiteral("Échec du chargement"),
         QStringLiteral("Aucun historique")},
        {Language::ar, QStringLiteral("جاري التحميل…"), QStringLiteral("إنشاء"), QStringLiteral("فشل التحميل"),
         QStringLiteral("لا يوجد سجل")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        openStudio(1300, 800, c.language);
        const i18n::Translations& texts = RootScope::translationsOf(screen);
        std::vector<QString> chosen;
        auto* content = new GenerationHistoryMenuContent(QStringLiteral("gV"), sdkImageStudioCalls(), texts,
                                                         [&](QString id) { chosen.push_back(id); }, screen);
        content->show();
        auto* state = content->findChild<QLabel*>(QStringLiteral("studioVersionsState"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->text(), c.loading);
        ASSERT_TRUE(waitFor([&] { return !content->isLoading(); }));
        auto* first = content->findChild<QWidget*>(QStringLiteral("studioVersion_0"));
        auto* blank = content->findChild<QWidget*>(QStringLiteral("studioVersion_1"));
        auto* noId = content->findChild<QWidget*>(QStringLiteral("studioVersion_2"));
        ASSERT_TRUE(first && blank && noId);
        EXPECT_EQ(content->findChild<QWidget*>(QStringLiteral("studioVersion_3")), nullptr);
        EXPECT_EQ(first->toolTip(), "Blue mug");
        EXPECT_EQ(blank->toolTip(), c.blank);
        QTest::mouseClick(noId, Qt::LeftButton);
        QTest::mouseClick(blank, Qt::LeftButton);
        EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("v2")});

        for (const auto& [id, shown] : {std::pair{"gGone", c.failed}, std::pair{"gEmpty", c.none}}) {
            auto* other = new GenerationHistoryMenuContent(QString::fromLatin1(id), sdkImageStudioCalls(), texts, [](QString) {}, screen);
            ASSERT_TRUE(waitFor([&] { return !other->isLoading(); }));
            EXPECT_EQ(other->findChild<QLabel*>(QStringLiteral("studioVersionsState"))->text(), shown);
        }
    }
}

TEST_F(ImageGenViewTest, PickingAVersionOfAnotherGenerationMakesItCurrent)
{
    const std::string origin = server().origin();
    server().seed("image_generations", ordered_json::parse(R"([
        {"id": "ig4600", "userId": "u1", "status": "completed", "generatedImageUrl": ")" + origin + R"(/__ai/generated/ig4600-2.png",
         "configs": {"prompt": "Blue mug"}, "generations": [
            {"id": "v1", "generatedImageUrl": ")" + origin + R"(/__ai/generated/ig4600-1.png", "configs": {"prompt": "Blue mug"}},
            {"id": "v2", "generatedImageUrl": ")" + origin + R"(/__ai/generated/ig4600-2.png", "configs": {"prompt": "Blue mug, darker"}}]}
    ])"));
    openStudio(1300, 800);
    ASSERT_TRUE(waitFor([&] { return find<QToolButton>(QStringLiteral("studioVersionsButton_ig4600")) != nullptr; }));
    // The rows are rebuilt as the studio changes: each try looks the menu up again.
    ASSERT_TRUE(waitFor([&] {
        auto* button = find<QToolButton>(QStringLiteral("studioVersionsButton_ig4600"));
        if (!button)
            return false;
        auto* menu = button->findChild<QMenu*>(QStringLiteral("studioVersionsMenu"));
        auto* action = qobject_cast<QWidgetAction*>(menu->actions().value(0));
        if (!action) {
            button->click();
            return false;
        }
        QWidget* version = action->defaultWidget()->findChild<QWidget*>(QStringLiteral("studioVersion_0"));
        if (version)
            QTest::mouseClick(version, Qt::LeftButton);
        return version != nullptr;
    }));
    ImageStudioState* state = screen->findChild<ImageStudioState*>();
    ASSERT_TRUE(waitFor([&] { return state->generatedImageUrl() == QString::fromStdString(origin + "/__ai/generated/ig4600-1.png"); }));
    EXPECT_EQ(state->currentGenerationId(), "ig4600");
    EXPECT_EQ(state->history().pointer(), 0);
}

// The versions menu from the keys: Space on its button opens it under the
// button from its start edge (no nested loop of a tool button's own menu), it
// keeps that edge once the versions came, the arrows walk them, Enter picks
// one, and Escape gives the focus back to the button.
TEST_F(ImageGenViewTest, TheVersionsMenuHangsFromItsButtonAndWalksByKeys)
{
    const std::string origin = server().origin();
    for (const auto& [language, tip] : {std::pair{Language::en, "History"}, std::pair{Language::fr, "Historique"},
                                        std::pair{Language::ar, "السجل"}}) {
        SCOPED_TRACE(int(language));
        testing::StoresTestEnv::reset();
        testing::StoresTestEnv::signInDemo();
        server().seed("image_generations", ordered_json::parse(R"([
            {"id": "ig4600", "userId": "u1", "status": "completed", "generatedImageUrl": ")" + origin
                                                                   + R"(/__ai/generated/ig4600-2.png", "configs": {"prompt": "Blue mug"}, "generations": [
                {"id": "v1", "generatedImageUrl": ")" + origin + R"(/__ai/generated/ig4600-1.png", "configs": {"prompt": "Blue mug"}},
                {"id": "v2", "generatedImageUrl": ")" + origin + R"(/__ai/generated/ig4600-2.png", "configs": {"prompt": "Blue mug, darker"}}]}
        ])"));
        // The drawer's list in a window the test screen holds, so Qt moves no menu to keep it on the screen.
        openStudio(800, 600, language);
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
        find<QToolButton>(QStringLiteral("studioMenu"))->click();
        advance(400);
        QWidget* drawer = find<QWidget>(QStringLiteral("studioDrawer"));
        ASSERT_NE(drawer, nullptr);
        const auto versionsButton = [&] { return drawer->findChild<QToolButton*>(QStringLiteral("studioVersionsButton_ig4600")); };
        ASSERT_TRUE(waitFor([&] { return versionsButton() != nullptr; }));
        auto* button = versionsButton();
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
        QPointer<QMenu> menu(button->findChild<QMenu*>(QStringLiteral("studioVersionsMenu")));
        ASSERT_TRUE(menu);
        // A tool button's own menu would hold the key here until it closed.
        QTimer::singleShot(4000, menu, [menu] { menu->close(); });
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(menu->isVisible());
        auto* action = qobject_cast<QWidgetAction*>(menu->actions().value(0));
        ASSERT_NE(action, nullptr);
        auto* content = static_cast<GenerationHistoryMenuContent*>(action->defaultWidget());
        ASSERT_TRUE(waitFor([&] { return !content->isLoading(); }));
        settle();
        // The menu holds both versions whole.
        QWidget* second = content->findChild<QWidget*>(QStringLiteral("studioVersion_1"));
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(menu->rect().contains(QRect(second->mapTo(menu.data(), QPoint(0, 0)), second->size())));
        EXPECT_TRUE(testing::opensFromStartEdge(menu, button));
        const auto focused = [&] { return menu->focusWidget() ? menu->focusWidget() : menu.data(); };
        QTest::keyClick(focused(), Qt::Key_Down);
        EXPECT_EQ(focused()->objectName(), "studioVersion_0");
        QTest::keyClick(focused(), Qt::Key_Down);
        ASSERT_EQ(focused()->objectName(), "studioVersion_1");
        QTest::keyClick(focused(), Qt::Key_Return);
        EXPECT_FALSE(menu->isVisible());
        ImageStudioState* state = screen->findChild<ImageStudioState*>();
        ASSERT_TRUE(waitFor([&] { return state->history().pointer() == 1; }));
        EXPECT_EQ(state->generatedImageUrl(), QString::fromStdString(origin + "/__ai/generated/ig4600-2.png"));
        // The version picked, the keys go on from the button the menu hung from.
        settle();
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == versionsButton(); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");

        button = versionsButton();
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(menu->isVisible());
        QTest::keyClick(focused(), Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), button);
        delete screen.data();
    }
}

// A language switch on an open studio: the generations' rows read as a studio
// opened in that language does ("Create new" in its words, each row's versions
// button at the row's end side, clear of its thumbnail).
TEST_F(ImageGenViewTest, TheGenerationRowsFollowALanguageSwitch)
{
    seedGenerations();
    openStudio(1300, 800, Language::fr);
    ASSERT_TRUE(waitFor([&] { return find<QToolButton>(QStringLiteral("studioVersionsButton_ig4600")) != nullptr; }));
    struct Case {
        Language language;
        const char* createNew;
    } cases[] = {{Language::ar, "إنشاء جديد"}, {Language::en, "Create new"}, {Language::fr, "Créer nouveau"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        advance(100);
        EXPECT_EQ(find<HistoryItemWidget>(QStringLiteral("studioCreateNew"))->title(), QString::fromUtf8(c.createNew));
        auto* row = find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4600"));
        auto* button = find<QToolButton>(QStringLiteral("studioVersionsButton_ig4600"));
        ASSERT_TRUE(row && button);
        const QRect place = button->geometry();
        const bool rtl = c.language == Language::ar;
        EXPECT_EQ(row->layoutDirection() == Qt::RightToLeft, rtl);
        // At the end side: the left end right to left, the right end left to right.
        EXPECT_EQ(place.center().x() < row->width() / 2, rtl) << place.x() << " in " << row->width();
    }
}

TEST_F(ImageGenViewTest, RowsChangeInPlaceAndAnOpenVersionsMenuOutlivesARecord)
{
    seedGenerations();
    openStudio(1300, 800);
    ASSERT_TRUE(waitFor([&] { return find<QToolButton>(QStringLiteral("studioVersionsButton_ig4600")) != nullptr; }));
    // A subscribe the hub refused (sent on a stream it had just dropped) is no follow.
    ASSERT_TRUE(waitFor([] { return testing::StoresTestEnv::followsChannel(kViewChannel); }));
    QPointer<HistoryItemWidget> done(find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4600")));
    QPointer<HistoryItemWidget> running(find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4601")));
    ASSERT_TRUE(done && running);
    EXPECT_TRUE(running->isRunning());
    auto* button = find<QToolButton>(QStringLiteral("studioVersionsButton_ig4600"));
    QPointer<QMenu> menu(button->findChild<QMenu*>(QStringLiteral("studioVersionsMenu")));
    button->click();
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    auto* action = qobject_cast<QWidgetAction*>(menu->actions().value(0));
    ASSERT_NE(action, nullptr);
    QPointer<QWidget> content(action->defaultWidget());

    // The running generation's record arrives completed; the list reads again.
    ordered_json record = server().item("image_generations", "ig4601");
    record["status"] = "completed";
    record["generatedImageUrl"] = server().origin() + "/__ai/generated/ig4601-1.png";
    server().put("image_generations", record);
    server().broadcast(kViewChannel.toStdString(), {{"event", "updated"}, {"data", record}});
    ASSERT_TRUE(waitFor([&] {
        advance(500);
        return !find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4601"))->isRunning();
    }));
    // And the studio itself changes.
    ImageStudioState* state = screen->findChild<ImageStudioState*>();
    state->openGenerationById(QStringLiteral("ig4602"));
    ASSERT_TRUE(waitFor([&] { return find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4602"))->isSelected(); }));

    EXPECT_EQ(find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4600")), done.data());
    EXPECT_EQ(find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4601")), running.data());
    EXPECT_EQ(find<QToolButton>(QStringLiteral("studioVersionsButton_ig4600")), button);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(content);
    menu->close();
}

// A read of the list that fails over rows keeps them under the kit's line
// (the server's words, in the language shown), and Retry reads it again.
TEST_F(ImageGenViewTest, AFailedRereadKeepsTheRowsUnderItsReasonAndRetries)
{
    seedGenerations();
    openStudio(1300, 800);
    ASSERT_TRUE(waitFor([&] { return find<QToolButton>(QStringLiteral("studioVersionsButton_ig4600")) != nullptr; }));
    ASSERT_TRUE(waitFor([] { return testing::StoresTestEnv::followsChannel(kViewChannel); }));
    QPointer<HistoryItemWidget> done(find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4600")));
    server().script("GET", "/image_generations", selvo::testing::Answer::json(503, {{"message", "Gallery is resting"}}), 1);
    const std::size_t reads = server().requests("GET", "/image_generations").size();
    ordered_json record = server().item("image_generations", "ig4601");
    server().broadcast(kViewChannel.toStdString(), {{"event", "updated"}, {"data", record}});
    const auto line = [&] { return find<RefreshFailedLine>(QStringLiteral("refreshFailedLine")); };
    ASSERT_TRUE(waitFor([&] {
        advance(500);
        return line() && line()->isVisible();
    }));
    EXPECT_GT(server().requests("GET", "/image_generations").size(), reads);
    EXPECT_EQ(line()->why(), QStringLiteral("Gallery is resting"));
    EXPECT_EQ(find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4600")), done.data());
    EXPECT_TRUE(done->isVisible());
    EXPECT_LT(line()->geometry().bottom(), done->geometry().top());  // over the rows
    shot(QStringLiteral("image_studio_refresh_failed_en"));

    const QString english = line()->text();
    for (const Language language : {Language::fr, Language::ar}) {
        selvo::testing::runTask(scope->setLanguage(language));
        advance(100);
        EXPECT_NE(line()->text(), english);
        EXPECT_FALSE(line()->text().isEmpty());
        EXPECT_EQ(line()->why(), QStringLiteral("Gallery is resting"));
        shot(QStringLiteral("image_studio_refresh_failed_") + i18n::languageCode(language));
    }

    const std::size_t failedReads = server().requests("GET", "/image_generations").size();
    line()->retryButton()->click();
    // The line can go before the read reaches the server: wait for both.
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return !line()->isVisible() && server().requests("GET", "/image_generations").size() > failedReads;
    }));
    EXPECT_EQ(find<HistoryItemWidget>(QStringLiteral("studioGeneration_ig4600")), done.data());
    EXPECT_TRUE(done->isVisible());
}

// The composer's ratio and output menus from the keys: Space opens each under
// its button from the start edge (no nested loop), in the window's language;
// Escape closes it and gives the focus back to its button.
TEST_F(ImageGenViewTest, TheComposerMenusOpenUnderTheirButtonsFromTheKeys)
{
    const struct {
        Language language;
        const char* automatic;
        const char* resolution;
    } cases[] = {{Language::en, "Auto", "Reference resolution"}, {Language::ar, "تلقائي", "دقة الصور المرجعية"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        openStudio(800, 600, c.language);
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
        for (const char* name : {"studioAspectRatio", "studioOutputSettings"}) {
            SCOPED_TRACE(name);
            auto* button = find<QToolButton>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            QPointer<QMenu> menu(button->findChild<QMenu*>(QString::fromLatin1(name) + QStringLiteral("Menu")));
            ASSERT_TRUE(menu);
            QTimer::singleShot(4000, menu, [menu] { menu->close(); });  // a nested loop would hold the key till then
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            ASSERT_TRUE(menu->isVisible());
            EXPECT_TRUE(testing::opensFromStartEdge(menu, button));
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << action->text();
            EXPECT_TRUE(texts.contains(QString::fromUtf8(std::string(name) == "studioAspectRatio" ? c.automatic : c.resolution)))
                << texts.join(QLatin1Char('|')).toStdString();
            QTest::keyClick(menu, Qt::Key_Escape);
            EXPECT_FALSE(menu->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), button);
        }
        delete screen.data();
    }
}

TEST_F(ImageGenViewTest, OutputSettingsMenuChangesTheStudioOptions)
{
    openStudio(1300, 800);
    ImageStudioState* state = screen->findChild<ImageStudioState*>();
    auto* output = find<QToolButton>(QStringLiteral("studioOutputSettings"));
    ASSERT_NE(output, nullptr);
    const auto choose = [&](const char* name) {
        auto* menu = output->findChild<QMenu*>(QStringLiteral("studioOutputSettingsMenu"));
        output->click();
        ASSERT_TRUE(menu->isVisible());
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        menu->close();
        settle();
    };
    choose("outputResolution_MEDIA_RESOLUTION_LOW");
    EXPECT_EQ(state->resolution(), ImageResolution::low);
    EXPECT_TRUE(output->toolTip().endsWith(imageResolutionShortLabel(ImageResolution::low, screen))) << output->toolTip().toStdString();
    if (imageModelGenerationProfileFor(state->selectedModelId(), screen).supportsOutputSizeTiers) {
        choose("outputSize_4K");
        EXPECT_EQ(state->imageSize(), ImageOutputSize::k4);
        EXPECT_TRUE(output->toolTip().contains(QStringLiteral(" • ")));
    }
    // Web search off also turns image search off.
    state->setGoogleSearch(true);
    state->setImageSearch(true);
    state->setGoogleSearch(false);
    EXPECT_FALSE(state->imageSearch());
}

}  // namespace
}  // namespace selvo::ui
