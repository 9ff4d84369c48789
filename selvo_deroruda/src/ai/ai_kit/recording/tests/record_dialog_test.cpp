// The recording dialog over a fake recorder: phases, the read after the stop,
// the copy into Downloads, the upload and its failures, the microphone's release.

#include "selvo_deroruda/src/ai/ai_kit/fake_audio_player.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_audio_dialog.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/tests/fake_recorder.h"
#include "selvo_deroruda/src/ai/ai_kit/recording_seams.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/stand_in/logged_parts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace selvo::ui {
namespace {

using testing::FakeRecorder;

class RecordDialogTest : public testing::KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        install();
    }
    void install()
    {
        recorder = scope->addHolder<MicrophoneRecorder>(new FakeRecorder);
        fake = static_cast<FakeRecorder*>(recorder);
        scope->addHolder(new FileSaver(downloads.path()));
        scope->addHolder<AudioPlayerMaker>(new FakeAudioPlayerMaker);
    }

    RecordAudioDialog* openDialog()
    {
        result.reset();
        finished = false;
        run = [this]() -> QCoro::Task<> {
            RecordDialogOptions options{.calls = sdkRecordingCalls()};
            result = co_await showRecordAudioDialog(window.get(), std::move(options));
            finished = true;
        };
        task.emplace(run());
        advance(200);
        return find<RecordAudioDialog>(QStringLiteral("recordAudioDialog"));
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(QString::fromLatin1(name)); }
    QString label(const char* name) const
    {
        auto* l = find<QLabel>(QString::fromLatin1(name));
        return l && l->isVisible() ? l->text() : QString();
    }
    QStringList downloaded() const { return QDir(downloads.path()).entryList(QDir::Files); }

    // Starts, waits `ms` on the clock and stops with `bytes` recorded.
    void record(RecordAudioDialog* dialog, QByteArray bytes, int ms = 1500)
    {
        fake->bytes = std::move(bytes);
        dialog->toggleRecording();
        advance(ms);
        dialog->toggleRecording();
    }

    QTemporaryDir downloads;
    MicrophoneRecorder* recorder = nullptr;
    FakeRecorder* fake = nullptr;
    std::function<QCoro::Task<>()> run;
    std::optional<QCoro::Task<>> task;
    std::optional<std::vector<Attachment>> result;
    bool finished = false;
};

TEST_F(RecordDialogTest, RecordsCopiesAndUploads)
{
    auto& server = testing::resetMediaServer();
    RecordAudioDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(label("recordHint"), QStringLiteral("Tap to start recording"));
    fake->bytes = QByteArray(4096, '\0');
    dialog->toggleRecording();
    EXPECT_EQ(dialog->phase(), RecordAudioDialog::Phase::recording);
    EXPECT_TRUE(label("recordBadge").endsWith(QLatin1String("REC")));
    EXPECT_EQ(label("recordClock"), QStringLiteral("00:00"));
    EXPECT_FALSE(button("recordClose")->isVisible());
    advance(2500);
    EXPECT_EQ(label("recordClock"), QStringLiteral("00:02"));
    advance(73000);
    EXPECT_EQ(label("recordClock"), QStringLiteral("01:15"));
    const QString tempFile = fake->path;
    EXPECT_TRUE(QFile::exists(tempFile));

    dialog->toggleRecording();
    EXPECT_EQ(fake->stops, 1);
    EXPECT_EQ(fake->releases, 1);
    advance(390);
    EXPECT_TRUE(downloaded().isEmpty());
    advance(10);
    // Copied at once, before any press; the recorder's own file is gone.
    ASSERT_EQ(downloaded().size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^recording_\\d{13}\\.wav$")).match(downloaded()[0]).hasMatch());
    EXPECT_EQ(QFileInfo(QDir(downloads.path()).filePath(downloaded()[0])).size(), 2092);
    EXPECT_FALSE(QFile::exists(tempFile));
    EXPECT_EQ(dialog->phase(), RecordAudioDialog::Phase::stopped);
    EXPECT_TRUE(label("recordPreviewLabel").endsWith(QLatin1String("01:15")));
    EXPECT_TRUE(snackText().contains(
        QStringLiteral("Saved to ") + QDir::toNativeSeparators(QDir(downloads.path()).filePath(downloaded()[0]))));

    server.clearLog();
    click(button("recordSave"));
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    const auto posts = server.requests("POST", "/services/files");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(selvo::testing::loggedPart(posts[0].body, "folder").data, "/ai/audio");
    const auto filePart = selvo::testing::loggedPart(posts[0].body, "file");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^recording_\\d{13}\\.wav$"))
                    .match(QString::fromStdString(filePart.fileName))
                    .hasMatch());
    EXPECT_EQ(filePart.data.size(), 2092u);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ((*result)[0].kind, AttachmentKind::audio);
    EXPECT_NE((*result)[0].value.find("/ai/audio/recording_"), std::string::npos);
}

