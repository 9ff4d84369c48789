// The scope's player seam and its fake (the fake's position runs on the scope
// clock), and the platform player loaded late.

#include "selvo_deroruda/src/ai/ai_kit/fake_audio_player.h"
#include "selvo_deroruda/src/ai/ai_kit/multimedia_module.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/loaded_libraries.h"

#include <QSignalSpy>
#include <QDir>
#include <QTemporaryFile>

namespace selvo::ui {
namespace {

class AudioPlayerSeamTest : public testing::KitFixture {
public:
    FakeAudioPlayerMaker* maker = nullptr;
    void SetUp() override
    {
        KitFixture::SetUp();
        maker = new FakeAudioPlayerMaker;
        scope->addHolder<AudioPlayerMaker>(maker);
        maker->durationMs = 3000;
    }
};

TEST_F(AudioPlayerSeamTest, ScopeMakerGivesTheFakeWhosePositionFollowsTheClock)
{
    std::unique_ptr<AudioPlayer> player = createAudioPlayer(window.get());
    ASSERT_EQ(maker->last(), player.get());
    QSignalSpy states(player.get(), &AudioPlayer::stateChanged);
    QSignalSpy completions(player.get(), &AudioPlayer::completed);

    EXPECT_EQ(player->durationMs(), std::nullopt);  // nothing loaded yet
    player->setSourceBytes("RIFF....", "audio/wav");
    EXPECT_EQ(player->durationMs(), 3000);
    player->play();
    advance(1200);
    EXPECT_EQ(player->positionMs(), 1200);
    player->pause();
    advance(500);
    EXPECT_EQ(player->positionMs(), 1200);
    EXPECT_EQ(player->state(), AudioPlayer::State::paused);
    player->play();  // resumes where it paused
    advance(1000);
    EXPECT_EQ(player->positionMs(), 2200);
    player->seek(2900);  // a seek while playing keeps playing
    advance(100);
    EXPECT_EQ(player->state(), AudioPlayer::State::completed);
    EXPECT_EQ(player->positionMs(), 3000);
    EXPECT_EQ(completions.size(), 1);

    player->seek(0);
    player->play();
    advance(50);
    EXPECT_EQ(player->positionMs(), 50);
    EXPECT_EQ(maker->last()->calls, (QStringList{"play", "pause", "play", "seek 2900", "seek 0", "play"}));
    ASSERT_GE(states.size(), 5);
    EXPECT_EQ(states.at(0).at(0).value<AudioPlayer::State>(), AudioPlayer::State::playing);
    EXPECT_EQ(states.at(1).at(0).value<AudioPlayer::State>(), AudioPlayer::State::paused);
}

TEST_F(AudioPlayerSeamTest, UnknownDurationRunsOnAndRefusalThrows)
{
    maker->durationMs.reset();
    std::unique_ptr<AudioPlayer> player = createAudioPlayer(window.get());
    player->setSource(QUrl::fromLocalFile("/tmp/a.wav"), "audio/wav");
    player->play();
    advance(5000);
    EXPECT_EQ(player->positionMs(), 5000);
    EXPECT_EQ(player->durationMs(), std::nullopt);
    EXPECT_TRUE(player->isPlaying());

    maker->refusal = "no device";
    std::unique_ptr<AudioPlayer> refused = createAudioPlayer(window.get());
    EXPECT_THROW(refused->setSource(QUrl("https://cdn.test/a.wav"), "audio/wav"), std::runtime_error);

    player.reset();
    EXPECT_EQ(maker->last(), refused.get());  // a destroyed player is not handed out
}

// Without a scope the platform player is made; Qt Multimedia stays out of the
// process until its first source, then multimedia.so plays it.
TEST(AudioPlayerSeam, PlatformPlayerLoadsMultimediaAtItsFirstSource)
{
    QObject lone;
    std::unique_ptr<AudioPlayer> player = createAudioPlayer(&lone);
    EXPECT_EQ(dynamic_cast<FakeAudioPlayer*>(player.get()), nullptr);
    ASSERT_NE(player, nullptr);

    player->play();  // nothing to play yet
    player->seek(100);
    EXPECT_EQ(player->state(), AudioPlayer::State::stopped);
    EXPECT_EQ(player->durationMs(), std::nullopt);
    EXPECT_THROW(player->setSource(QUrl(), "audio/wav"), std::runtime_error);
    EXPECT_THROW(player->setSourceBytes({}, "audio/wav"), std::runtime_error);
    EXPECT_FALSE(selvo::testing::libraryLoaded("libQt6Multimedia"));

    QByteArray wav("RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\0\x08\0\0", 44);
    wav.append(2048, '\0');
    if (!SELVO_HAS_MULTIMEDIA) {
        // Without the module a source is refused, with the reason the merchant reads.
        try {
            player->setSourceBytes(wav, "audio/wav");
            ADD_FAILURE() << "a source was taken without Qt Multimedia";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "audio playback is not available: the media library is missing");
        }
        EXPECT_EQ(multimedia::module(), nullptr);
        return;
    }
    player->setSourceBytes(wav, "audio/wav");
    EXPECT_TRUE(selvo::testing::libraryLoaded("libQt6Multimedia"));
    EXPECT_NE(multimedia::module(), nullptr);
    EXPECT_EQ(multimedia::module(), multimedia::module());  // loaded once
    EXPECT_FALSE(player->isCompleted());
    player->stop();
}

// A source the platform cannot play: the player says it stopped before it
// tells the error, so a play button that follows its state shows play again.
TEST(AudioPlayerSeam, APlatformPlaybackThatFailsStopsBeforeItsError)
{
    if (!SELVO_HAS_MULTIMEDIA)
        GTEST_SKIP() << "built without Qt Multimedia: the player takes no source";
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/not_audio_XXXXXX.wav"));
    ASSERT_TRUE(file.open());
    file.write(QByteArray(64 * 1024, 'x'));
    file.close();
    std::unique_ptr<AudioPlayer> player = createPlatformAudioPlayer();
    QStringList events;
    QObject::connect(player.get(), &AudioPlayer::stateChanged, [&](AudioPlayer::State state) {
        events << QStringLiteral("state %1").arg(int(state));
    });
    QObject::connect(player.get(), &AudioPlayer::errorOccurred, [&](const QString&) { events << QStringLiteral("error"); });
    player->setSource(QUrl::fromLocalFile(file.fileName()), QStringLiteral("audio/wav"));
    player->play();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return events.contains(QStringLiteral("error")); }, 10000))
        << events.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(player->state(), AudioPlayer::State::stopped);
    EXPECT_FALSE(player->isPlaying());
    const qsizetype error = events.indexOf(QStringLiteral("error"));
    ASSERT_GT(error, 0) << events.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(events.at(error - 1), QStringLiteral("state %1").arg(int(AudioPlayer::State::stopped)))
        << events.join(QStringLiteral(", ")).toStdString();
    selvo::testing::spinEventLoop(300);  // the platform tells one failure more than once
    EXPECT_EQ(events.count(QStringLiteral("error")), 1) << events.join(QStringLiteral(", ")).toStdString();
}

TEST(AudioPlayerSeam, FailureTextsLoseTheQueriesOfTheirAddresses)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Could not open https://cdn.test/a.wav?token=s3cr3t&x=1 (404)", "Could not open https://cdn.test/a.wav (404)"},
        {"\"http://h/p#frag\" failed", "\"http://h/p\" failed"},
        {"file:///tmp/preview_1_a.wav?v=2", "file:///tmp/preview_1_a.wav"},
        {"plain text? no address", "plain text? no address"},
        {"https://cdn.test/ok.wav", "https://cdn.test/ok.wav"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(withoutAddressQueries(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

}  // namespace
}  // namespace selvo::ui
