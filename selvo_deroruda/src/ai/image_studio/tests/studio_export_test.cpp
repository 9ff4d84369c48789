// The studio's export actions and sheet against the stand-in: saved names,
// share and copy link, failures of the picture's fetch.

#include "selvo/selvo.h"
#include "selvo/realtime/realtime.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/ai/image_studio/studio_export_sheet.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_png.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

const QString kExportChannel = QStringLiteral("users/u1/image_generations");

class StudioExportActionsTest : public testing::StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        page = show(new QWidget);
        saver = scope->addHolder(new FileSaver(downloads.path()));
        sharing = static_cast<RecordingSharePlugin*>(scope->addHolder<SharePlugin>(new RecordingSharePlugin));
    }
    void TearDown() override
    {
        state.reset();
        waitFor([] { return sv.realtime->holds(kExportChannel) == 0; });
        StoresFixture::TearDown();
    }
    static selvo::testing::StandInServer& server() { return testing::StoresTestEnv::server(); }
    QString origin() const { return QString::fromStdString(server().origin()); }

    ImageStudioState& open()
    {
        state = std::make_unique<ImageStudioState>(page, ImageStudioState::Options{.calls = sdkImageStudioCalls()});
        state->start();
        return *state;
    }
    // A generation whose only picture is at `url` (its bytes not fetched yet,
    // or never when the address fails).
    void openGenerationShowing(const std::string& id, const QString& url)
    {
        server().script("GET", "/image_generations/" + id,
                        Answer::json(200, {{"id", id},
                                           {"status", "completed"},
                                           {"generatedImageUrl", url.toStdString()},
                                           {"generations", {{{"id", id + "-v1"},
                                                             {"generatedImageUrl", url.toStdString()},
                                                             {"configs", {{"prompt", "a mug"}}}}}}}));
        selvo::testing::runTask(state->openGenerationById(QString::fromStdString(id)));
        ASSERT_EQ(state->generatedImageUrl(), url);
        ASSERT_FALSE(state->sourceImageBytes());  // only the address is left to export from
    }
    bool sheetCloses()
    {
        return waitFor([&] {
            advance(50);
            return find<QWidget>(QStringLiteral("studioExportSheet")) == nullptr;
        });
    }
    QStringList savedFiles() const { return QDir(downloads.path()).entryList(QDir::Files); }
    void clearSnacks()
    {
        for (int i = 0; i < 10 && scope->snackBars()->isShowing(); ++i) {
            advance(12000);
            settle();
        }
    }

    QWidget* page = nullptr;
    QTemporaryDir downloads;
    FileSaver* saver = nullptr;
    RecordingSharePlugin* sharing = nullptr;
    std::unique_ptr<ImageStudioState> state;
};

TEST_F(StudioExportActionsTest, DownloadSavesUnderTheTypedNameOnly)
{
    open();
    selvo::testing::runTask(state->loadImageFromUrl(origin() + "/__ai/generated/ig4600-1.png"));
    ASSERT_TRUE(state->sourceImageBytes());
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"summer.webp", "summer.webp.png"},
        {"Poster.Png", "Poster.Png"},
        {"a/b:c", "abc.png"},
        {"../../evil", "evil.png"},
    };
    for (const auto& c : cases) {
        clearSnacks();
        selvo::testing::runTask(state->exportDownload(QString::fromUtf8(c.typed)));
        EXPECT_TRUE(savedFiles().contains(QString::fromUtf8(c.saved))) << c.typed << " " << savedFiles().join(',').toStdString();
        EXPECT_EQ(snackText(), QStringLiteral("✅ Saved"));
    }
    for (const QString& file : savedFiles())
        EXPECT_FALSE(file.contains('/') || file.contains(':')) << file.toStdString();
}

