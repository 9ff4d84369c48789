// The recording overlay over a fake recorder and player: the level meter, the
// release, preview and upload, the failures and the anchor that goes away.

#include "selvo_deroruda/src/ai/ai_kit/fake_audio_player.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_overlay.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_preview_dialog.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/tests/fake_recorder.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/stand_in/logged_parts.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace selvo::ui {
namespace {

using testing::FakeRecorder;

class RecordOverlayTest : public testing::KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        install();
    }
    void install()
    {
        fake = new FakeRecorder;
        scope->addHolder<MicrophoneRecorder>(fake);
        scope->addHolder(new FileSaver(downloads.path()));
        auto* players = new FakeAudioPlayerMaker;
        players->durationMs = 2000;
        scope->addHolder<AudioPlayerMaker>(players);
        page = new QWidget(window.get());
        page->setGeometry(0, 0, 800, 600);
        anchor = new AnchoredRecordButton(sdkRecordingCalls(), 
            [this](std::optional<std::vector<Attachment>> result) {
                ++calls;
                entryGoneAtCall = overlayEntry() == nullptr;
                this->result = std::move(result);
            },
            8, page);
        anchor->move(300, 480);
        page->show();
        calls = 0;
        result.reset();
    }
    [[nodiscard]] RecordOverlay* overlayEntry() const
    {
        for (OverlayEntry* entry : overlay()->entries())
            if (auto* found = qobject_cast<RecordOverlay*>(entry))
                return found;
        return nullptr;
    }
    // Taps the anchor and lets the overlay start recording.
    RecordOverlay* startRecording(QByteArray bytes = QByteArray(4096, '\0'))
    {
        fake->bytes = std::move(bytes);
        click(anchor);
        settle();
        return overlayEntry();
    }
    void releaseOnCircle(RecordOverlay* entry)
    {
        QTest::mousePress(entry, Qt::LeftButton, {}, QPoint(48, 48));
        QTest::mouseRelease(entry, Qt::LeftButton, {}, QPoint(48, 48));
        settle();
    }
    [[nodiscard]] RecordPreviewDialog* preview() const
    {
        return find<RecordPreviewDialog>(QStringLiteral("recordPreviewDialog"));
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(QString::fromLatin1(name)); }
    [[nodiscard]] static QStringList leftoverRecordings()
    {
        return QDir(QDir::tempPath()).entryList({"recording_*.wav", "preview_*_audio_*.wav"}, QDir::Files);
    }

    QTemporaryDir downloads;
    FakeRecorder* fake = nullptr;
    QWidget* page = nullptr;
    AnchoredRecordButton* anchor = nullptr;
    int calls = 0;
    bool entryGoneAtCall = false;
    std::optional<std::vector<Attachment>> result;
};

TEST(RecordLevel, DecibelsBecomeTheWaveLevel)
{
    const std::pair<double, double> cases[] = {
        {-30, 0.5}, {-12, 0.8}, {-75, 0}, {-60, 0}, {-45, 0.25}, {-6, 0.9}, {3, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const auto& [db, level] : cases)
        EXPECT_DOUBLE_EQ(normalizeRecordLevel(db), level) << db;
}

TEST(RecordLevel, WaveDepthFollowsTheLevel)
{
    const auto reach = [](double level) {
        const QPainterPath path = waveCirclePath(QSizeF(96, 96), level, 0);
        double most = 0;
        for (int i = 0; i < path.elementCount(); ++i)
            most = std::max(most, std::hypot(path.elementAt(i).x - 48, path.elementAt(i).y - 48));
        return most;
    };
    EXPECT_NEAR(reach(0), 34 + 4.2, 0.05);
    EXPECT_NEAR(reach(1), 34 + 14, 0.05);
    EXPECT_EQ(waveCirclePath(QSizeF(96, 96), 0.5, 0.25).elementCount(), 81);  // the last point closes on the first
}

TEST_F(RecordOverlayTest, RecordsPreviewsAndAttachesOnce)
{
    auto& server = testing::resetMediaServer();
    EXPECT_EQ(anchor->toolTip(), QStringLiteral("Hold to record"));
    RecordOverlay* entry = startRecording();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->phase(), RecordOverlay::Phase::recording);
    EXPECT_TRUE(fake->recording);
    // The circle sits over the anchor's centre and covers only itself.
    EXPECT_EQ(entry->geometry(), QRect(320 - 48, 500 - 48, 96, 96));
    anchor->move(200, 300);
    settle();
    EXPECT_EQ(entry->geometry().center(), QRect(200, 300, 40, 40).center());

    const std::pair<double, double> levels[] = {
        {-30, 0.5}, {-12, 0.8}, {-75, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& [db, level] : levels) {
        fake->level = db;
        advance(80);
        EXPECT_DOUBLE_EQ(entry->level(), level) << db;
    }
    // A press elsewhere acts there and the recording goes on.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_EQ(entry->phase(), RecordOverlay::Phase::recording);

    const QString recording = fake->path;
    releaseOnCircle(entry);
    EXPECT_EQ(entry->phase(), RecordOverlay::Phase::preparing);
    EXPECT_EQ(fake->stops, 1);
    EXPECT_EQ(fake->releases, 1);
    EXPECT_TRUE(entry->waveShown());  // the last level was above 0
    releaseOnCircle(entry);           // a second release during the stop does nothing
    advance(590);
    EXPECT_EQ(preview(), nullptr);
    advance(10);
    ASSERT_NE(preview(), nullptr);
    EXPECT_FALSE(QFile::exists(recording));

    server.clearLog();
    click(button("previewAttach"));
    ASSERT_TRUE(testing::waitUntil([&] { return calls > 0; }));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(entryGoneAtCall);
    const auto posts = server.requests("POST", "/services/files");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(selvo::testing::loggedPart(posts[0].body, "folder").data, "/ai/audio");
    const auto part = selvo::testing::loggedPart(posts[0].body, "file");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^audio_\\d{13}\\.wav$"))
                    .match(QString::fromStdString(part.fileName))
                    .hasMatch());
    EXPECT_EQ(part.data.size(), 2092u);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ((*result)[0].kind, AttachmentKind::audio);
    EXPECT_NE((*result)[0].value.find("/ai/audio/audio_"), std::string::npos);
    EXPECT_TRUE(leftoverRecordings().isEmpty());
}

