#include "selvo_deroruda/src/ai/logo_studio/logo_brief.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_generation_controller.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/unsettled_generations.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/locale_texts.h"
#include "testing/lost_answer.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

namespace selvo::ui::logo_studio {
namespace {

using nlohmann::ordered_json;
using Result = LogoStudioGenerationController::SubmitResult;
using testing::StoresFixture;
using testing::StoresTestEnv;

ordered_json step(int atMs, ordered_json record)
{
    return {{"atMs", atMs}, {"record", std::move(record)}};
}

class LogoControllerTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void SetUp() override
    {
        StoresFixture::SetUp();
        controller = new LogoStudioGenerationController(sdkLogoCalls(), &clock, window.get());
        QObject::connect(controller, &LogoStudioGenerationController::changed, window.get(), [this] {
            if (controller->errorText())
                errors << *controller->errorText();
        });
    }

    // A logo record whose reads walk `steps` on the stand-in's run clock.
    static void scriptRecord(const std::string& id, const std::vector<ordered_json>& steps)
    {
        server().put("image_generations", {{"id", id}, {"status", "pending"}, {"tags", {"logo"}}});
        selvo::testing::scriptLogoRun(server(), id, ordered_json(steps));
    }
    static void answerSubmissionWith(const std::string& body, std::chrono::milliseconds delay = {})
    {
        selvo::testing::Answer answer{200, body};
        answer.delay = delay;
        server().script("POST", "/actions/generateLogo", answer, 1);
    }
    static std::size_t reads(const std::string& id) { return server().requests("GET", "/image_generations/" + id).size(); }

    // Starts a submission; `result` is set when it answers.
    void submit(LogoRequest request = {.colors = {0xFFFF0000u}, .logoName = QStringLiteral("Nour")})
    {
        result.reset();
        running = start(std::move(request));
    }
    QCoro::Task<> start(LogoRequest request)
    {
        auto task = controller->submitGenerateLogo(std::move(request));
        result = co_await std::move(task);
    }
    // Moves the app's clock and the stand-in's run clock together.
    void elapse(int ms)
    {
        selvo::testing::advanceAiImageRuns(server(), std::chrono::milliseconds(ms));
        advance(ms);
    }
    bool waitForReads(const std::string& id, std::size_t count)
    {
        return waitFor([&] { return reads(id) >= count && !controller->pollInFlight(); });
    }

    LogoStudioGenerationController* controller = nullptr;
    std::optional<Result> result;
    std::optional<QCoro::Task<>> running;
    QStringList errors;
};

TEST_F(LogoControllerTest, AcceptedRunIsFollowedUntilItsPicture)
{
    answerSubmissionWith(R"({"success":true,"id":"lg1"})");
    scriptRecord("lg1", {step(0, {{"status", "processing"}}),
                         step(2000, {{"status", "published"}, {"generatedImageUrl", "https://s/nour.png"}})});
    LogoBriefAnswers answers{.logoName = QStringLiteral("Nour"),
                             .brief = QStringLiteral("argan oil soaps"),
                             .stylePreset = LogoStylePreset::organic,
                             .palette = {{QStringLiteral("lp0"), 0xFFFF0000u, false},
                                         {QStringLiteral("lp1"), 0xFF0000FFu, true},
                                         {QStringLiteral("lp2"), 0xFF2E7D32u, true}},
                             .attachments = {{.kind = AttachmentKind::image, .value = "https://cdn/r.png"},
                                             {.kind = AttachmentKind::url, .value = "https://nour.example"},
                                             {.kind = AttachmentKind::product, .value = "p2"},
                                             {.kind = AttachmentKind::audio, .value = "https://cdn/v.wav"}},
                             .imageModelId = QStringLiteral("m1"),
                             .aspectRatio = QStringLiteral("16:9")};
    submit(mainLogoRequest(answers));
    EXPECT_TRUE(controller->busy());
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->id, QStringLiteral("lg1"));

    const ordered_json body = server().requests("POST", "/actions/generateLogo").front().json();
    EXPECT_EQ(body["logoName"], "Nour");
    EXPECT_EQ(body["aspectRatio"], "16:9");
    EXPECT_EQ(body["imageModel"], "m1");
    EXPECT_EQ(body["attachments"], ordered_json::parse(R"([{"type":"image","value":"https://cdn/r.png"},
                                                           {"type":"product","value":"p2"}])"));
    EXPECT_EQ(body["colors"], ordered_json::parse("[4278190335, 4281236786]"));

