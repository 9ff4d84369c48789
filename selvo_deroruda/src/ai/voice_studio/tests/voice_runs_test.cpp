// Runs against the stand-in: what a run sends, its clock, success and failure,
// the time-out, closing mid-request, and the one player.
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"

#include "selvo_deroruda/src/ai/ai_kit/fake_audio_player.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "testing/json_keys.h"
#include "testing/locale_texts.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QSignalSpy>

namespace selvo::ui::voice {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::AnswerGate;
using testing::StoresTestEnv;

// The answer of a run that comes late: a voice-over made is kept, a failure is not.
struct LateAnswer {
    const char* name;
    ordered_json answer;
    bool kept;
};
std::vector<LateAnswer> lateAnswers()
{
    return {{"made", {{"success", true}, {"audioUrl", "https://cdn.example/late.wav"}}, true},
            {"failed", {{"success", false}, {"error", "no credit"}}, false}};
}

class VoiceRunsTest : public testing::StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        players = new FakeAudioPlayerMaker;
        scope->addHolder<AudioPlayerMaker>(players);
        players->durationMs = 3000;
        makeState();
    }
    void TearDown() override
    {
        state.reset();
        StoresFixture::TearDown();
    }
    void makeState(VoiceStudioState::Options options = {})
    {
        if (!options.now)
            options.now = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30)); };
        if (!options.calls)
            options.calls = sdkVoiceCalls();
        state = std::make_unique<VoiceStudioState>(window.get(), std::move(options));
        state->start();
    }
    [[nodiscard]] std::vector<selvo::testing::LoggedRequest> posts() const
    {
        std::vector<selvo::testing::LoggedRequest> out;
        for (const auto& request : StoresTestEnv::server().requests())
            if (QString::fromStdString(request.path).endsWith("/actions/generateVoiceover"))
                out.push_back(request);
        return out;
    }
    void runToEnd()
    {
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return !state->isGenerating(); }));
        settle();
    }
    void slowAnswer(int ms, ordered_json body)
    {
        Answer answer = Answer::json(200, body);
        answer.delay = std::chrono::milliseconds(ms);
        StoresTestEnv::server().script("POST", "/actions/generateVoiceover", answer, 1);
    }

    FakeAudioPlayerMaker* players = nullptr;
    std::unique_ptr<VoiceStudioState> state;
};

TEST_F(VoiceRunsTest, ClockTextsAndRing)
{
    using std::chrono::seconds;
    EXPECT_EQ(formatDuration(seconds(12)), "12s");
    EXPECT_NEAR(progressFraction(seconds(12)), 0.285, 1e-9);
    EXPECT_NEAR(progressFraction(std::chrono::milliseconds(12999)), 0.285, 1e-9);
    EXPECT_EQ(formatDuration(seconds(75)), "1m 15s");
    EXPECT_EQ(formatDuration(std::chrono::milliseconds(59900)), "59s");
    EXPECT_NEAR(progressFraction(seconds(40)), 0.95, 1e-9);
    EXPECT_NEAR(progressFraction(seconds(400)), 0.95, 1e-9);
    EXPECT_EQ(formatPosition(0), "00:00");
    EXPECT_EQ(formatPosition(65000), "01:05");
    EXPECT_EQ(formatPosition(3600000), "60:00");
}

