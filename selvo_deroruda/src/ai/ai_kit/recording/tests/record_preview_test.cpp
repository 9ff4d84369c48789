// The preview of a recording: its temporary file, the play rules, the copy
// into Downloads and the two answers.

#include "selvo_deroruda/src/ai/ai_kit/fake_audio_player.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_preview_dialog.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "testing/locale_texts.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace selvo::ui {
namespace {

SelvoUploadFile wavFile(const QString& name = QStringLiteral("audio_1700000000000.wav"))
{
    const QByteArray bytes(2000, 'w');
    return SelvoUploadFile{.name = name, .size = bytes.size(), .bytes = bytes};
}

class RecordPreviewTest : public testing::KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        install();
    }
    void install()
    {
        players = new FakeAudioPlayerMaker;
        players->durationMs = 3000;
        scope->addHolder<AudioPlayerMaker>(players);
        scope->addHolder(new FileSaver(downloads.path()));
    }

    RecordPreviewDialog* openPreview(SelvoUploadFile file = wavFile())
    {
        answer.reset();
        finished = false;
        run = [this](SelvoUploadFile f) -> QCoro::Task<> {
            auto asking = showRecordAudioPreviewDialog(window.get(), std::move(f));
            answer = co_await std::move(asking);
            finished = true;
        };
        task.emplace(run(std::move(file)));
        advance(200);
        return find<RecordPreviewDialog>(QStringLiteral("recordPreviewDialog"));
    }
    QString label(const char* name) const
    {
        auto* l = find<QLabel>(QString::fromLatin1(name));
        return l && l->isVisible() ? l->text() : QString();
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(QString::fromLatin1(name)); }

    QTemporaryDir downloads;
    FakeAudioPlayerMaker* players = nullptr;
    std::function<QCoro::Task<>(SelvoUploadFile)> run;
    std::optional<QCoro::Task<>> task;
    std::optional<bool> answer;
    bool finished = false;
};

TEST_F(RecordPreviewTest, PlaysFromItsOwnTemporaryFileAndDeletesItOnClose)
{
    RecordPreviewDialog* dialog = openPreview();
    ASSERT_NE(dialog, nullptr);
    const std::optional<QString> path = dialog->tempPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^preview_\\d{13}_audio_1700000000000\\.wav$"))
                    .match(QFileInfo(*path).fileName())
                    .hasMatch());
    EXPECT_EQ(QFileInfo(*path).size(), 2000);
    FakeAudioPlayer* player = players->last();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->source, QUrl::fromLocalFile(*path));
    EXPECT_EQ(player->mimeType, QStringLiteral("audio/wav"));
    EXPECT_EQ(label("previewStatus"), QStringLiteral("Tap play to listen"));
    EXPECT_EQ(label("previewTime"), QStringLiteral("00:00 / 00:03"));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("previewInfo"))->isVisible());

    dialog->togglePlay();
    advance(1500);
    EXPECT_EQ(label("previewStatus"), QStringLiteral("Playing"));
    EXPECT_EQ(label("previewTime"), QStringLiteral("00:01 / 00:03"));
    ASSERT_TRUE(dialog->progress().has_value());
    EXPECT_NEAR(*dialog->progress(), 0.5, 0.02);

    click(button("previewNotNow"));
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(QFile::exists(*path));
}

TEST_F(RecordPreviewTest, PlayStartsOverNearTheEndAndResumesElsewhere)
{
    struct Case {
        int pausedAt;
        bool completed;
        QStringList calls;  // after the pause
    };
    const Case cases[] = {
        {2950, false, {"seek 0", "play"}},
        {2900, false, {"seek 0", "play"}},  // within 100 ms of the end, inclusive
        {2850, false, {"play"}},
        {0, true, {"seek 0", "play"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pausedAt);
        RecordPreviewDialog* dialog = openPreview();
        FakeAudioPlayer* player = players->last();
        dialog->togglePlay();
        advance(c.completed ? 3200 : c.pausedAt);
        if (!c.completed)
            dialog->togglePlay();  // pause
        EXPECT_EQ(player->state(), c.completed ? AudioPlayer::State::completed : AudioPlayer::State::paused);
        player->calls.clear();
        dialog->togglePlay();
        EXPECT_EQ(player->calls, c.calls);
        advance(40);
        EXPECT_EQ(player->positionMs(), c.calls.size() == 1 ? c.pausedAt + 40 : 40);
        click(button("previewAttach"));
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
        EXPECT_EQ(answer, true);
    }
}

TEST_F(RecordPreviewTest, UnknownDurationShowsDashesAndNoBar)
{
    players->durationMs.reset();
    RecordPreviewDialog* dialog = openPreview();
    dialog->togglePlay();
    advance(5000);
    EXPECT_EQ(label("previewTime"), QStringLiteral("00:05 / --:--"));
    EXPECT_FALSE(dialog->progress().has_value());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("previewProgress"))->isVisible());
    // Escape closes it with no answer.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    EXPECT_FALSE(answer.has_value());
}