    // The first read leaves at once; the next one 2 s after its answer.
    ASSERT_TRUE(waitForReads("lg1", 1));
    EXPECT_TRUE(controller->busy());
    EXPECT_FALSE(controller->resultUrl());
    elapse(1999);
    EXPECT_EQ(reads("lg1"), 1u);
    elapse(1);
    ASSERT_TRUE(waitFor([&] { return !controller->busy(); }));
    EXPECT_EQ(controller->resultUrl(), QStringLiteral("https://s/nour.png"));
    EXPECT_FALSE(controller->errorText());
    elapse(10000);
    EXPECT_EQ(reads("lg1"), 2u);
}

// A refusal's words go back to the caller: the server's, else for a failure on
// the way the system's in the language read (never the transport's English).
TEST_F(LogoControllerTest, RefusedSubmissions)
{
    struct Case {
        int status;
        const char* answer;
        const char* error;  // none: the caller words it
    } cases[] = {
        {200, R"({"success":true})", nullptr},
        {200, R"({"success":false,"error":"No credit"})", "No credit"},
        {200, R"({"success":false})", nullptr},
        {500, R"({"message":"Logo service is busy"})", "Logo service is busy"},
        {500, "oops", "something went wrong"},
    };
    for (const Case& c : cases) {
        selvo::testing::Answer answer{c.status, c.answer};
        server().script("POST", "/actions/generateLogo", answer, 1);
        submit();
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_FALSE(result->success) << c.answer;
        for (const Language language : {Language::en, Language::fr}) {
            const i18n::Translations& t = selvo::testing::textsIn(language);
            const QString expected = !c.error ? QString()
                : QLatin1String(c.error) == QLatin1String("something went wrong") ? t.g().somethingWentWrongPleaseTryAgain()
                                                                                : QString::fromLatin1(c.error);
            EXPECT_EQ(result->error ? result->error->in(t) : QString(), expected) << c.answer;
        }
        EXPECT_FALSE(controller->busy());
        EXPECT_FALSE(controller->errorText()) << "a refusal goes back to the caller only";
    }
    EXPECT_TRUE(server().requests("GET", "/image_generations/lg1").empty());
}

// A start whose answer was lost may have begun the run and spent its credits:
// the next submission of that logo takes the run instead of starting a second;
// one lost on its way goes again, and while the logos cannot be read the next
// submission looks there first.
TEST_F(LogoControllerTest, AStartWhoseAnswerWasLostIsNotRunTwice)
{
    for (const auto& c : selvo::testing::kLostAnswers) {
        SCOPED_TRACE(c.name);
        server().clearLog();
        const LogoCallsRef inner = sdkLogoCalls();
        auto calls = std::make_shared<LogoCalls>(*inner);
        auto unreadable = std::make_shared<int>(0);
        calls->listGenerations = selvo::testing::unreadableWhile(unreadable, inner->listGenerations);
        auto tries = std::make_shared<int>(0);
        calls->generateLogo = selvo::testing::firstResultLost<LogoResult>(
            c, tries, selvo::testing::lookUnreadable(c, unreadable), inner->generateLogo);
        controller->deleteLater();
        controller = new LogoStudioGenerationController(calls, &clock, window.get());
        const QString name = QStringLiteral("Nour ") + QString::fromUtf8(c.name);
        // An older logo of the same brief is not taken for the lost one.
        server().put("image_generations", {{"id", std::string("older ") + c.name}, {"title", name.toStdString()},
                                           {"userId", "u1"}, {"status", "published"}, {"tags", {"logo"}},
                                           {"configs", {{"logoName", name.toStdString()}, {"colors", {4294901760u}}}}});
        for (int press = 0; !(result && result->success); ++press) {
            ASSERT_LE(press, c.unreadable + 1);
            submit({.colors = {0xFFFF0000u}, .logoName = name});
            ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        }
        std::vector<std::string> made;
        for (const ordered_json& record : server().items("image_generations"))
            if (record.value("title", "") == name.toStdString() && record.value("id", "").rfind("older", 0) != 0)
                made.push_back(record.value("id", ""));
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(result->id, QString::fromStdString(made.front()));
        EXPECT_EQ(server().requests("POST", "/actions/generateLogo").size(), 1u) << "one run started";
        EXPECT_EQ(*tries, c.writes());
        controller->resetOutcome();
        result.reset();
    }
}