TEST_F(RecordDialogTest, FailuresEndInIdleOrKeepTheRecording)
{
    struct Case {
        const char* name;
        std::function<void(FakeRecorder&)> arrange;
        QByteArray bytes;
        QString error;
        bool snack;
    };
    const Case cases[] = {
        {"under 1024 bytes", [](FakeRecorder&) {}, QByteArray(1000, '\0'), QStringLiteral("Recording produced no file."),
         false},
        {"odd length", [](FakeRecorder&) {}, QByteArray(2046, '\0'), QStringLiteral("Recording could not be prepared."),
         false},
        {"permission refused", [](FakeRecorder& f) { f.granted = false; }, {},
         QStringLiteral("Microphone permission is required to record."), true},
        {"device fails", [](FakeRecorder& f) { f.startError = "busy"; }, {},
         QStringLiteral("Failed to start recording: The microphone could not be opened"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(800, 600);
        install();
        c.arrange(*fake);
        RecordAudioDialog* dialog = openDialog();
        record(dialog, c.bytes);
        advance(400);
        EXPECT_EQ(dialog->phase(), RecordAudioDialog::Phase::idle);
        EXPECT_EQ(dialog->errorText(), c.error);
        EXPECT_EQ(label("recordError"), c.error);
        EXPECT_EQ(snackText().contains(c.error), c.snack);
        EXPECT_TRUE(downloaded().isEmpty());
        EXPECT_FALSE(fake->started);
        if (!fake->path.isEmpty()) {
            EXPECT_FALSE(QFile::exists(fake->path));
        }
        click(button("recordClose"));
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
        EXPECT_FALSE(result.has_value());
    }
}

// What went wrong, in the dialog and its bar, reads as the language switched
// to while it shows.
TEST_F(RecordDialogTest, FailuresFollowALanguageSwitch)
{
    const struct {
        const char* name;
        std::function<void(FakeRecorder&)> arrange;
        QByteArray bytes;
        QString french;
        bool snack;
    } cases[] = {
        {"under 1024 bytes", [](FakeRecorder&) {}, QByteArray(1000, '\0'),
         QStringLiteral("L'enregistrement n'a produit aucun fichier."), false},
        {"device fails", [](FakeRecorder& f) { f.startError = "busy"; }, {},
         QStringLiteral("Impossible de démarrer l'enregistrement : Le microphone n'a pas pu être ouvert"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(800, 600);
        install();
        c.arrange(*fake);
        RecordAudioDialog* dialog = openDialog();
        record(dialog, c.bytes);
        advance(400);
        ASSERT_FALSE(dialog->errorText().isEmpty());
        selvo::testing::runTask(scope->setLanguage(Language::fr));
        settle();
        EXPECT_EQ(label("recordError"), c.french);
        EXPECT_EQ(dialog->errorText(), c.french);
        if (c.snack) {
            EXPECT_TRUE(snackText().contains(c.french)) << snackText().toStdString();
        }
        click(button("recordClose"));
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    }
}

TEST_F(RecordDialogTest, FailedUploadKeepsTheRecordingForAnotherSave)
{
    auto& server = testing::resetMediaServer();
    RecordAudioDialog* dialog = openDialog();
    record(dialog, QByteArray(4096, '\0'));
    advance(400);
    server.script("POST", "/services/files", {.status = 500, .body = R"({"message":"Disk full"})"}, 1);
    click(button("recordSave"));
    ASSERT_TRUE(testing::waitUntil([&] { return dialog->errorText().startsWith(QLatin1String("Upload failed: ")); }));
    EXPECT_EQ(dialog->phase(), RecordAudioDialog::Phase::stopped);
    EXPECT_TRUE(button("recordSave")->isEnabled());
    EXPECT_EQ(button("recordSave")->text(), QStringLiteral("Save"));
    EXPECT_FALSE(finished);
    click(button("recordSave"));
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->size(), 1u);
    EXPECT_EQ(server.requests("POST", "/services/files").size(), 2u);
}

TEST_F(RecordDialogTest, ClosingReleasesTheMicrophoneAndTheFile)
{
    RecordAudioDialog* dialog = openDialog();
    fake->bytes = QByteArray(4096, '\0');
    dialog->toggleRecording();
    advance(1000);
    // Escape is refused while recording.
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(finished);
    const QString path = fake->path;
    topRoute()->dismiss();
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    advance(400);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(fake->stops, 1);
    EXPECT_EQ(fake->releases, 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(downloaded().isEmpty());
}

TEST_F(RecordDialogTest, PreviewPlaysFromTheStartAfterTheEnd)
{
    struct Player final : AudioPlayer {
        void setSource(const QUrl&, const QString&) override {}
        void setSourceBytes(const QByteArray& b, const QString& m) override
        {
            bytes = b;
            mime = m;
        }
        void play() override { playing = true; done = false; }
        void pause() override { playing = false; }
        void stop() override { playing = false; }
        void seek(qint64 ms) override { seeks.push_back(ms); }
        [[nodiscard]] bool isPlaying() const override { return playing; }
        [[nodiscard]] bool isCompleted() const override { return done; }
        [[nodiscard]] std::optional<qint64> durationMs() const override { return 1000; }
        [[nodiscard]] std::optional<qint64> positionMs() const override { return 0; }
        QByteArray bytes;
        QString mime;
        bool playing = false;
        bool done = false;
        std::vector<qint64> seeks;
    };
    Player* player = nullptr;
    run = [&]() -> QCoro::Task<> {
        RecordDialogOptions options;
        options.calls = sdkRecordingCalls();
        options.playerFactory = [&] {
            auto made = std::make_unique<Player>();
            player = made.get();
            return made;
        };
        result = co_await showRecordAudioDialog(window.get(), options);
        finished = true;
    };
    task.emplace(run());
    advance(200);
    auto* dialog = find<RecordAudioDialog>(QStringLiteral("recordAudioDialog"));
    record(dialog, QByteArray(4096, '\0'));
    advance(400);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->bytes.size(), 2092);
    EXPECT_EQ(player->mime, QStringLiteral("audio/wav"));
    click(find<QAbstractButton>(QStringLiteral("recordPreviewPlay")));
    EXPECT_TRUE(player->playing);
    click(find<QAbstractButton>(QStringLiteral("recordPreviewPlay")));
    EXPECT_FALSE(player->playing);
    EXPECT_TRUE(player->seeks.empty());
    player->done = true;
    emit player->completed();
    click(find<QAbstractButton>(QStringLiteral("recordPreviewPlay")));
    EXPECT_EQ(player->seeks, std::vector<qint64>{0});
    EXPECT_TRUE(player->playing);
    // Download saves a second copy under a new name: its stamp, a later millisecond than the first copy's.
    ASSERT_EQ(downloaded().size(), 1);
    const qint64 firstStamp = QFileInfo(downloaded()[0]).completeBaseName().section(QLatin1Char('_'), 1).toLongLong();
    ASSERT_TRUE(testing::waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > firstStamp; }));
    click(button("recordDownload"));
    EXPECT_EQ(downloaded().size(), 2);
    click(button("recordRemove"));
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    EXPECT_FALSE(result.has_value());
}

TEST_F(RecordDialogTest, TheKitsRecordKindOpensTheDialog)
{
    installRecordAudioDialog(sdkRecordingCalls());
    run = [this]() -> QCoro::Task<> {
        result = co_await openRecordAudioDialog(window.get());
        finished = true;
    };
    task.emplace(run());
    advance(200);
    EXPECT_NE(find<RecordAudioDialog>(QStringLiteral("recordAudioDialog")), nullptr);
    click(button("recordClose"));
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    EXPECT_FALSE(result.has_value());
    installRecordingKit({}, {});
}

TEST_F(RecordDialogTest, ItsTextsAreOfTheWindowsLanguage)
{
    struct Case {
        Language language;
        QStringList idle;     // title, hint
        QStringList stopped;  // preview, remove, download, save
    } cases[] = {
        {Language::ar,
         {QStringLiteral("تسجيل صوتي"), QStringLiteral("اضغط لبدء التسجيل")},
         {QStringLiteral("معاينة  00:01"), QStringLiteral("إزالة"), QStringLiteral("تنزيل"), QStringLiteral("حفظ")}},
        {Language::fr,
         {QStringLiteral("Enregistrer un audio"), QStringLiteral("Appuyez pour commencer l'enregistrement")},
         {QStringLiteral("Aperçu  00:01"), QStringLiteral("Supprimer"), QStringLiteral("Télécharger"), QStringLiteral("Enregistrer")}},
        {Language::en,
         {QStringLiteral("Record audio"), QStringLiteral("Tap to start recording")},
         {QStringLiteral("Preview  00:01"), QStringLiteral("Remove"), QStringLiteral("Download"), QStringLiteral("Save")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        open(800, 600, c.language);
        install();
        RecordAudioDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ((QStringList{label("recordTitle"), label("recordHint")}), c.idle);
        record(dialog, QByteArray(4096, '\0'));
        advance(400);  // the read after the stop
        ASSERT_EQ(dialog->phase(), RecordAudioDialog::Phase::stopped);
        EXPECT_EQ((QStringList{label("recordPreviewLabel"), button("recordRemove")->text(), button("recordDownload")->text(),
                               button("recordSave")->text()}),
                  c.stopped);
        click(button("recordRemove"));
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    }
}

TEST_F(RecordDialogTest, Screenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        open(800, 600, language);
        install();
        const QString tag = QString::fromLatin1(language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en");
        RecordAudioDialog* dialog = openDialog();
        shot(QStringLiteral("ai_recording_dialog_idle_") + tag);
        fake->bytes = QByteArray(4096, '\0');
        dialog->toggleRecording();
        advance(3600);
        shot(QStringLiteral("ai_recording_dialog_recording_") + tag);
        dialog->toggleRecording();
        advance(400);
        advance(3500);  // the snack bar goes
        shot(QStringLiteral("ai_recording_dialog_stopped_") + tag);
        click(button("recordRemove"));
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    }
}

}  // namespace
}  // namespace selvo::ui
