// The webhooks screen's list changes and the test request's answer reading.
#include "selvo_deroruda/src/integrations/webhooks/webhook_rules.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace selvo::ui::webhooks {
namespace {

WebhookConfig hook(const std::string& id, bool active = true)
{
    return WebhookConfig{.id = id,
                         .name = "Hook " + id,
                         .url = "https://hooks.example.net/" + id,
                         .events = {WebhookEvent::orderCreated},
                         .secret = "s-" + id,
                         .active = active,
                         .headers = OrderedMap<std::string>({{"X-Key", "k"}}),
                         .metadata = JsonMap(Json::object({{"m", 1}}))};
}

WebhooksIntegration three()
{
    return WebhooksIntegration{.webhooks = {hook("a"), hook("b", false), hook("c", false)},
                               .active = false,
                               .metadata = JsonMap(Json::object({{"kept", true}}))};
}

TEST(WebhookRules, ListChangesKeepTheOtherEntriesTheSwitchAndTheMetadata)
{
    const WebhooksIntegration before = three();
    const WebhookEntry entry{QStringLiteral(" Orders feed "), QStringLiteral("https://hooks.example.net/in"), QString(),
                             {WebhookEvent::orderDeleted, WebhookEvent::orderCreated}};

    const WebhooksIntegration added = withAdded(before, "new", entry);
    ASSERT_EQ(added.webhooks.size(), 4u);
    EXPECT_EQ(added.webhooks[3].id, "new");
    EXPECT_EQ(added.webhooks[3].name, " Orders feed ");  // as typed
    EXPECT_FALSE(added.webhooks[3].secret);            // an empty field is no secret
    EXPECT_TRUE(added.webhooks[3].active);
    EXPECT_EQ(added.webhooks[3].events.vector(),
              (std::vector<WebhookEvent>{WebhookEvent::orderDeleted, WebhookEvent::orderCreated}));  // tick order
    EXPECT_TRUE(added.webhooks[3].headers.empty());

    // The edit goes over the webhooks as the store holds them when the write leaves.
    const auto editedOver = [](const WebhooksIntegration& stored, const WebhookConfig& webhook, const WebhookEntry& typed) {
        StoreIntegrations record;
        record.webhooks = stored;
        editedWebhook(webhook, entryOf(webhook), typed)(record);
        return *record.webhooks;
    };
    const WebhooksIntegration edited = editedOver(before, before.webhooks[1], entry);
    const WebhookConfig& b = edited.webhooks[1];
    EXPECT_EQ(b.id, "b");
    EXPECT_FALSE(b.active);                       // the switch is not the dialog's
    EXPECT_EQ(b.headers, hook("b").headers);      // never edited here
    EXPECT_EQ(b.metadata, hook("b").metadata);
    EXPECT_FALSE(b.secret);                       // cleared
    EXPECT_EQ(edited.webhooks[0], before.webhooks[0]);

    // Only what the dialog changed goes over the entry as it stands now.
    WebhooksIntegration moved = before;
    std::vector<WebhookConfig> list = moved.webhooks.vector();
    list[1].url = "https://hooks.example.net/moved";
    list[1].events = {WebhookEvent::orderUpdated};
    moved.webhooks = List<WebhookConfig>(list);
    WebhookEntry renamed = entryOf(before.webhooks[1]);
    renamed.name = QStringLiteral("Renamed");
    const WebhookConfig over = editedOver(moved, before.webhooks[1], renamed).webhooks[1];
    EXPECT_EQ(over.name, "Renamed");
    EXPECT_EQ(over.url, "https://hooks.example.net/moved");
    EXPECT_EQ(over.events.vector(), std::vector<WebhookEvent>{WebhookEvent::orderUpdated});
    EXPECT_EQ(over.secret, hook("b").secret);
    // A field typed here that was set otherwise there is refused, by its key; so is a webhook gone.
    WebhookEntry readdressed = entryOf(before.webhooks[1]);
    readdressed.url = QStringLiteral("https://hooks.example.net/mine");
    try {
        (void)editedOver(moved, before.webhooks[1], readdressed);
        ADD_FAILURE() << "not refused";
    } catch (const integrations::MemberChangedMeanwhile& refused) {
        EXPECT_EQ(refused.member(), "webhooks");
        EXPECT_EQ(refused.fields(), std::set<std::string>{"webhooks/b/url"});
    }
    EXPECT_THROW((void)editedOver(withRemoved(before, "b"), before.webhooks[1], renamed), model::EntryGone);

    const WebhooksIntegration removed = withRemoved(before, "a");
    ASSERT_EQ(removed.webhooks.size(), 2u);
    EXPECT_EQ(removed.webhooks[0].id, "b");
    EXPECT_EQ(withRemoved(withRemoved(removed, "b"), "c").webhooks.size(), 0u);  // stays present, empty

    const WebhooksIntegration switched = withSwitched(before, "c", true);
    EXPECT_TRUE(switched.webhooks[2].active);
    EXPECT_EQ(switched.webhooks[2].secret, hook("c").secret);

    for (const WebhooksIntegration* changed : {&added, &edited, &removed, &switched}) {
        EXPECT_FALSE(changed->active);
        EXPECT_EQ(changed->metadata, before.metadata);
    }
}

TEST(WebhookRules, AChangeOfAnAbsentMemberCreatesItOnlyForAnAdd)
{
    StoreIntegrations record;
    applyWebhooksChange(record, [](WebhooksIntegration w) { return withSwitched(std::move(w), "a", true); }, false);
    EXPECT_FALSE(record.webhooks);
    applyWebhooksChange(
        record, [](WebhooksIntegration w) { return withAdded(std::move(w), "x", {QStringLiteral("n"), QStringLiteral("u"), {}, {}}); },
        true);
    ASSERT_TRUE(record.webhooks);
    EXPECT_TRUE(record.webhooks->active);
    EXPECT_EQ(record.webhooks->webhooks.size(), 1u);
}

TEST(WebhookRules, TitleCountsTheWebhooksOwnSwitchesAndIdsAreUuidV4)
{
    // In the merchant's language, the events' names too.
    static i18n::TranslationRoots roots;
    const struct {
        i18n::AppLocale locale;
        QString three;
        QString none;
        QString created;
    } cases[] = {
        {i18n::AppLocale::ar, QString::fromUtf8("Webhooks (1/3 مفعل)"), QString::fromUtf8("Webhooks (0/0 مفعل)"),
         QString::fromUtf8("طلب جديد")},
        {i18n::AppLocale::fr, QStringLiteral("Webhooks (1/3 actifs)"), QStringLiteral("Webhooks (0/0 actifs)"),
         QStringLiteral("Nouvelle commande")},
        {i18n::AppLocale::en, QStringLiteral("Webhooks (1/3 on)"), QStringLiteral("Webhooks (0/0 on)"), QStringLiteral("New order")},
    };
    for (const auto& c : cases) {
        const i18n::Translations& texts = *selvo::testing::runTask(roots.load(c.locale));
        EXPECT_EQ(listTitle(three(), texts), c.three);
        EXPECT_EQ(listTitle(WebhooksIntegration{}, texts), c.none);
        EXPECT_EQ(eventLabel(WebhookEvent::orderCreated, texts), c.created);
    }
    // In Arabic the quotes take the sentence's direction, so they stay around a Latin name.
    const i18n::Translations& arabic = *selvo::testing::runTask(roots.load(i18n::AppLocale::ar));
    EXPECT_TRUE(arabic.integrations().webhooks().deleteQuestion(QStringLiteral("A")).contains(
        QChar(0x200F) + QStringLiteral("\"A\"") + QChar(0x200F) + QString::fromUtf8("؟")));
    static const QRegularExpression v4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const std::string first = newWebhookId();
    EXPECT_TRUE(v4.match(QString::fromStdString(first)).hasMatch()) << first;
    EXPECT_NE(first, newWebhookId());
}

TEST(WebhookRules, TestBodyCarriesTheWebhookInOrder)
{
    WebhookConfig webhook = hook("a");
    webhook.events = {WebhookEvent::orderUpdated, WebhookEvent::orderCreated};
    EXPECT_EQ(testRequestBody(webhook).dump(),
              R"({"webhookId":"a","url":"https://hooks.example.net/a","secret":"s-a","events":["orderUpdated","orderCreated"]})");
    webhook.secret.reset();
    EXPECT_TRUE(testRequestBody(webhook).value()["secret"].is_null());
}

// The English tree, as the messages below read.
const i18n::Translations& english()
{
    static i18n::TranslationRoots roots;
    static const i18n::Translations* en = selvo::testing::runTask(roots.load(i18n::AppLocale::en));
    return *en;
}

TEST(WebhookRules, TestAnswersReadWithTheirDefaults)
{
    struct Case {
        const char* answer;
        bool success;
        std::optional<int> status;
        QString message;
        int responseTime;
    };
    const Case cases[] = {
        {"{}", false, std::nullopt, QStringLiteral("Test completed"), 0},
        {R"({"success":true,"message":"ok","result":{"status":200,"response_time":153}})", true, 200, QStringLiteral("ok"), 153},
        {R"({"success":false,"message":"Endpoint returned 500","result":{"status":500,"response_time":312}})", false, 500,
         QStringLiteral("Endpoint returned 500"), 312},
        {R"({"success":true,"result":{"status":null}})", true, std::nullopt, QStringLiteral("Test completed"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const WebhookTestResult read = readTestAnswer(Json::parse(c.answer));
        EXPECT_EQ(read.success, c.success);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.message.in(english()), c.message);
        EXPECT_EQ(read.responseTime, c.responseTime);
    }
    for (const char* wrong : {R"({"success":"yes"})", R"({"result":{"status":"200"}})", "[]", R"({"message":3})"}) {
        std::exception_ptr error;
        try {
            (void)readTestAnswer(Json::parse(wrong));
        } catch (...) {
            error = std::current_exception();
        }
        ASSERT_TRUE(error) << wrong;
        const WebhookTestResult failed = testFailureResult(error);
        EXPECT_FALSE(failed.success);
        EXPECT_EQ(failed.message.in(english()), QStringLiteral("Test failed: Something went wrong, please try again.")) << wrong;
    }
}

TEST(WebhookRules, TheFixedMessagesReadEachLanguage)
{
    i18n::TranslationRoots roots;
    const auto timeout = std::make_exception_ptr(HttpException(HttpException::Kind::Timeout, "Request timed out"));
    HttpResponse bare;
    bare.statusCode = 500;
    const auto refused = std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 500", bare));
    struct Case {
        i18n::AppLocale locale;
        QString completed;
        QString timedOut;
        QString refused;
    } cases[] = {
        {i18n::AppLocale::ar, QStringLiteral("اكتمل الاختبار"), QStringLiteral("انتهت مهلة الطلب - لم يستجب عنوان الويب هوك"),
         QStringLiteral("خطأ في الشبكة: حدث خطأ ما، يرجى المحاولة مرة أخرى.")},
        {i18n::AppLocale::fr, QStringLiteral("Test terminé"),
         QStringLiteral("Délai dépassé - le point de terminaison du webhook n'a pas répondu"),
         QStringLiteral("Erreur réseau : Une erreur s'est produite, veuillez réessayer.")},
        {i18n::AppLocale::en, QStringLiteral("Test completed"), QStringLiteral("Request timeout - webhook endpoint did not respond"),
         QStringLiteral("Network error: Something went wrong, please try again.")},
    };
    for (const Case& c : cases) {
        const i18n::Translations& texts = *selvo::testing::runTask(roots.load(c.locale));
        EXPECT_EQ(readTestAnswer(Json::parse("{}")).message.in(texts), c.completed);
        EXPECT_EQ(testFailureResult(timeout).message.in(texts), c.timedOut);
        EXPECT_EQ(testFailureResult(refused).message.in(texts), c.refused);
    }
}

// The merchant reads the server's words or the system's, never a status line
// or the program's own English.
TEST(WebhookRules, FailuresChooseTheirMessageByKindAndNeverCarryTheBody)
{
    HttpResponse answer;
    answer.statusCode = 500;
    answer.body = R"({"message":"Upstream down","echo":{"secret":"s-1"}})";
    HttpResponse bare;
    bare.statusCode = 503;
    bare.body = R"({"echo":{"secret":"s-1"}})";
    struct Case {
        std::exception_ptr error;
        QString message;
    };
    const Case cases[] = {
        {std::make_exception_ptr(HttpException(HttpException::Kind::Timeout, "Request timed out")),
         QStringLiteral("Request timeout - webhook endpoint did not respond")},
        {std::make_exception_ptr(HttpException(HttpException::Kind::Transport, "Connection refused to http://127.0.0.1:9/x")),
         QStringLiteral("Connection failed - check webhook URL")},
        {std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 500", answer)),
         QStringLiteral("Network error: Upstream down")},
        {std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 503", bare)),
         QStringLiteral("Network error: Something went wrong, please try again.")},
        {std::make_exception_ptr(RequestCancelled()), QStringLiteral("Network error: Something went wrong, please try again.")},
    };
    for (const Case& c : cases) {
        const WebhookTestResult result = testFailureResult(c.error);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.status, std::nullopt);
        EXPECT_EQ(result.responseTime, 0);
        EXPECT_EQ(result.message.in(english()), c.message);
    }
}

}  // namespace
}  // namespace selvo::ui::webhooks