TEST_F(LogoControllerTest, FailedRecordAndRefusedReadsStopFollowing)
{
    struct Case {
        std::vector<ordered_json> steps;
        const char* error;
    } cases[] = {
        {{step(0, {{"status", "failed"}, {"error", "Content policy"}})}, "Content policy"},
        {{step(0, {{"status", "failed"}})}, "Generation failed"},
        {{{{"atMs", 0}, {"status", 404}}}, "Image generation not found"},
        {{{{"atMs", 0}, {"status", 403}}}, "Image generation not found"},
    };
    for (const Case& c : cases) {
        server().clearLog();
        errors.clear();
        answerSubmissionWith(R"({"success":true,"id":"lg1"})");
        scriptRecord("lg1", c.steps);
        submit();
        ASSERT_TRUE(waitFor([&] { return result && !controller->busy(); })) << c.error;
        EXPECT_EQ(controller->errorText(), QString::fromLatin1(c.error));
        EXPECT_EQ(errors, QStringList{QString::fromLatin1(c.error)}) << "shown once";
        elapse(6000);
        EXPECT_EQ(reads("lg1"), 1u) << c.error;
    }
}

TEST_F(LogoControllerTest, PassingReadErrorIsShownAndFollowingGoesOn)
{
    answerSubmissionWith(R"({"success":true,"id":"lg1"})");
    scriptRecord("lg1", {step(0, {{"status", "processing"}}),
                         step(4000, {{"status", "published"}, {"generatedImageUrl", "https://s/nour.png"}})});
    server().script("GET", "/image_generations/lg1", {503, R"({"message":"Busy, try again"})"}, 1);
    submit();
    ASSERT_TRUE(waitForReads("lg1", 1));
    EXPECT_TRUE(controller->busy());
    EXPECT_EQ(controller->errorText(), QStringLiteral("Busy, try again"));
    elapse(2000);
    ASSERT_TRUE(waitForReads("lg1", 2));
    EXPECT_FALSE(controller->errorText()) << "a good read clears it";
    elapse(2000);
    ASSERT_TRUE(waitFor([&] { return !controller->busy(); }));
    EXPECT_EQ(controller->resultUrl(), QStringLiteral("https://s/nour.png"));
}

TEST_F(LogoControllerTest, SlowReadHasNoSecondReadBesideIt)
{
    answerSubmissionWith(R"({"success":true,"id":"lg1"})");
    scriptRecord("lg1", {step(0, {{"status", "processing"}})});
    selvo::testing::Answer slow = selvo::testing::Answer::json(200, {{"status", "processing"}});
    slow.delay = std::chrono::milliseconds(1200);
    server().script("GET", "/image_generations/lg1", slow, 1);
    submit();
    ASSERT_TRUE(waitFor([&] { return controller->pollInFlight(); }));
    elapse(5000);  // the read is still on its way
    EXPECT_TRUE(controller->pollInFlight());
    ASSERT_TRUE(waitForReads("lg1", 1));
    EXPECT_EQ(reads("lg1"), 1u);
    elapse(2000);
    ASSERT_TRUE(waitForReads("lg1", 2));
    EXPECT_EQ(reads("lg1"), 2u);
}

TEST_F(LogoControllerTest, CompletedWithoutPictureEndsAfterThirtyReads)
{
    answerSubmissionWith(R"({"success":true,"id":"lg1"})");
    scriptRecord("lg1", {step(0, {{"status", "completed"}, {"generatedImageUrl", ""}})});
    submit();
    for (std::size_t read = 1; read < 30; ++read) {
        ASSERT_TRUE(waitForReads("lg1", read)) << read;
        ASSERT_TRUE(controller->busy()) << read;
        elapse(2000);
    }
    ASSERT_TRUE(waitFor([&] { return !controller->busy(); })) << reads("lg1");
    EXPECT_EQ(reads("lg1"), 30u);
    EXPECT_EQ(controller->errorText(), QStringLiteral("Generation failed"));
}

