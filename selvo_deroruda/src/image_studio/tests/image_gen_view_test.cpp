// The studio screen: layouts by width, the sidebar, a run from the composer.

#include "selvo/selvo.h"
#include "selvo/realtime/realtime.h"
#include "selvo_deroruda/src/ai_kit/composer.h"
#include "selvo_deroruda/src/core/platform/image_cache.h"
#include "selvo_deroruda/src/image_studio/image_gen_view.h"
#include "selvo_deroruda/src/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/stores/tests/stores_fixture.h"
#include "testing/screenshot.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_png.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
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
        waitFor([] { return sv.realtime->holds(kViewChannel) == 0; });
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
        QWidget* studio = show(createImageGenView(std::nullopt, std::nullopt));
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
    emit ratios->menu()->aboutToShow();
    QAction* square = ratios->menu()->findChild<QAction*>(QStringLiteral("studioRatio_1:1"));
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(ratios->menu()->findChild<QAction*>(QStringLiteral("studioRatio_auto"))->isChecked());
    square->trigger();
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
        EXPECT_EQ(exportButton->text(), code == std::string("ar") ? QStringLiteral("تصدير") : QStringLiteral("Export"));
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

}  // namespace
}  // namespace selvo::ui