TEST_F(VoiceRunsTest, DialogueRunSendsItsKeysTicksAndStoresTheEntry)
{
    state->chooseModel("gemini-2.5-flash-preview-tts");
    state->setMultiSpeakerEnabled(true);
    state->edit([](VoiceStudioInputs& in) {
        in.dialogueTurns[0] = {.key = in.dialogueTurns[0].key, .speakerIndex = 1, .text = "Do you ship to Oran?",
                               .instructions = "hesitant"};
        in.dialogueTurns[1].speakerIndex = 0;
        in.dialogueTurns[1].text = "Yes, in 48 hours.";
    });
    slowAnswer(700, {{"success", true}, {"audioUrl", "https://cdn.example/v/1.wav"}});
    QSignalSpy toHistory(state.get(), &VoiceStudioState::historyTabRequested);

    auto first = state->generate();
    auto second = state->generate();  // a double press sends one request
    EXPECT_TRUE(state->isGenerating());
    ASSERT_EQ(state->sendingTasks().size(), 1u);
    advance(30000);
    EXPECT_EQ(formatDuration(state->elapsed()), "30s");
    EXPECT_NEAR(progressFraction(state->elapsed()), 0.7125, 1e-9);
    advance(100000);
    EXPECT_EQ(formatDuration(state->elapsed()), "2m 10s");
    EXPECT_NEAR(progressFraction(state->elapsed()), 0.95, 1e-9);
    runToEnd();

    ASSERT_EQ(posts().size(), 1u);
    const ordered_json body = posts()[0].json();
    EXPECT_EQ(selvo::testing::keysOf(body), (std::vector<std::string>{"text", "model", "enhanceScript", "styleInstructions", "speakers"}));
    EXPECT_EQ(body["text"], "Buyer: [hesitant] Do you ship to Oran?\nSeller: Yes, in 48 hours.");
    EXPECT_EQ(body["styleInstructions"],
              "Multi-speaker continuity: the next lines may start slightly before prior lines fully end when it "
              "improves realism (natural overlap and short interjections). Keep audio flowing; do not force a full "
              "stop and silence between every handoff unless the script indicates a pause.");

    EXPECT_FALSE(state->isTicking());
    EXPECT_EQ(toHistory.count(), 1);
    EXPECT_EQ(state->tasks()[0].status, VoiceTaskStatus::completed);
    ASSERT_EQ(state->history().entries().size(), 1u);
    EXPECT_EQ(state->history().entries()[0].voiceName, QStringLiteral("Seller+Buyer"));
    EXPECT_EQ(state->lastGeneratedAudioUrl(), QStringLiteral("https://cdn.example/v/1.wav"));
    ASSERT_NE(players->last(), nullptr);
    EXPECT_EQ(players->last()->source, QUrl("https://cdn.example/v/1.wav"));
    EXPECT_EQ(snackText().section('|', -1), QString::fromUtf8("✅ Voiceover generated successfully!"));
}

TEST_F(VoiceRunsTest, NarratorSuccessClearsTheScriptAndSurvivesARestart)
{
    StoresTestEnv::server().script("POST", "/actions/generateVoiceover",
                                   Answer::json(200, {{"success", true}, {"audioUrl", "https://cdn.example/v/2.wav"}}), 1);
    state->edit([](VoiceStudioInputs& in) { in.script = "Welcome to the shop"; });
    auto run = state->generate();
    runToEnd();
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].json()["voiceName"], "Leda");
    EXPECT_FALSE(posts()[0].json().contains("speakers"));
    EXPECT_TRUE(state->inputs().script.isEmpty());
    EXPECT_EQ(state->inputs().selectedVoiceName, "Leda");

    state.reset();
    makeState();
    ASSERT_EQ(state->history().entries().size(), 1u);
    EXPECT_EQ(state->history().entries()[0].text, "Welcome to the shop");
    const auto stored = ordered_json::parse(prefs->getString(kVoiceHistoryKey)->toStdString());
    EXPECT_EQ(selvo::testing::keysOf(stored[0]), (std::vector<std::string>{"audioUrl", "text", "modelId", "voiceName", "enhancedScript",
                                              "createdAt", "snapshot"}));
    EXPECT_EQ(stored[0]["createdAt"], "2026-12-16T09:30:00.000");
}

// Typed while the run is out: the next script stays, and the entry is what was sent.
TEST_F(VoiceRunsTest, WhatIsTypedWhileARunIsOutIsKept)
{
    selvo::testing::AnswerGate answering;
    Answer answer = Answer::json(200, {{"success", true}, {"audioUrl", "https://cdn.example/v/3.wav"}});
    answer.held = answering.held();
    StoresTestEnv::server().script("POST", "/actions/generateVoiceover", answer, 1);
    state->edit([](VoiceStudioInputs& in) { in.script = "Welcome to the shop"; });
    const std::optional<QString> sentModel = state->inputs().selectedModelId;
    auto run = state->generate();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return posts().size() == 1; }));
    state->edit([](VoiceStudioInputs& in) {
        in.script = "Free delivery this week";
        in.enhanceScript = true;
    });
    state->chooseModel("gemini-2.5-flash-preview-tts");
    answering.open();
    runToEnd();
    EXPECT_EQ(state->inputs().script, "Free delivery this week");
    ASSERT_EQ(state->history().entries().size(), 1u);
    const VoiceHistoryEntry& entry = state->history().entries()[0];
    EXPECT_EQ(entry.text, "Welcome to the shop");
    EXPECT_FALSE(entry.enhancedScript);
    EXPECT_EQ(entry.modelId, sentModel);
}

