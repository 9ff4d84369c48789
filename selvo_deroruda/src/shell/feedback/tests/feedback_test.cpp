#include "selvo/files/file_object.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/shell/feedback/feedback_form.h"
#include "selvo_deroruda/src/shell/feedback/feedback_rules.h"
#include "selvo_deroruda/src/shell/feedback/screenshot_feedback.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/lost_answer.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_bar_actions.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/translation_table.h"

#include <QToolButton>

namespace selvo::ui {
namespace {

using selvo::testing::Answer;
using ui::testing::waitUntil;

TEST(FeedbackRules, DescriptionRulesAndTitles)
{
    const std::unique_ptr<i18n::Translations> french =
        i18n::Translations::create(i18n::TranslationTable::parse(i18n::embeddedTable(i18n::AppLocale::fr), i18n::AppLocale::fr));
    const std::pair<QString, std::optional<QString>> rules[] = {
        {QString(), QStringLiteral("Veuillez donner votre avis")},
        {QStringLiteral("   \n "), QStringLiteral("Veuillez donner votre avis")},
        {QStringLiteral("123456789"), QStringLiteral("Veuillez écrire au moins 10 caractères")},
        {QStringLiteral("1234567890"), std::nullopt},
        {QString(1001, QLatin1Char('a')), QStringLiteral("L'avis doit faire moins de 1000 caractères")},
    };
    for (const auto& [text, error] : rules)
        EXPECT_EQ(feedback::descriptionError(text, *french), error) << text.size();
    // The profile menu's entry names feedback, not the word of the back arrows.
    EXPECT_NE(french->appBarActions().feedback(), french->app().general().back());

    const QString seventyFive(75, QLatin1Char('x'));
    EXPECT_EQ(feedback::generateFeedbackTitle(seventyFive).size(), 53);
    EXPECT_EQ(feedback::generateFeedbackTitle(seventyFive), QString(50, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_EQ(feedback::generateFeedbackTitle(QStringLiteral("Bug in\norders")), QStringLiteral("Bug in orders"));
    EXPECT_EQ(feedback::generateFeedbackTitle(QString()), QStringLiteral("ملاحظات المستخدم"));
    EXPECT_EQ(feedback::generateFeedbackTitle(QStringLiteral("\n")), QStringLiteral("ملاحظات المستخدم"));
}

TEST(FeedbackRules, AttachmentsAndDeviceInfo)
{
    EXPECT_TRUE(feedback::isImageAttachment(QStringLiteral("http://x/a/shot.PNG")));
    EXPECT_TRUE(feedback::isImageAttachment(QStringLiteral("http://x/a.webp")));
    EXPECT_FALSE(feedback::isImageAttachment(QStringLiteral("http://x/report.pdf")));
    EXPECT_FALSE(feedback::isImageAttachment(QStringLiteral("http://x/noext")));
    EXPECT_EQ(feedback::lastPathPart(QStringLiteral("http://x/a/b.png")), QStringLiteral("b.png"));

    const QDateTime now(QDate(2026, 12, 15), QTime(21, 30, 5, 120));
    const Json info = feedback::deviceInfo(QSizeF(1280, 720), now);
    EXPECT_EQ(info["screen_size"], Json("1280.0x720.0"));
    EXPECT_EQ(feedback::deviceInfo(QSizeF(1066.67, 600), now)["screen_size"], Json("1066.67x600.0"));
    EXPECT_EQ(info["timestamp"], Json("2026-12-15T21:30:05.120"));
    EXPECT_TRUE(feedback::deviceInfo(std::nullopt, now).contains("error"));
}

class FeedbackForm : public ui::testing::KitFixture {
public:
    void SetUp() override
    {
        server = &ui::testing::resetMediaServer();
        open(1280, 720);
        editor = new FakeImageEditor;
        scope->addHolder<ImageEditor>(editor);
        auto* screen = new QLabel(QStringLiteral("Orders"));
        screen->setObjectName(QStringLiteral("routedScreen"));
        wrapper = new ScreenshotFeedbackWrapper(screen, window.get());
        wrapper->setGeometry(window->rect());
        wrapper->setMediaPicker([this](QWidget*, MediaPickRequest request)
                                    -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
            asked = request;
            co_return picks;
        });
        wrapper->show();
        settle();
    }
    // Opens the form through the helper, from a widget inside the wrapper.
    FeedbackFormContent* openForm()
    {
        task.emplace(ScreenshotFeedbackHelper::showFeedbackDialog(wrapper->child()));
        advance(150);
        advance(200);
        return window->findChild<FeedbackFormContent*>();
    }
    void submit() { click(window->findChild<QPushButton*>(QStringLiteral("formDialogSubmit"))); }
    [[nodiscard]] nlohmann::ordered_json sentFeedback() const
    {
        const auto sent = server->requests("POST", "/feedbacks");
        return sent.empty() ? nlohmann::ordered_json() : sent.back().json();
    }
    // The sending notice ends once the server has answered, the clock standing
    // still (its own time is 30 s); then the outcome shows.
    void expectSendingEndsWith(const QString& outcome)
    {
        ASSERT_TRUE(waitUntil([&] {
            AnimatedSnackBar* bar = scope->snackBars()->current();
            return bar && (snackText().contains(outcome) ||
                           (bar->isExiting() && snackText().contains(QStringLiteral("Sending feedback..."))));
        })) << snackText().toStdString();
        for (int i = 0; i < 20 && !snackText().contains(outcome); ++i)
            advance(50);
        EXPECT_TRUE(snackText().contains(outcome)) << snackText().toStdString();
    }
    static std::string url(const char* path)
    {
        FileObject file;
        file.path = path;
        return file.url();
    }

    selvo::testing::StandInServer* server = nullptr;
    FakeImageEditor* editor = nullptr;
    ScreenshotFeedbackWrapper* wrapper = nullptr;
    std::vector<PickedStoredFile> picks;
    MediaPickRequest asked;
    std::optional<QCoro::Task<>> task;
};

TEST_F(FeedbackForm, SendsTheScreenshotFirstThenTheAddedFiles)
{
    FeedbackFormContent* form = openForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->screenshot().has_value());
    QImage shot;
    ASSERT_TRUE(shot.loadFromData(*form->screenshot(), "PNG"));
    EXPECT_EQ(shot.size(), QSize(2560, 1440));

    picks = {{QStringLiteral("a.png"), QStringLiteral("feedback_attachments/a.png")},
             {QStringLiteral("b.pdf"), QStringLiteral("feedback_attachments/b.pdf")}};
    click(form->findChild<QPushButton*>(QStringLiteral("feedbackAddFiles")));
    picks = {{QStringLiteral("c.jpg"), QStringLiteral("feedback_attachments/c.jpg")}};
    click(form->findChild<QPushButton*>(QStringLiteral("feedbackAddFiles")));
    EXPECT_EQ(asked.folder, QStringLiteral("feedback_attachments"));
    EXPECT_TRUE(asked.allowMultiSelect);
    ASSERT_EQ(form->attachments().size(), 3);

    QTest::keyClicks(form->description(), QString(75, QLatin1Char('z')));
    submit();
    ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/feedbacks").empty(); }));
    const auto uploads = server->requests("POST", "/services/storage/upload");
    ASSERT_EQ(uploads.size(), 1u);
    const auto file = selvo::testing::loggedPart(uploads[0].body, "file");
    EXPECT_EQ(file.fileName.rfind("feedback_screenshot_", 0), 0u) << file.fileName;
    EXPECT_EQ(file.fileName.substr(file.fileName.size() - 4), ".png");
    EXPECT_EQ(selvo::testing::loggedPart(uploads[0].body, "folder").data, "feedback_screenshots");

    const auto body = sentFeedback();
    ASSERT_TRUE(body.is_object());
    ASSERT_EQ(body["attachments"].size(), 4u);
    EXPECT_NE(body["attachments"][0].get<std::string>().find("feedback_screenshot_"), std::string::npos);
    EXPECT_EQ(body["attachments"][1], url("feedback_attachments/a.png"));
    EXPECT_EQ(body["attachments"][3], url("feedback_attachments/c.jpg"));
    EXPECT_EQ(body["title"].get<std::string>().size(), 53u);
    EXPECT_EQ(body["tags"], nlohmann::ordered_json({"app_feedback", "user_report", "screenshot"}));
    EXPECT_EQ(body["priority"], "medium");
    EXPECT_EQ(body["metadata"]["has_screenshot"], true);
    EXPECT_EQ(body["metadata"]["attachment_count"], 3);
    EXPECT_EQ(body["metadata"]["app_version"], "1.15.7");
    EXPECT_EQ(body["metadata"]["source"], "mobile_app");
    EXPECT_EQ(body["metadata"]["device_info"]["screen_size"], "1280.0x720.0");
    expectSendingEndsWith(QStringLiteral("Thank you for your feedback! We will review it soon."));
    ASSERT_TRUE(waitUntil([&] {
        advance(50);
        return window->findChild<FeedbackFormContent*>() == nullptr;
    }));
    EXPECT_TRUE(task->isReady());
}

TEST_F(FeedbackForm, ARefusedScreenshotUploadSendsTheFeedbackWithoutIt)
{
    server->script("POST", "/services/storage/upload", Answer::json(500, {{"message", "disk full"}}), 1);
    FeedbackFormContent* form = openForm();
    ASSERT_NE(form, nullptr);
    form->description()->setPlainText(QStringLiteral("The orders list scrolls back up."));
    submit();
    ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/feedbacks").empty(); }));
    const auto body = sentFeedback();
    EXPECT_EQ(body["attachments"], nlohmann::ordered_json::array());
    EXPECT_EQ(body["metadata"]["has_screenshot"], false);
    EXPECT_EQ(body["metadata"]["attachment_count"], 0);
}

TEST_F(FeedbackForm, AnEmptyOrRefusedFeedbackKeepsTheFormOpen)
{
    FeedbackFormContent* form = openForm();
    ASSERT_NE(form, nullptr);
    submit();
    advance(100);
    auto* error = form->findChild<QLabel*>(QStringLiteral("feedbackDescriptionError"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("Please give some feedback"));
    // Only the field says what is missing: no failure card over the form, and
    // the cursor is in the description.
    auto* card = window->findChild<QWidget*>(QStringLiteral("formErrorCard"));
    EXPECT_TRUE(!card || !card->isVisible());
    EXPECT_TRUE(form->description()->hasFocus());
    EXPECT_TRUE(server->requests("POST", "/feedbacks").empty());
    EXPECT_TRUE(server->requests("POST", "/services/storage/upload").empty());

    // a 422: the error snack bar, and the form still holds the text and the files
    server->script("POST", "/feedbacks",
                   Answer::json(422, {{"errors", nlohmann::ordered_json::array({{{"message", "Too many tickets"}}})}}),
                   1);
    picks = {{QStringLiteral("a.png"), QStringLiteral("feedback_attachments/a.png")}};
    click(form->findChild<QPushButton*>(QStringLiteral("feedbackAddFiles")));
    form->description()->setPlainText(QStringLiteral("Please add a dark mode"));
    submit();
    expectSendingEndsWith(QStringLiteral("Could not send the feedback: Too many tickets"));
    form = window->findChild<FeedbackFormContent*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(), QStringLiteral("Please add a dark mode"));
    EXPECT_EQ(form->attachments().size(), 1);
    EXPECT_FALSE(task->isReady());

    // a server failure: the same, and a later try goes through
    server->script("POST", "/feedbacks", Answer::json(500, {{"message", "down"}}), 1);
    advance(10500);  // the error bar leaves
    submit();
    expectSendingEndsWith(QStringLiteral("Could not send the feedback: "));
    ASSERT_NE(window->findChild<FeedbackFormContent*>(), nullptr);
    EXPECT_FALSE(task->isReady());
    advance(10500);
    submit();
    expectSendingEndsWith(QStringLiteral("Thank you for your feedback! We will review it soon."));
    EXPECT_EQ(server->requests("POST", "/feedbacks").size(), 3u);
    ASSERT_TRUE(waitUntil([&] {
        advance(50);
        return task->isReady();
    }));
}

// A send whose answer was lost may have made the ticket: the next send of the
// same feedback looks for it first and is thanked without making a second; one
// that never reached the server is sent again, and while the tickets cannot be
// read the next send looks there first.
TEST_F(FeedbackForm, ASendWhoseAnswerWasLostIsLookedForBeforeItGoesAgain)
{
    const struct {
        const char* name;
        bool reaches;       // the lost send reached the server
        int unreadable;     // the reads of the tickets that fail
        std::size_t made;   // tickets in the end
        int uploads;        // screenshot uploads
        int earlier = 0;    // the user's tickets before: more than a page puts the new one past the first
    } cases[] = {
        {"made, its answer lost", true, 0, 1, 1},
        {"lost on its way", false, 0, 1, 2},
        {"made, the tickets unreadable once", true, 1, 1, 1},
        {"made, the tickets unreadable twice", true, 2, 1, 1},
        {"made past the first page of tickets", true, 0, 1, 1, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearLog();
        const QString text = QStringLiteral("The orders list scrolls back up: ") + QString::fromUtf8(c.name);
        const FeedbackCallsRef inner = sdkFeedbackCalls();
        const std::string owner = inner->signedInUserId().value_or("anonymous");
        for (int i = 0; i < c.earlier; ++i)
            server->put("feedbacks", {{"id", "older" + std::to_string(i)}, {"userId", owner},
                                      {"title", "Older"}, {"details", "An older ticket"},
                                      {"metadata", {{"user_id", owner}}}, {"status", "pending"},
                                      {"history", nlohmann::ordered_json::array()},
                                      {"createdAt", "2026-01-01T10:00:00.000Z"}, {"updatedAt", "2026-01-01T10:00:00.000Z"}});
        auto calls = std::make_shared<FeedbackCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        calls->createFeedback = [inner, tries, reaches = c.reaches](FeedbackCreate body) {
            return selvo::testing::answerLostIf<Feedback>((*tries)++ == 0, reaches,
                                                          [inner](FeedbackCreate b) { return inner->createFeedback(std::move(b)); },
                                                          std::move(body));
        };
        auto reads = std::make_shared<int>(0);
        calls->listFeedbacks = [inner, reads, unreadable = c.unreadable](Json params) -> QCoro::Task<ListResponse<Feedback>> {
            if ((*reads)++ < unreadable)
                throw HttpException(HttpException::Kind::Transport, "Connection closed");
            auto listing = inner->listFeedbacks(std::move(params));
            co_return co_await std::move(listing);
        };
        wrapper->deleteLater();
        auto* screen = new QLabel(QStringLiteral("Orders"));
        wrapper = new ScreenshotFeedbackWrapper(screen, calls, window.get());
        wrapper->setGeometry(window->rect());
        wrapper->show();
        settle();

        FeedbackFormContent* form = openForm();
        ASSERT_NE(form, nullptr);
        form->description()->setPlainText(text);
        for (int send = 0; !task->isReady(); ++send) {
            ASSERT_LE(send, c.unreadable + 1);
            submit();
            ASSERT_TRUE(waitUntil([&] {
                advance(50);
                return task->isReady() || snackText().contains(QStringLiteral("Could not send the feedback"));
            })) << snackText().toStdString();
            for (int i = 0; i < 10 && !task->isReady() && scope->snackBars()->isShowing(); ++i)
                advance(12000);
        }
        std::size_t made = 0;
        for (const auto& ticket : server->items("feedbacks"))
            made += ticket.value("details", "") == text.toStdString();
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(server->requests("POST", "/services/storage/upload").size(), std::size_t(c.uploads));
        for (int i = 0; i < 10 && scope->snackBars()->isShowing(); ++i)
            advance(12000);
    }
}

// A feedback the server failed says why in the server's words, else the
// system's in the language shown, never the request's status line; the form
// keeps what was typed.
TEST_F(FeedbackForm, AFailedSendSaysWhyInTheMerchantsWords)
{
    struct Case {
        const char* name;
        Answer answer;
        QString told;
    } cases[] = {
        {"the server's words", Answer::json(500, {{"message", "down"}}), QStringLiteral("Could not send the feedback: down")},
        {"a bare status", Answer::json(503, nlohmann::ordered_json::object()),
         QStringLiteral("Could not send the feedback: Something went wrong")},
    };
    FeedbackFormContent* form = openForm();
    ASSERT_NE(form, nullptr);
    form->description()->setPlainText(QStringLiteral("Please add a dark mode"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->script("POST", "/feedbacks", c.answer, 1);
        submit();
        expectSendingEndsWith(c.told);
        EXPECT_FALSE(snackText().contains(QStringLiteral("HTTP")));
        form = window->findChild<FeedbackFormContent*>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->text(), QStringLiteral("Please add a dark mode"));
        if (auto* card = window->findChild<QWidget*>(QStringLiteral("formErrorCard")); card && card->isVisible())
            for (auto* label : card->findChildren<QLabel*>()) {
                EXPECT_FALSE(label->text().contains(QStringLiteral("HTTP"))) << label->text().toStdString();
            }
        for (int i = 0; i < 10 && scope->snackBars()->isShowing(); ++i) {
            advance(12000);
            settle();
        }
    }
}

// A refusal that comes after Escape closed the form is told once, in the
// wrapper's words.
TEST_F(FeedbackForm, ARefusalAfterTheFormClosedIsToldOnce)
{
    FeedbackFormContent* form = openForm();
    ASSERT_NE(form, nullptr);
    selvo::testing::AnswerGate gate;
    Answer refused = Answer::json(422, {{"errors", nlohmann::ordered_json::array({{{"message", "Too many tickets"}}})}});
    refused.held = gate.held();
    server->script("POST", "/feedbacks", refused, 1);
    QStringList told;  // every bar that says it
    QObject::connect(scope->snackBars(), &SnackBarQueue::currentChanged, window.get(), [&] {
        if (scope->snackBars()->current() && snackText().contains(QStringLiteral("Too many tickets")))
            told << snackText();
    });
    form->description()->setPlainText(QStringLiteral("Please add a dark mode"));
    form->description()->setFocus();
    submit();
    ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/feedbacks").empty(); }));
    EXPECT_TRUE(escapeWhileOnItsWay([&] { return window->findChild<FeedbackFormContent*>() == nullptr; },
                                    [&] { gate.open(); }, [&] { return !told.isEmpty(); }));
    for (int i = 0; i < 4; ++i)
        advance(11000);  // the queue runs to its end
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("Could not send the feedback: Too many tickets"))) << told.front().toStdString();
}

TEST_F(FeedbackForm, EditsReplaceTheScreenshotAndAttachmentsInPlace)
{
    FeedbackFormContent* form = openForm();
    ASSERT_NE(form, nullptr);
    const QByteArray edited = ui::testing::smallPngBytes(Qt::green);
    editor->answers.push_back(edited);
    click(form->findChild<QToolButton*>(QStringLiteral("feedbackScreenshotEdit")));
    EXPECT_EQ(editor->openedBytes.size(), 1);
    EXPECT_EQ(form->screenshot(), edited);

    picks = {{QStringLiteral("a.png"), QStringLiteral("feedback_attachments/a.png")},
             {QStringLiteral("b.png"), QStringLiteral("feedback_attachments/b.png")}};
    click(form->findChild<QPushButton*>(QStringLiteral("feedbackAddFiles")));
    editor->answers.push_back(edited);
    server->script("POST", "/services/storage/upload", Answer::json(200, {{"url", "http://files.test/edited_a.png"}}),
                   1);
    selvo::testing::runTask(form->editAttachment(0));
    EXPECT_EQ(form->attachments(),
              (QStringList{QStringLiteral("http://files.test/edited_a.png"),
                           QString::fromStdString(url("feedback_attachments/b.png"))}));
    const auto upload = server->requests("POST", "/services/storage/upload");
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_EQ(selvo::testing::loggedPart(upload[0].body, "file").fileName, "edited_a.png");
    EXPECT_EQ(selvo::testing::loggedPart(upload[0].body, "folder").data, "feedback_attachments");

    // The delete button's own block is rebuilt by its click: the button outlives the click.
    QPointer<QToolButton> remove = form->findChild<QToolButton*>(QStringLiteral("feedbackScreenshotDelete"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(form->screenshot().has_value());
    EXPECT_TRUE(remove);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(remove);
    form->description()->setPlainText(QStringLiteral("Two pictures, no screenshot"));
    submit();
    ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/feedbacks").empty(); }));
    const auto body = sentFeedback();
    EXPECT_EQ(body["attachments"].size(), 2u);
    EXPECT_EQ(body["metadata"]["has_screenshot"], false);
    EXPECT_EQ(body["metadata"]["attachment_count"], 2);
}

// An edited picture the storage refused says why in the server's words, else
// the system's, never the request's status line.
TEST_F(FeedbackForm, ARefusedEditedPictureSaysWhyInTheMerchantsWords)
{
    struct Case {
        const char* name;
        Answer answer;
        QString told;
    } cases[] = {
        {"the server's words", Answer::json(500, {{"message", "disk full"}}),
         QStringLiteral("Could not upload the edited image: disk full")},
        {"a bare status", Answer::json(503, nlohmann::ordered_json::object()),
         QStringLiteral("Could not upload the edited image: Something went wrong")},
    };
    FeedbackFormContent* form = openForm();
    ASSERT_NE(form, nullptr);
    picks = {{QStringLiteral("a.png"), QStringLiteral("feedback_attachments/a.png")}};
    click(form->findChild<QPushButton*>(QStringLiteral("feedbackAddFiles")));
    ASSERT_EQ(form->attachments().size(), 1);
    const QStringList before = form->attachments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->script("POST", "/services/storage/upload", c.answer, 1);
        editor->answers.push_back(ui::testing::smallPngBytes(Qt::green));
        selvo::testing::runTask(form->editAttachment(0));
        EXPECT_TRUE(waitUntil([&] { return snackText().contains(c.told); })) << snackText().toStdString();
        EXPECT_FALSE(snackText().contains(QStringLiteral("HTTP")));
        EXPECT_EQ(form->attachments(), before);
        for (int i = 0; i < 10 && scope->snackBars()->isShowing(); ++i) {
            advance(12000);
            settle();
        }
    }
}

// Send pressed while an edited picture is still being stored waits for it and
// sends the edited picture's address, not the one it replaces.
TEST_F(FeedbackForm, SendDuringAnEditedPicturesUploadWaitsForItsAddress)
{
    FeedbackFormContent* form = openForm();
    ASSERT_NE(form, nullptr);
    picks = {{QStringLiteral("a.png"), QStringLiteral("feedback_attachments/a.png")}};
    click(form->findChild<QPushButton*>(QStringLiteral("feedbackAddFiles")));
    ASSERT_EQ(form->attachments().size(), 1);
    selvo::testing::AnswerGate gate;
    Answer stored = Answer::json(200, {{"url", "http://files.test/edited_a.png"}});
    stored.held = gate.held();
    server->script("POST", "/services/storage/upload", stored, 1);
    editor->answers.push_back(ui::testing::smallPngBytes(Qt::green));
    click(form->findChild<QToolButton*>(QStringLiteral("feedbackAttachmentEdit")));
    ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/services/storage/upload").empty(); }));
    form->description()->setPlainText(QStringLiteral("The edited picture shows the fault"));
    submit();
    selvo::testing::spinEventLoop(300);
    EXPECT_TRUE(server->requests("POST", "/feedbacks").empty());
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/feedbacks").empty(); }));
    const auto body = sentFeedback();
    ASSERT_EQ(body["attachments"].size(), 2u);
    EXPECT_EQ(body["attachments"][1], "http://files.test/edited_a.png");
}

TEST_F(FeedbackForm, WithoutAWrapperAboveTheHelperFails)
{
    auto* outside = new QWidget(window.get());
    try {
        selvo::testing::runTask(ScreenshotFeedbackHelper::showFeedbackDialog(outside));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("no ScreenshotFeedbackWrapper above the widget"));
    }
    EXPECT_EQ(window->findChild<FeedbackFormContent*>(), nullptr);
}

// The form reads the merchant's language (its captions, Add files, the
// description's rule), and reads it again when it changes while it is open.
TEST_F(FeedbackForm, FormInThreeLanguages)
{
    struct Shown {
        const char* addFiles;
        const char* tooShort;
        const char* deleteFile;
    };
    const auto shown = [](Language language) {
        return language == Language::ar   ? Shown{"إضافة ملفات", "يرجى تقديم 10 أحرف على الأقل من الملاحظات", "حذف الملف"}
               : language == Language::fr ? Shown{"Ajouter des fichiers", "Veuillez écrire au moins 10 caractères", "Supprimer le fichier"}
                                          : Shown{"Add files", "Please give at least 10 characters of feedback", "Delete file"};
    };
    const auto expectShown = [&](FeedbackFormContent* form, Language language) {
        const Shown want = shown(language);
        EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("feedbackAddFiles"))->text(), QString::fromUtf8(want.addFiles));
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("feedbackDescriptionError"))->text(), QString::fromUtf8(want.tooShort));
        QStringList tips;
        for (auto* remove : form->findChildren<QToolButton*>(QStringLiteral("feedbackAttachmentDelete")))
            tips << remove->toolTip();
        EXPECT_TRUE(tips.contains(QString::fromUtf8(want.deleteFile))) << tips.join(" | ").toStdString();
    };
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        TearDown();
        SetUp();
        open(1280, 720, language);
        auto* screen = new QLabel(QStringLiteral("Orders of the store"));
        screen->setAlignment(Qt::AlignCenter);
        screen->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #18AC18,"
                                             " stop:1 #0E6BA8); color: white; font-size: 48px;"));
        wrapper = new ScreenshotFeedbackWrapper(screen, window.get());
        wrapper->setGeometry(window->rect());
        wrapper->setMediaPicker([this](QWidget*, MediaPickRequest) -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
            co_return picks;
        });
        wrapper->show();
        settle();
        FeedbackFormContent* form = openForm();
        ASSERT_NE(form, nullptr);
        picks = {{QStringLiteral("photo.png"), QStringLiteral("feedback_attachments/photo.png")},
                 {QStringLiteral("facture.pdf"), QStringLiteral("feedback_attachments/facture.pdf")}};
        click(form->findChild<QPushButton*>(QStringLiteral("feedbackAddFiles")));
        QTest::keyClicks(form->description(), QStringLiteral("short"));
        const QString tag = language == Language::ar ? QStringLiteral("ar")
                            : language == Language::fr ? QStringLiteral("fr")
                                                       : QStringLiteral("en");
        advance(400);
        expectShown(form, language);
        shot(QStringLiteral("feedback_form_") + tag);
        auto* body = window->findChild<QScrollArea*>(QStringLiteral("formBody"));
        ASSERT_NE(body, nullptr);
        body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
        shot(QStringLiteral("feedback_form_files_") + tag);
        if (language == Language::en) {
            selvo::testing::runTask(scope->setLanguage(Language::fr));
            settle();
            expectShown(form, Language::fr);
        }
    }
}

}  // namespace
}  // namespace selvo::ui