TEST_F(StudioExportActionsTest, ShareAndCopyLink)
{
    open();
    const QString url = origin() + "/__ai/generated/ig4600-1.png";
    selvo::testing::runTask(state->loadImageFromUrl(url));
    selvo::testing::runTask(state->exportShare(QStringLiteral("poster")));
    ASSERT_EQ(sharing->shared.size(), 1u);
    ASSERT_TRUE(sharing->shared[0].file);
    EXPECT_EQ(sharing->shared[0].file->mimeType, "image/png");
    EXPECT_EQ(sharing->shared[0].file->name, "poster.png");
    EXPECT_EQ(sharing->shared[0].file->bytes, *state->sourceImageBytes());
    EXPECT_EQ(sharing->shared[0].text, url);

    state->exportCopyLink();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), url);
    EXPECT_EQ(snackText(), "Image link copied");
}

TEST_F(StudioExportActionsTest, APictureThatCannotBeFetched)
{
    open();
    // 404: Download has nothing to save; Share falls back to the link.
    const QString missing = origin() + "/__ai/missing.png";
    server().script("GET", "/__ai/missing.png", Answer::json(404, {{"error", "gone"}}));
    openGenerationShowing("gX1", missing);
    selvo::testing::runTask(state->exportDownload(QString()));
    EXPECT_EQ(snackText(), "Failed to load image");
    EXPECT_TRUE(savedFiles().isEmpty());
    clearSnacks();
    selvo::testing::runTask(state->exportShare(QString()));
    ASSERT_EQ(sharing->shared.size(), 1u);
    EXPECT_FALSE(sharing->shared[0].file);
    EXPECT_EQ(sharing->shared[0].text, missing);

    // A network error: both report and neither saves nor shares.
    clearSnacks();
    openGenerationShowing("gX2", QStringLiteral("http://127.0.0.1:1/down.png"));
    selvo::testing::runTask(state->exportDownload(QString()));
    EXPECT_EQ(snackText(), "Failed to load image");
    clearSnacks();
    selvo::testing::runTask(state->exportShare(QString()));
    EXPECT_EQ(snackText(), "Failed to share image");
    EXPECT_EQ(sharing->shared.size(), 1u);
    EXPECT_FALSE(state->isLoaderShown());
}