// A failure the server does not explain reads the window's language (a refused read too, never its status line).
TEST_F(LogoControllerTest, AnUnexplainedFailureSpeaksTheWindowsLanguage)
{
    struct Case {
        Language language;
        QString error;
    } cases[] = {
        {Language::ar, QStringLiteral("فشل الإنشاء")},
        {Language::fr, QStringLiteral("Échec de la génération")},
        {Language::en, QStringLiteral("Generation failed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        openScreen(1280, 800, c.language);
        controller = new LogoStudioGenerationController(sdkLogoCalls(), &clock, window.get());
        answerSubmissionWith(R"({"success":true,"id":"lg1"})");
        scriptRecord("lg1", {step(0, {{"status", "failed"}})});
        server().clearLog();
        server().script("GET", "/image_generations/lg1", {503, "{}"}, 1);  // a read refused without words first
        submit();
        ASSERT_TRUE(waitForReads("lg1", 1));
        EXPECT_EQ(controller->errorText(), selvo::testing::textsIn(c.language).g().somethingWentWrongPleaseTryAgain());
        elapse(2000);
        ASSERT_TRUE(waitFor([&] { return result && !controller->busy(); }));
        EXPECT_EQ(controller->errorText(), c.error);
    }
}

// A run has no time limit: one that takes more than ten minutes is followed
// until it lands (its credits are spent).
TEST_F(LogoControllerTest, ASlowRunIsFollowedUntilItLands)
{
    answerSubmissionWith(R"({"success":true,"id":"lg1"})");
    scriptRecord("lg1", {step(0, {{"status", "processing"}}),
                         step(700000, {{"status", "published"}, {"generatedImageUrl", "https://s/slow.png"}})});
    submit();
    ASSERT_TRUE(waitForReads("lg1", 1));
    for (std::size_t read = 2; read <= 4; ++read) {
        elapse(200000);
        ASSERT_TRUE(waitForReads("lg1", read));
        EXPECT_TRUE(controller->busy()) << read;
        EXPECT_FALSE(controller->errorText()) << read;
    }
    elapse(100000);
    ASSERT_TRUE(waitFor([&] { return !controller->busy(); }));
    EXPECT_EQ(controller->resultUrl(), QStringLiteral("https://s/slow.png"));
    EXPECT_FALSE(controller->errorText());
}

// A run left before it ended is not started again by the next submission of
// that logo, here or in a studio opened later: that submission follows the
// run and shows it once it has landed. A run seen to its end is not taken.
TEST_F(LogoControllerTest, ARunLeftBeforeItEndedIsTakenByTheNextSubmissionOfThatLogo)
{
    enum class Left { reset, closed, anotherLogo };
    const struct {
        const char* name;
        Left left;
    } cases[] = {{"reset", Left::reset}, {"closed", Left::closed}, {"another logo", Left::anotherLogo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("Nour ") + QString::fromUtf8(c.name);
        const LogoRequest request{.colors = {0xFFFF0000u}, .logoName = name};
        const auto starts = [&] {
            std::size_t count = 0;
            for (const auto& posted : server().requests("POST", "/actions/generateLogo"))
                count += posted.json().value("logoName", "") == name.toStdString();
            return count;
        };
        submit(request);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        ASSERT_TRUE(result->success);
        const QString id = *result->id;
        ASSERT_TRUE(waitForReads(id.toStdString(), 1));
        switch (c.left) {
        case Left::reset:
            controller->resetOutcome();
            break;
        case Left::closed:
            delete controller;
            controller = new LogoStudioGenerationController(sdkLogoCalls(), &clock, window.get());
            break;
        case Left::anotherLogo:
            submit({.colors = {0xFF0000FFu}, .logoName = QStringLiteral("Other")});
            ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
            ASSERT_TRUE(result->success);
            ASSERT_TRUE(waitForReads(result->id->toStdString(), 1));  // its next read waits on the clock
            elapse(5000);
            ASSERT_TRUE(waitFor([&] { return !controller->busy() && controller->resultUrl(); }));
            controller->resetOutcome();
            break;
        }
        elapse(5000);  // it lands meanwhile, unseen
        const std::size_t reads = LogoControllerTest::reads(id.toStdString());

        submit(request);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        ASSERT_TRUE(result->success);
        EXPECT_EQ(result->id, id);
        EXPECT_EQ(starts(), 1u) << "no second run";
        ASSERT_TRUE(waitFor([&] { return !controller->busy(); }));
        EXPECT_EQ(controller->resultUrl().value_or(QString()).section('/', -1), id + QStringLiteral(".png"));
        EXPECT_EQ(LogoControllerTest::reads(id.toStdString()), reads + 1);

        // Seen to its end: the next submission is a new run.
        controller->resetOutcome();
        submit(request);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_NE(result->id, id);
        EXPECT_EQ(starts(), 2u);
        controller->resetOutcome();
    }
}

// The runs left unsettled are the signed-in user's: once another signs in on
// this machine, the same logo asked for again is a run of its own.
TEST_F(LogoControllerTest, ARunLeftUnsettledIsNotTakenOnceAnotherUserSignsIn)
{
    const auto unsettled = UnsettledGenerations::of(window.get());
    unsettled->signedIn("u_first");
    submit();
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->success);
    const QString id = *result->id;
    controller->resetOutcome();
    ASSERT_EQ(unsettled->size(), 1u);

    unsettled->signedIn("u_first");  // the same user again: kept
    EXPECT_EQ(unsettled->size(), 1u);
    unsettled->signedIn("u_second");
    EXPECT_EQ(unsettled->size(), 0u);
    elapse(5000);
    submit();
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_NE(result->id, id);
    EXPECT_EQ(server().requests("POST", "/actions/generateLogo").size(), 2u);
}

// A submission unanswered after ten minutes is refused; the run its late
// answer started is not followed, and the next submission of that logo takes it.
TEST_F(LogoControllerTest, ASubmissionAnsweredPastItsLimitLeavesItsRunToTheNext)
{
    selvo::testing::AnswerGate answering;
    server().holdAnswers("POST", "/actions/generateLogo", answering.held());
    submit();
    ASSERT_TRUE(waitFor([&] { return !server().requests("POST", "/actions/generateLogo").empty(); }));
    elapse(600000);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->success);
    EXPECT_FALSE(controller->busy());
    answering.open();
    const auto unsettled = UnsettledGenerations::of(window.get());
    ASSERT_TRUE(waitFor([&] { return unsettled->size() == 1; }));
    EXPECT_FALSE(controller->busy());
    EXPECT_FALSE(controller->generationId());
    EXPECT_EQ(reads("lg1"), 0u);

    elapse(5000);
    submit();
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->id, QStringLiteral("lg1"));
    EXPECT_EQ(server().requests("POST", "/actions/generateLogo").size(), 1u);
    ASSERT_TRUE(waitFor([&] { return !controller->busy(); }));
    EXPECT_TRUE(controller->resultUrl().value_or(QString()).endsWith(QStringLiteral("/lg1.png")));
}