TEST_F(VoiceRunsTest, RefusalsAndFailuresKeepTheInputs)
{
    auto refused = state->generate();
    EXPECT_EQ(snackText().section('|', -1), "Please enter text to convert to speech");
    EXPECT_TRUE(posts().empty());
    EXPECT_TRUE(state->tasks().empty());
    advance(11000);  // the error snack bar goes

    StoresTestEnv::server().script("POST", "/actions/generateVoiceover",
                                   Answer::json(200, {{"success", false}, {"error", "Quota reached"}}), 1);
    state->edit([](VoiceStudioInputs& in) { in.script = "A promo"; });
    auto run = state->generate();
    runToEnd();
    EXPECT_EQ(snackText().section('|', -1), "Quota reached");
    EXPECT_EQ(state->inputs().script, "A promo");
    EXPECT_EQ(state->tasks()[0].status, VoiceTaskStatus::failed);
    EXPECT_FALSE(state->hasActiveTasks());
    EXPECT_TRUE(state->history().entries().empty());
    EXPECT_FALSE(prefs->contains(kVoiceHistoryKey));
    advance(11000);

    // Failed on the server: its words, else the system's (it is no lost connection).
    const struct {
        int status;
        const char* body;
        QString shown;
    } failures[] = {
        {500, R"({"message":"Voices are busy"})", QStringLiteral("Voices are busy")},
        {502, "oops", selvo::testing::textsIn(Language::en).g().somethingWentWrongPleaseTryAgain()},
    };
    for (const auto& f : failures) {
        StoresTestEnv::server().script("POST", "/actions/generateVoiceover", Answer{f.status, f.body}, 1);
        auto failed = state->generate();
        runToEnd();
        EXPECT_EQ(snackText().section('|', -1), f.shown) << f.body;
        EXPECT_EQ(state->inputs().script, "A promo");
        advance(11000);
    }

    // Without an error text, the studio's own.
    StoresTestEnv::server().script("POST", "/actions/generateVoiceover", Answer::json(200, {{"success", true}}), 1);
    auto noUrl = state->generate();
    runToEnd();
    EXPECT_EQ(snackText().section('|', -1), "Failed to generate voiceover");
}

// Unanswered after ten minutes a run is told as failed and Generate is free;
// a voice-over its late answer brings is paid for and joins the history, also
// while the next run is out. A late failure adds nothing.
TEST_F(VoiceRunsTest, AnUnansweredRunFailsAfterTenMinutesAndItsLateVoiceOverIsKept)
{
    for (const LateAnswer& c : lateAnswers()) {
        SCOPED_TRACE(c.name);
        prefs->remove(kVoiceHistoryKey);
        makeState();
        AnswerGate answering;
        Answer late = Answer::json(200, c.answer);
        late.held = answering.held();
        StoresTestEnv::server().script("POST", "/actions/generateVoiceover", late, 1);
        state->edit([](VoiceStudioInputs& in) { in.script = "wait"; });
        const size_t postsBefore = posts().size();
        auto run = state->generate();
        // This run's request takes the late answer before the next run's is scripted:
        // two requests on their way may reach the server in either order.
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return posts().size() > postsBefore; }));
        advance(9 * 60 * 1000);
        EXPECT_TRUE(state->isGenerating());
        advance(60 * 1000);
        EXPECT_FALSE(state->isGenerating());
        EXPECT_EQ(state->tasks()[0].status, VoiceTaskStatus::failed);
        EXPECT_EQ(snackText().section('|', -1), "Failed to generate voiceover");
        EXPECT_EQ(state->inputs().script, "wait");

        // The next run goes out before the late answer comes.
        AnswerGate nextAnswering;
        Answer next = Answer::json(200, {{"success", true}, {"audioUrl", "https://cdn.example/next.wav"}});
        next.held = nextAnswering.held();
        StoresTestEnv::server().script("POST", "/actions/generateVoiceover", next, 1);
        auto nextRun = state->generate();
        ASSERT_TRUE(state->isGenerating());
        answering.open();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return run.isReady(); }));
        settle();
        EXPECT_TRUE(state->isGenerating()) << "the next run goes on";
        ASSERT_EQ(state->history().entries().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(state->tasks()[0].status, c.kept ? VoiceTaskStatus::completed : VoiceTaskStatus::failed);
        if (c.kept) {
            EXPECT_EQ(state->history().entries().front().audioUrl, "https://cdn.example/late.wav");
            EXPECT_EQ(state->history().entries().front().text, "wait");
        }
        nextAnswering.open();
        runToEnd();
        EXPECT_EQ(state->history().entries().size(), c.kept ? 2u : 1u);
        makeState();
        EXPECT_EQ(state->history().entries().size(), c.kept ? 2u : 1u) << "stored";
    }
}