TEST_F(RecordOverlayTest, ReleaseBeforeTheStartDoesNothing)
{
    fake->bytes = QByteArray(4096, '\0');
    click(anchor);  // the overlay starts on its first frame
    RecordOverlay* entry = overlayEntry();
    ASSERT_NE(entry, nullptr);
    if (entry->phase() == RecordOverlay::Phase::starting) {
        entry->release();
        settle();
    }
    EXPECT_EQ(entry->phase(), RecordOverlay::Phase::recording);
    advance(5000);
    EXPECT_EQ(entry->phase(), RecordOverlay::Phase::recording);
    releaseOnCircle(entry);
    EXPECT_EQ(entry->phase(), RecordOverlay::Phase::preparing);
    overlay()->remove(entry);
    settle();
}

TEST_F(RecordOverlayTest, FailuresCloseWithNoneAndUploadNothing)
{
    struct Case {
        const char* name;
        std::function<void(FakeRecorder&)> arrange;
        QByteArray bytes;
        QString message;
        bool reachesPreview;
    };
    const Case cases[] = {
        {"permission refused", [](FakeRecorder& f) { f.granted = false; }, {},
         QStringLiteral("Microphone permission is required to record."), false},
        {"device fails", [](FakeRecorder& f) { f.startError = "busy"; }, {},
         QStringLiteral("Failed to start recording: The microphone could not be opened"), false},
        {"too short", [](FakeRecorder&) {}, QByteArray(300, '\0'),
         QStringLiteral("Recording too short or failed. Try again."), true},
        {"not converted", [](FakeRecorder&) {}, QByteArray(2046, '\0'),
         QStringLiteral("Recording too short or failed. Try again."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(800, 600);
        install();
        auto& server = testing::resetMediaServer();
        c.arrange(*fake);
        RecordOverlay* entry = startRecording(c.bytes);
        if (c.reachesPreview) {
            ASSERT_NE(entry, nullptr);
            releaseOnCircle(entry);
            advance(600);
        }
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(snackText(), c.message);
        EXPECT_EQ(preview(), nullptr);
        EXPECT_EQ(overlayEntry(), nullptr);
        EXPECT_TRUE(server.requests("POST", "/services/files").empty());
        EXPECT_FALSE(fake->started);
        EXPECT_TRUE(leftoverRecordings().isEmpty());
    }
}

// The anchor's hint and the overlay's refusals read the window's language.
TEST_F(RecordOverlayTest, HintAndRefusalsSpeakTheWindowsLanguage)
{
    struct Case {
        Language language;
        QString hint;
        QString permission;
        QString tooShort;
    } cases[] = {
        {Language::ar, QStringLiteral("اضغط مطولًا للتسجيل"), QStringLiteral("يلزم إذن الميكروفون للتسجيل."),
         QStringLiteral("التسجيل قصير جدًا أو فشل. حاول مرة أخرى.")},
        {Language::fr, QStringLiteral("Maintenez pour enregistrer"),
         QStringLiteral("L'autorisation du microphone est nécessaire pour enregistrer."),
         QStringLiteral("Enregistrement trop court ou échoué. Réessayez.")},
        {Language::en, QStringLiteral("Hold to record"), QStringLiteral("Microphone permission is required to record."),
         QStringLiteral("Recording too short or failed. Try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        open(800, 600, c.language);
        install();
        EXPECT_EQ(anchor->toolTip(), c.hint);
        fake->granted = false;
        startRecording();
        EXPECT_EQ(snackText(), c.permission);
        advance(5000);  // the snack bar goes

        open(800, 600, c.language);
        install();
        RecordOverlay* entry = startRecording(QByteArray(300, '\0'));
        ASSERT_NE(entry, nullptr);
        releaseOnCircle(entry);
        advance(600);
        EXPECT_EQ(snackText(), c.tooShort);
    }
}

TEST_F(RecordOverlayTest, NotNowAndAFailedUploadGiveNone)
{
    auto& server = testing::resetMediaServer();
    releaseOnCircle(startRecording());
    advance(600);
    click(button("previewNotNow"));
    ASSERT_TRUE(testing::waitUntil([&] { return calls > 0; }));
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(server.requests("POST", "/services/files").empty());

    calls = 0;
    releaseOnCircle(startRecording());
    advance(600);
    server.script("POST", "/services/files", {.status = 500, .body = R"({"message":"Disk full"})"}, 1);
    click(button("previewAttach"));
    ASSERT_TRUE(testing::waitUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(snackText().startsWith(QLatin1String("Upload failed: "))) << snackText().toStdString();
    EXPECT_TRUE(leftoverRecordings().isEmpty());
}

TEST_F(RecordOverlayTest, LeavingThePageReleasesTheMicrophone)
{
    auto& server = testing::resetMediaServer();
    struct Case {
        const char* name;
        bool inPreview;
        std::function<void(RecordOverlayTest&)> leave;
    };
    const Case cases[] = {
        {"page hidden while recording", false, [](RecordOverlayTest& t) { t.page->hide(); }},
        {"page deleted while recording", false, [](RecordOverlayTest& t) { delete t.page; }},
        {"page deleted in the preview", true, [](RecordOverlayTest& t) { delete t.page; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(800, 600);
        install();
        server.clearLog();
        RecordOverlay* entry = startRecording();
        ASSERT_NE(entry, nullptr);
        advance(1000);
        const QString recording = fake->path;
        EXPECT_TRUE(QFile::exists(recording));
        if (c.inPreview) {
            releaseOnCircle(entry);
            advance(600);
            ASSERT_NE(preview(), nullptr);
        }
        c.leave(*this);
        settle();
        advance(300);
        EXPECT_EQ(fake->stops, 1);
        EXPECT_EQ(fake->releases, 1);
        EXPECT_FALSE(fake->started);
        EXPECT_FALSE(QFile::exists(recording));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(overlayEntry(), nullptr);
        EXPECT_EQ(preview(), nullptr);
        EXPECT_TRUE(server.requests("POST", "/services/files").empty());
        EXPECT_TRUE(leftoverRecordings().isEmpty());
    }
}

TEST_F(RecordOverlayTest, AsATaskItGivesTheUploadOrNothing)
{
    testing::resetMediaServer();
    auto* voiceNote = new QPushButton(QStringLiteral("Voice"), page);
    voiceNote->setGeometry(500, 100, 60, 30);
    voiceNote->show();
    std::optional<std::vector<Attachment>> got;
    auto awaitOne = [&]() -> QCoro::Task<> {
        auto recording = recordWithOverlay(voiceNote, sdkRecordingCalls());
        got = co_await std::move(recording);
    };
    fake->bytes = QByteArray(4096, '\0');
    auto first = awaitOne();
    settle();
    RecordOverlay* entry = overlayEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->geometry().center(), voiceNote->geometry().center());
    releaseOnCircle(entry);
    advance(600);
    click(button("previewAttach"));
    ASSERT_TRUE(testing::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->size(), 1u);

    got.reset();
    auto second = awaitOne();
    settle();
    ASSERT_NE(overlayEntry(), nullptr);
    delete page;
    ASSERT_TRUE(testing::waitUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->empty());
    EXPECT_TRUE(leftoverRecordings().isEmpty());
}

TEST_F(RecordOverlayTest, Screenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        open(800, 600, language);
        install();
        const QString tag = QString::fromLatin1(language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en");
        auto* label = new QLabel(QStringLiteral("Prompt"), page);
        label->setGeometry(40, 470, 240, 60);
        label->show();
        RecordOverlay* entry = startRecording();
        fake->level = -14;
        advance(400);
        shot(QStringLiteral("ai_recording_overlay_") + tag);
        releaseOnCircle(entry);
        advance(200);
        shot(QStringLiteral("ai_recording_overlay_preparing_") + tag);
        advance(400);
        shot(QStringLiteral("ai_recording_overlay_preview_") + tag);
        click(button("previewNotNow"));
        ASSERT_TRUE(testing::waitUntil([&] { return calls > 0; }));
    }
}

}  // namespace
}  // namespace selvo::ui