TEST_F(LogoControllerTest, AnswersOfAnAbandonedRunAreDropped)
{
    answerSubmissionWith(R"({"success":true,"id":"lg1"})");
    scriptRecord("lg1", {step(0, {{"status", "published"}, {"generatedImageUrl", "https://s/old.png"}})});
    selvo::testing::Answer slow = selvo::testing::Answer::json(
        200, {{"status", "published"}, {"generatedImageUrl", "https://s/old.png"}});
    slow.delay = std::chrono::milliseconds(600);
    server().script("GET", "/image_generations/lg1", slow, 1);
    submit();
    ASSERT_TRUE(waitFor([&] { return controller->pollInFlight(); }));

    // A new run starts while the old read is on its way.
    answerSubmissionWith(R"({"success":true,"id":"lg2"})");
    scriptRecord("lg2", {step(0, {{"status", "processing"}})});
    submit();
    ASSERT_TRUE(waitFor([&] { return result && reads("lg2") >= 1; }));
    selvo::testing::spinEventLoop(900);
    EXPECT_TRUE(controller->busy());
    EXPECT_FALSE(controller->resultUrl());
    EXPECT_EQ(controller->generationId(), QStringLiteral("lg2"));

    // A reset drops the read in flight as well.
    controller->resetOutcome();
    selvo::testing::spinEventLoop(300);
    EXPECT_FALSE(controller->busy());
    EXPECT_FALSE(controller->generationId());
    elapse(4000);
    EXPECT_EQ(reads("lg2"), 1u);
}

}  // namespace
}  // namespace selvo::ui::logo_studio