// Closed while a run is out: its timers go with it, and a voice-over still
// made joins the stored history (it is paid for); a failed one leaves nothing.
TEST_F(VoiceRunsTest, ClosingMidRequestStopsTheTimersAndKeepsAVoiceOverMade)
{
    for (const LateAnswer& c : lateAnswers()) {
        SCOPED_TRACE(c.name);
        prefs->remove(kVoiceHistoryKey);
        makeState();
        const std::size_t timersBefore = clock.pendingTimers();
        slowAnswer(500, c.answer);
        state->edit([](VoiceStudioInputs& in) { in.script = "bye"; });
        auto run = state->generate();
        EXPECT_GT(clock.pendingTimers(), timersBefore);
        state.reset();
        EXPECT_EQ(clock.pendingTimers(), timersBefore);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return run.isReady(); }));
        settle();
        ASSERT_EQ(prefs->contains(kVoiceHistoryKey), c.kept);
        if (!c.kept)
            continue;
        makeState();
        ASSERT_EQ(state->history().entries().size(), 1u);
        EXPECT_EQ(state->history().entries().front().audioUrl, "https://cdn.example/late.wav");
        EXPECT_EQ(state->history().entries().front().text, "bye");
    }
}

// A studio opened again while the run of the one closed is still out: that
// run's voice-over joins the stored history after this studio read it, and
// this studio's own run then keeps it, on screen and in the history stored.
TEST_F(VoiceRunsTest, ARunOfAClosedStudioStaysWhenTheNextStudioRuns)
{
    selvo::testing::AnswerGate answering;
    Answer late = Answer::json(200, {{"success", true}, {"audioUrl", "https://cdn.example/late.wav"}});
    late.held = answering.held();
    StoresTestEnv::server().script("POST", "/actions/generateVoiceover", late, 1);
    state->edit([](VoiceStudioInputs& in) { in.script = "bye"; });
    auto closedRun = state->generate();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return posts().size() == 1; }));
    state.reset();
    makeState();
    ASSERT_TRUE(state->history().entries().empty());
    answering.open();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return closedRun.isReady(); }));
    StoresTestEnv::server().script("POST", "/actions/generateVoiceover",
                                   Answer::json(200, {{"success", true}, {"audioUrl", "https://cdn.example/next.wav"}}), 1);
    state->edit([](VoiceStudioInputs& in) { in.script = "hello again"; });
    auto run = state->generate();
    runToEnd();
    const auto urls = [](const VoiceHistory& history) {
        std::vector<QString> out;
        for (const VoiceHistoryEntry& entry : history.entries())
            out.push_back(entry.audioUrl);
        return out;
    };
    const std::vector<QString> both{"https://cdn.example/late.wav", "https://cdn.example/next.wav"};
    EXPECT_EQ(urls(state->history()), both);
    state.reset();
    makeState();
    EXPECT_EQ(urls(state->history()), both);
}

TEST_F(VoiceRunsTest, OnePlayerPausesResumesAndSwitches)
{
    state->playAudio("https://a/1.wav");
    FakeAudioPlayer* player = players->last();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(state->playerState(), AudioPlayer::State::playing);
    EXPECT_FALSE(state->isBuffering());
    advance(1000);
    EXPECT_TRUE(state->showsProgress("https://a/1.wav"));
    state->playAudio("https://a/1.wav");  // pauses
    EXPECT_EQ(state->playerState(), AudioPlayer::State::paused);
    const qint64 pausedAt = state->position();
    EXPECT_TRUE(state->showsProgress("https://a/1.wav"));
    state->playAudio("https://a/1.wav");  // resumes where it was
    EXPECT_EQ(player->positionMs(), pausedAt);
    advance(2500);  // plays to its end
    EXPECT_EQ(state->playerState(), AudioPlayer::State::stopped);
    EXPECT_EQ(state->position(), 0);
    EXPECT_FALSE(state->showsProgress("https://a/1.wav"));
    player->calls.clear();
    state->playAudio("https://a/1.wav");  // from the start again
    EXPECT_EQ(player->calls, (QStringList{"seek 0", "play"}));

    player->calls.clear();
    state->playAudio("https://a/2.wav");
    EXPECT_EQ(player->calls, (QStringList{"stop", "play"}));
    EXPECT_EQ(state->currentAudioUrl(), "https://a/2.wav");
    state->seekAudio(1500);
    EXPECT_EQ(state->position(), 1500);

    players->last()->disconnect();
    state.reset();
    players->refusal = "no device";
    makeState();
    state->playAudio("https://a/3.wav");
    EXPECT_FALSE(state->isBuffering());
    EXPECT_TRUE(state->currentAudioUrl().isEmpty());
    EXPECT_EQ(snackText().section('|', -1), "Error playing audio: Something went wrong, please try again.");  // not the player's line
}

}  // namespace
}  // namespace selvo::ui::voice