// Publish on the sheet patches the generation shown and closes the sheet; a
// sheet closed by Escape while the patch is on its way still lets its answer
// publish, and a refused patch is told.
TEST_F(StudioExportActionsTest, ThePublishTileAnswersAlsoAfterTheSheetWasClosed)
{
    open();
    const struct {
        const char* id;
        bool refused;
        bool closedMeanwhile;
    } cases[] = {{"gP1", false, false}, {"gP2", false, true}, {"gP3", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        clearSnacks();
        openGenerationShowing(c.id, origin() + "/__ai/generated/ig4600-1.png");
        ASSERT_FALSE(state->isPublished());
        selvo::testing::AnswerGate gate;
        Answer patched = c.refused ? Answer::json(500, {{"message", "down"}})
                                   : Answer::json(200, {{"id", c.id}, {"status", "published"}});
        if (c.closedMeanwhile)
            patched.held = gate.held();
        server().script("PATCH", std::string("/image_generations/") + c.id, patched, 1);
        showStudioExportSheet(state.get(), page);
        advance(400);
        auto* publish = find<QAbstractButton>(QStringLiteral("studioExportPublish"));
        ASSERT_TRUE(publish && publish->isEnabled());
        publish->click();
        ASSERT_TRUE(waitFor([&] { return !server().requests("PATCH", std::string("/image_generations/") + c.id).empty(); }));
        if (c.closedMeanwhile) {
            QTest::keyClick(find<QWidget>(QStringLiteral("studioExportSheet")), Qt::Key_Escape);
            ASSERT_TRUE(sheetCloses());
            EXPECT_FALSE(state->isPublished());
            gate.open();
        }
        ASSERT_TRUE(sheetCloses());
        ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
        EXPECT_EQ(state->isPublished(), !c.refused);
        EXPECT_EQ(snackText() == "Published", !c.refused) << snackText().toStdString();
    }
}

// A publish answered after the studio moved on (another generation opened, a
// new session) tells its outcome but leaves the status shown to what is shown.
TEST_F(StudioExportActionsTest, APublishAnsweredAfterTheStudioMovedOnKeepsTheStatusShown)
{
    open();
    const struct {
        const char* id;
        std::function<void()> moveOn;
        std::optional<QString> shown;  // the generation on screen afterwards
    } cases[] = {
        {"gP4", [&] { openGenerationShowing("gP5", origin() + "/__ai/generated/ig4600-2.png"); }, QStringLiteral("gP5")},
        {"gP6", [&] { state->startNewGeneration(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        clearSnacks();
        openGenerationShowing(c.id, origin() + "/__ai/generated/ig4600-1.png");
        selvo::testing::AnswerGate gate;
        Answer patched = Answer::json(200, {{"id", c.id}, {"status", "published"}});
        patched.held = gate.held();
        const std::string path = std::string("/image_generations/") + c.id;
        server().script("PATCH", path, patched, 1);
        bool done = false;
        [](ImageStudioState* studio, bool& ended) -> QCoro::Task<> {
            co_await studio->setPublished(true);
            ended = true;
        }(state.get(), done);
        ASSERT_TRUE(waitFor([&] { return !server().requests("PATCH", path).empty(); }));
        c.moveOn();
        gate.open();
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(state->currentGenerationId(), c.shown);
        EXPECT_FALSE(state->isPublished());
        EXPECT_EQ(snackText(), "Published");
    }
}

TEST_F(StudioExportActionsTest, TheSheetShowsWhatCanBeDoneAndClosesAfterTheAction)
{
    for (const auto& [language, code] : {std::pair{Language::en, "en"}, {Language::ar, "ar"}, {Language::fr, "fr"}}) {
        openScreen(1000, 760, language);
        page = show(new QWidget);
        saver = scope->addHolder(new FileSaver(downloads.path()));
        sharing = static_cast<RecordingSharePlugin*>(scope->addHolder<SharePlugin>(new RecordingSharePlugin));
        open();
        // Dropped bytes only: share and download, no link, no publish.
        state->setSourceImage(QByteArray::fromStdString(selvo::testing::standInPng(40, 90, 200, 64, 64)));
        showStudioExportSheet(state.get(), page);
        advance(400);
        auto* share = find<QAbstractButton>(QStringLiteral("studioExportShare"));
        ASSERT_NE(share, nullptr);
        EXPECT_TRUE(share->isEnabled());
        EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("studioExportDownload"))->isEnabled());
        EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("studioExportCopyLink"))->isEnabled());
        EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("studioExportPublish"))->isEnabled());
        const QString shareName = code == std::string("ar")   ? QStringLiteral("مشاركة")
                                  : code == std::string("fr") ? QStringLiteral("Partager")
                                                              : QStringLiteral("Share");
        EXPECT_EQ(share->toolTip(), shareName);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("image_studio_export_sheet_%1").arg(code));
        auto* name = find<QLineEdit>(QStringLiteral("studioExportName"));
        name->setText(QStringLiteral("  flyer  "));
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return savedFiles().contains("flyer.png"); }));
        ASSERT_TRUE(sheetCloses());
        QFile::remove(QDir(downloads.path()).filePath("flyer.png"));
        // The close button runs nothing.
        showStudioExportSheet(state.get(), page);
        advance(400);
        find<QAbstractButton>(QStringLiteral("studioExportClose"))->click();
        ASSERT_TRUE(sheetCloses());
        EXPECT_TRUE(savedFiles().isEmpty());
        EXPECT_TRUE(sharing->shared.empty());
        state.reset();
        waitFor([] { return sv.realtime->holds(kExportChannel) == 0; });
    }
}

}  // namespace
}  // namespace selvo::ui