TEST_F(RecordPreviewTest, RefusedSourceStillAttachesAndSaves)
{
    players->refusal = QStringLiteral("no output device");
    RecordPreviewDialog* dialog = openPreview(wavFile(QStringLiteral("take")));
    EXPECT_FALSE(dialog->isPlayable());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("recordPreviewPlay"))->isEnabled());
    EXPECT_EQ(label("previewStatus"), QStringLiteral("Preview can't play on this device"));
    EXPECT_EQ(label("previewInfo"), QStringLiteral("You can still attach the audio or save it to your device."));
    EXPECT_FALSE(dialog->progress().has_value());

    // A name without a dot is the whole base name.
    click(find<QToolButton>(QStringLiteral("previewSaveCopy")));
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files), QStringList{"take.wav"});
    // The path as the system writes it: backslashes on Windows.
    EXPECT_EQ(snackText(), QStringLiteral("Saved to ") + QDir::toNativeSeparators(QDir(downloads.path()).filePath("take.wav")));
    click(button("previewAttach"));
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    EXPECT_EQ(answer, true);
}

TEST_F(RecordPreviewTest, SaveCopyKeepsTheNameAndReportsAFailure)
{
    RecordPreviewDialog* dialog = openPreview();
    dialog->saveCopy();
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files), QStringList{"audio_1700000000000.wav"});
    advance(3500);
    scope->addHolder(new FileSaver(QDir(downloads.path()).filePath("missing/deeper")));
    QFile blocker(QDir(downloads.path()).filePath("missing"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    dialog->saveCopy();
    EXPECT_TRUE(snackText().startsWith(QLatin1String("Couldn't save: "))) << snackText().toStdString();
    EXPECT_NE(find<RecordPreviewDialog>(QStringLiteral("recordPreviewDialog")), nullptr);
    click(button("previewNotNow"));
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
}

// The save's outcome, showing while the merchant switches language, reads in the new one
// with the path it was shown with.
TEST_F(RecordPreviewTest, TheSaveOutcomeFollowsALanguageSwitch)
{
    RecordPreviewDialog* dialog = openPreview(wavFile(QStringLiteral("take.wav")));
    dialog->saveCopy();
    const QString path = QDir::toNativeSeparators(QDir(downloads.path()).filePath("take.wav"));
    ASSERT_EQ(snackText(), QStringLiteral("Saved to ") + path);
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    EXPECT_TRUE(testing::waitUntil([&] { return snackText() == QStringLiteral("Enregistré sous ") + path; }))
        << snackText().toStdString();

    advance(3500);
    selvo::testing::runTask(scope->setLanguage(Language::en));
    scope->addHolder(new FileSaver(QDir(downloads.path()).filePath("missing/deeper")));
    QFile blocker(QDir(downloads.path()).filePath("missing"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialog->saveCopy();
    // The file system's English line is for the log: the reason is the system's wording, in each language.
    ASSERT_EQ(snackText(), QStringLiteral("Couldn't save: Something went wrong, please try again."));
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    const QString why = selvo::testing::textsIn(Language::fr).g().somethingWentWrongPleaseTryAgain();
    EXPECT_TRUE(testing::waitUntil([&] { return snackText() == QStringLiteral("Enregistrement impossible : ") + why; }))
        << snackText().toStdString();
    click(button("previewNotNow"));
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
}

TEST_F(RecordPreviewTest, NoBytesAnswersFalseWithoutADialog)
{
    EXPECT_EQ(openPreview(SelvoUploadFile{.name = "a.wav"}), nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(players->made.empty());
}

TEST_F(RecordPreviewTest, Screenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        open(800, 600, language);
        install();
        const QString tag = QString::fromLatin1(language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en");
        RecordPreviewDialog* dialog = openPreview();
        dialog->togglePlay();
        advance(1200);
        shot(QStringLiteral("ai_recording_preview_") + tag);
        click(button("previewNotNow"));
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
        players->refusal = QStringLiteral("no device");
        openPreview();
        shot(QStringLiteral("ai_recording_preview_unplayable_") + tag);
        click(button("previewNotNow"));
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    }
}

}  // namespace
}  // namespace selvo::ui
