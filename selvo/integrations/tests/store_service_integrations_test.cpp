#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/integrations/ai_integration.h"
#include "selvo/integrations/clarity_integration.h"
#include "selvo/integrations/custom_fields_integration.h"
#include "selvo/integrations/dispatcher_integration.h"
#include "selvo/integrations/google_analytics_integration.h"
#include "selvo/integrations/google_sheets_integration.h"
#include "selvo/integrations/google_tags_integration.h"
#include "selvo/integrations/payment_integration.h"
#include "selvo/integrations/security_integration.h"
#include "selvo/integrations/webhooks_integration.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace selvo {

namespace {

using selvo::testing::keysOf;

template <class T>
T readBack(const T& record)
{
    const T again = modelFromJson<T>(record.toJson());
    EXPECT_EQ(again, record);
    EXPECT_EQ(again.hash(), record.hash());
    return again;
}

template <class T>
std::function<void(std::string_view)> reader()
{
    return [](std::string_view text) { (void)parseModel<T>(text); };
}

}  // namespace

// Order security -------------------------------------------------------------

TEST(SecurityIntegrationTest, FullRecordWritesEveryKeyInTableOrder)
{
    const auto security = parseModel<SecurityIntegration>(R"({
        "active": true,
        "options": {
            "fingerprint": {"active": true, "ttl": 3600, "treatment": "fake"},
            "ip": {"active": true, "ttl": 60, "treatment": "warning"},
            "phone": {"active": false},
            "ads": {"active": true, "ttl": 86400},
            "frontend": {"active": true, "ttl": 30},
            "doubleSend": {"active": true, "ttl": 10},
            "minTimeInPage": {"active": true, "duration": 12.5, "treatment": "warning"},
            "countries": {"active": true, "treatment": "block", "allowed": ["DZ", "TN"], "blocked": []},
            "sources": {"active": true, "allowed": null, "blocked": ["direct"]}
        },
        "metadata": {"note": "x"}
    })");
    const Json out = readBack(security).toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"active", "options", "metadata"}));
    EXPECT_EQ(keysOf(out["options"]), (std::vector<std::string>{"fingerprint", "ip", "phone", "ads", "frontend",
                                                                  "doubleSend", "minTimeInPage", "countries",
                                                                  "sources"}));
    EXPECT_EQ(out["options"]["phone"].dump(), R"({"active":false,"ttl":null,"treatment":"block"})");
    EXPECT_EQ(out["options"]["minTimeInPage"].dump(), R"({"active":true,"duration":12,"treatment":"warning"})");
    EXPECT_EQ(out["options"]["countries"].dump(),
              R"({"active":true,"treatment":"block","allowed":["DZ","TN"],"blocked":[]})");
    EXPECT_EQ(out["options"]["sources"].dump(),
              R"({"active":true,"treatment":"block","allowed":null,"blocked":["direct"]})");
    EXPECT_EQ(security.options->fingerprint->treatment, SecurityTreatment::fake);
    EXPECT_EQ(enumText(SecurityTreatment::block), "SecurityTreatment.block");
}

TEST(SecurityIntegrationTest, DefaultsOfAbsentValues)
{
    struct Case {
        std::function<std::string(std::string_view)> write;
        const char* json;
        const char* written;
    } cases[] = {
        {[](std::string_view j) { return parseModel<SecurityIntegration>(j).toJson().dump(); }, "{}",
         R"({"active":false,"options":null,"metadata":{}})"},
        {[](std::string_view j) { return parseModel<SecurityOption>(j).toJson().dump(); }, R"({"active":true})",
         R"({"active":true,"ttl":null,"treatment":"block"})"},
        {[](std::string_view j) { return parseModel<SecurityOption>(j).toJson().dump(); }, R"({"ttl":7.9})",
         R"({"active":false,"ttl":7,"treatment":"block"})"},
        {[](std::string_view j) { return parseModel<SecurityMinTimeOption>(j).toJson().dump(); },
         R"({"duration":null})", R"({"active":false,"duration":10,"treatment":"block"})"},
        {[](std::string_view j) { return parseModel<SecurityCountriesOption>(j).toJson().dump(); }, "{}",
         R"({"active":false,"treatment":"block","allowed":null,"blocked":[]})"},
        {[](std::string_view j) { return parseModel<SecurityOptions>(j).toJson().dump(); },
         R"({"ip":{"active":true}})",
         R"({"fingerprint":null,"ip":{"active":true,"ttl":null,"treatment":"block"},"phone":null,"ads":null,)"
         R"("frontend":null,"doubleSend":null,"minTimeInPage":null,"countries":null,"sources":null})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.write(c.json), c.written) << c.json;
}

TEST(SecurityIntegrationTest, MalformedRulesFailTheWholeRead)
{
    struct Case {
        std::function<void(std::string_view)> read;
        const char* json;
    } cases[] = {
        {reader<SecurityOption>(), R"({"treatment":"Block"})"},
        {reader<SecurityOption>(), R"({"treatment":"ban"})"},
        {reader<SecurityOption>(), R"({"active":"yes"})"},
        {reader<SecurityOption>(), R"({"ttl":"60"})"},
        {reader<SecurityCountriesOption>(), R"({"blocked":["DZ",1]})"},
        {reader<SecurityCountriesOption>(), R"({"allowed":"DZ"})"},
        {reader<SecurityIntegration>(), R"({"options":[]})"},
        {reader<SecurityIntegration>(), R"({"options":{"sources":{"treatment":"Fake"}}})"},
        {reader<SecurityIntegration>(), R"({"metadata":"x"})"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(c.json), JsonReadError) << c.json;
}

TEST(SecurityIntegrationTest, CopyWithReplacesOrClearsTheOptions)
{
    const auto security =
        parseModel<SecurityIntegration>(R"({"active":true,"options":{"ip":{"active":true}},"metadata":{"k":1}})");
    const auto cleared = security.copyWith([](SecurityIntegration& s) { s.options.reset(); });
    EXPECT_FALSE(cleared.options.has_value());
    EXPECT_EQ(cleared.metadata, security.metadata);
    const auto off = security.copyWith([](SecurityIntegration& s) { s.active = false; });
    EXPECT_EQ(off.options, security.options);
    EXPECT_TRUE(security.active);
    EXPECT_TRUE(security.options.has_value());
}

// Webhooks --------------------------------------------------------------------

TEST(WebhooksIntegrationTest, WebhooksTravelWholeAndMaskTheirSecrets)
{
    const auto webhooks = parseModel<WebhooksIntegration>(R"({
        "webhooks": [{"id": "4b0c7f3e-3a55-4b7b-9f2c-1f0f8a2b6c11", "name": "CRM", "url": "https://crm.example/hook",
                      "events": ["orderDeleted", "orderCreated", "orderDeleted"], "secret": "SECRET-s",
                      "active": false, "headers": {"X-Api-Key": "SECRET-h"}, "metadata": {"m": true}},
                     {"id": "w2", "name": "Log", "url": "https://log.example"}],
        "active": false,
        "metadata": {}
    })");
    const Json out = readBack(webhooks).toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"webhooks", "active", "metadata"}));
    EXPECT_EQ(keysOf(out["webhooks"].at(0)), (std::vector<std::string>{"id", "name", "url", "events", "secret",
                                                                        "active", "headers", "metadata"}));
    EXPECT_EQ(out["webhooks"].at(0)["events"].dump(), R"(["orderDeleted","orderCreated","orderDeleted"])");
    EXPECT_EQ(out["webhooks"].at(1).dump(),
              R"({"id":"w2","name":"Log","url":"https://log.example","events":[],"secret":null,"active":true,)"
              R"("headers":{},"metadata":{}})");
    const std::string text = webhooks.toString();
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_NE(text.find("events: [WebhookEvent.orderDeleted, WebhookEvent.orderCreated"), std::string::npos) << text;

    const auto empty = parseModel<WebhooksIntegration>("{}");
    EXPECT_TRUE(empty.webhooks.empty());
    EXPECT_TRUE(empty.active);
    EXPECT_TRUE(empty.metadata.empty());
}

TEST(WebhooksIntegrationTest, MalformedWebhooksFailTheWholeRead)
{
    const char* cases[] = {
        R"({"webhooks":[{"name":"n","url":"u"}]})",
        R"({"webhooks":[{"id":"i","url":"u"}]})",
        R"({"webhooks":[{"id":"i","name":"n","url":null}]})",
        R"({"webhooks":[{"id":"i","name":"n","url":"u","events":["OrderCreated"]}]})",
        R"({"webhooks":[{"id":"i","name":"n","url":"u","events":[null]}]})",
        R"({"webhooks":[{"id":"i","name":"n","url":"u","headers":{"X-N":1}}]})",
        R"({"webhooks":[{"id":"i","name":"n","url":"u","secret":42}]})",
        R"({"webhooks":{}})",
        R"({"active":"true"})",
    };
    for (const char* json : cases)
        EXPECT_THROW((void)parseModel<WebhooksIntegration>(json), JsonReadError) << json;
}

TEST(WebhooksIntegrationTest, CopyWithKeepsWhatIsNotChanged)
{
    const auto hook = parseModel<WebhookConfig>(
        R"({"id":"w1","name":"CRM","url":"https://crm","events":["orderUpdated"],"secret":"s","headers":{"A":"b"}})");
    const auto noSecret = hook.copyWith([](WebhookConfig& w) { w.secret.reset(); });
    EXPECT_FALSE(noSecret.secret.has_value());
    const auto off = hook.copyWith([](WebhookConfig& w) { w.active = false; });
    EXPECT_EQ(off, (WebhookConfig{.id = "w1",
                                  .name = "CRM",
                                  .url = "https://crm",
                                  .events = {WebhookEvent::orderUpdated},
                                  .secret = "s",
                                  .active = false,
                                  .headers = {{"A", "b"}}}));
    EXPECT_EQ(hook.secret, "s");
}

// Payment ---------------------------------------------------------------------

TEST(PaymentIntegrationTest, MethodsTravelWholeWithCredentialsMasked)
{
    using integrations::PaymentMethodConfig;
    const auto payment = parseModel<PaymentIntegration>(R"({
        "active": false,
        "methods": [{"id": "paypal", "name": "PayPal", "active": false, "apiKey": null,
                     "clientId": "SECRET-id", "clientSecret": "SECRET-cs", "metadata": {"sandbox": true}},
                    {"id": "chargily", "name": "Chargily", "apiKey": "SECRET-k"}],
        "defaultMethod": "stripe",
        "metadata": {"x": 1}
    })");
    const Json out = readBack(payment).toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"active", "methods", "defaultMethod", "metadata"}));
    EXPECT_EQ(keysOf(out["methods"].at(0)),
              (std::vector<std::string>{"id", "name", "active", "apiKey", "clientId", "clientSecret", "metadata"}));
    EXPECT_EQ(out["methods"].at(1).dump(),
              R"({"id":"chargily","name":"Chargily","active":true,"apiKey":"SECRET-k","clientId":null,)"
              R"("clientSecret":null,"metadata":{}})");
    EXPECT_EQ(payment.defaultMethod, "stripe");  // not checked against the methods
    EXPECT_EQ(payment.toString().find("SECRET"), std::string::npos) << payment;

    EXPECT_EQ(parseModel<PaymentIntegration>("{}").toJson().dump(),
              R"({"active":true,"methods":[],"defaultMethod":null,"metadata":{}})");

    const PaymentMethodConfig a{.id = "a", .name = "A"};
    const PaymentMethodConfig b{.id = "b", .name = "B"};
    EXPECT_NE((PaymentIntegration{.methods = {a, b}}), (PaymentIntegration{.methods = {b, a}}));
}

TEST(PaymentIntegrationTest, MalformedMethodsFailTheWholeRead)
{
    const char* cases[] = {
        R"({"methods":[{"name":"PayPal"}]})",         R"({"methods":[{"id":"paypal"}]})",
        R"({"methods":[{"id":"p","name":"P","apiKey":1}]})", R"({"methods":[{"id":"p","name":"P","active":0}]})",
        R"({"methods":{}})",                          R"({"metadata":[]})",
        R"({"defaultMethod":false})",
    };
    for (const char* json : cases)
        EXPECT_THROW((void)parseModel<PaymentIntegration>(json), JsonReadError) << json;
}

// Analytics, tags and AI --------------------------------------------------------

TEST(AnalyticsIntegrationsTest, EmptyObjectsReadWithTheirDefaults)
{
    const auto analytics = parseModel<GoogleAnalyticsIntegration>("{}");
    EXPECT_EQ(analytics.id, "EMPTY");
    EXPECT_FALSE(analytics.active);
    EXPECT_EQ(analytics.toJson().dump(), R"({"id":"EMPTY","active":false,"metadata":{}})");

    const auto ai = parseModel<AiIntegration>("{}");
    EXPECT_EQ(ai.toJson().dump(),
              R"({"active":true,"apiKey":null,"planningModel":"gemini-3.1-pro-preview",)"
              R"("textModel":"gemini-flash-lite-latest","imageModel":"gemini-3.1-flash-image-preview",)"
              R"("metadata":{}})");
    EXPECT_EQ(parseModel<AiIntegration>(R"({"textModel":""})").textModel, "");
    EXPECT_EQ(parseModel<AiIntegration>(R"({"textModel":null})").textModel, "gemini-flash-lite-latest");

    EXPECT_EQ(parseModel<ClarityIntegration>(R"({"trackingCode":"abc"})").toJson().dump(),
              R"({"active":true,"trackingCode":"abc","apiKey":null,"metadata":{}})");
    EXPECT_EQ(parseModel<GoogleTagsIntegration>(R"({"key":"GTM-1"})").toJson().dump(),
              R"({"key":"GTM-1","active":true,"metadata":{}})");
}

TEST(AnalyticsIntegrationsTest, FullRecordsReadBackEqualWithKeysMasked)
{
    const auto clarity = readBack(
        parseModel<ClarityIntegration>(R"({"active":false,"trackingCode":"abc","apiKey":"SECRET","metadata":{"a":1}})"));
    EXPECT_EQ(clarity.toString(), R"(ClarityIntegration(active: false, trackingCode: abc, apiKey: ***, metadata: {"a":1}))");
    const auto ai = readBack(parseModel<AiIntegration>(
        R"({"active":false,"apiKey":"SECRET","planningModel":"p","textModel":"t","imageModel":"i","metadata":{}})"));
    EXPECT_EQ(ai.toString().find("SECRET"), std::string::npos) << ai;
    const auto tags = readBack(parseModel<GoogleTagsIntegration>(R"({"key":"SECRET","active":false})"));
    EXPECT_EQ(tags.toString().find("SECRET"), std::string::npos) << tags;
    readBack(parseModel<GoogleAnalyticsIntegration>(R"({"id":"G-1","active":true,"metadata":{"b":[1]}})"));
}

TEST(AnalyticsIntegrationsTest, MissingIdentifiersAndWrongTypesFail)
{
    struct Case {
        std::function<void(std::string_view)> read;
        const char* json;
    } cases[] = {
        {reader<ClarityIntegration>(), "{}"},
        {reader<ClarityIntegration>(), R"({"trackingCode":null})"},
        {reader<GoogleTagsIntegration>(), "{}"},
        {reader<GoogleAnalyticsIntegration>(), R"({"active":"true"})"},
        {reader<GoogleAnalyticsIntegration>(), R"({"id":5})"},
        {reader<AiIntegration>(), R"({"apiKey":{}})"},
        {reader<AiIntegration>(), R"({"metadata":"m"})"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(c.json), JsonReadError) << c.json;
}

// Spreadsheets -------------------------------------------------------------------

TEST(GoogleSheetsIntegrationTest, AbsentColumnsAreTheDefaultsAndAnEmptyListStaysEmpty)
{
    const auto sheets = parseModel<GoogleSheetsIntegration>("{}");
    EXPECT_FALSE(sheets.id.has_value());
    EXPECT_FALSE(sheets.name.has_value());
    EXPECT_FALSE(sheets.oauth2.has_value());
    EXPECT_TRUE(sheets.active);
    ASSERT_EQ(sheets.columns.size(), 22u);
    EXPECT_EQ(sheets.columns.back().field, "link");
    EXPECT_EQ(sheets.columns.back().name, "رابط");
    EXPECT_EQ(sheets, GoogleSheetsIntegration{});
    EXPECT_EQ(parseModel<GoogleSheetsIntegration>(R"({"columns":null})").columns.size(), 22u);
    EXPECT_TRUE(parseModel<GoogleSheetsIntegration>(R"({"columns":[]})").columns.empty());
    EXPECT_EQ(parseModel<GoogleSheetsIntegration>(R"({"columns":[]})").toJson().dump(),
              R"({"id":null,"name":null,"active":true,"oauth2":null,"columns":[],"metadata":{}})");
}

TEST(GoogleSheetsIntegrationTest, FullRecordReadsBackEqualWithTheGrantMasked)
{
    const auto sheets = parseModel<GoogleSheetsIntegration>(R"({
        "id": "1AbC", "name": "Orders", "active": false,
        "oauth2": {"access_token": "SECRET-a", "refresh_token": "SECRET-r", "expiry": 1700000000},
        "columns": [{"field": "id", "name": "ID", "enabled": true, "defaultValue": {"x": [1, {"y": 2}]}},
                    {"field": null, "name": "Note", "enabled": false, "defaultValue": "-"}],
        "metadata": {"lastRow": 12}
    })");
    const Json out = sheets.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "name", "active", "oauth2", "columns", "metadata"}));
    EXPECT_EQ(out["columns"].at(0)["defaultValue"].dump(), R"({"x":[1,{"y":2}]})");
    EXPECT_EQ(out["oauth2"]["refresh_token"].dump(), R"("SECRET-r")");
    readBack(sheets);
    EXPECT_EQ(sheets.toString().find("SECRET"), std::string::npos) << sheets;

    const auto reordered = sheets.copyWith([](GoogleSheetsIntegration& s) {
        s.columns = {s.columns[1], s.columns[0]};
        s.oauth2.reset();
    });
    EXPECT_NE(reordered, sheets);
    EXPECT_EQ(reordered.toJson()["oauth2"].dump(), "null");

    for (const char* json : {R"({"columns":[{"name":"N"}]})", R"({"columns":[{"enabled":true}]})",
                             R"({"columns":{}})", R"({"oauth2":"token"})", R"({"id":1})"})
        EXPECT_THROW((void)parseModel<GoogleSheetsIntegration>(json), JsonReadError) << json;
}

// Dispatcher ----------------------------------------------------------------------

TEST(DispatcherIntegrationTest, StrategyIsNullUntilStoredAndUnknownTypesFail)
{
    const auto empty = parseModel<DispatcherIntegration>("{}");
    EXPECT_TRUE(empty.active);
    EXPECT_FALSE(empty.strategy.has_value());
    EXPECT_EQ(empty.toJson().dump(), R"({"active":true,"strategy":null,"metadata":{}})");

    const auto weighted = readBack(parseModel<DispatcherIntegration>(
        R"({"active":false,"strategy":{"type":"weightedRandom","weights":{"u1":30.7}},"metadata":{"a":1}})"));
    EXPECT_EQ(weighted.toJson().dump(),
              R"({"active":false,"strategy":{"weights":{"u1":30},"type":"weightedRandom"},"metadata":{"a":1}})");
    EXPECT_NE(weighted.toString().find("OrdersDispatchStrategy.weightedRandom"), std::string::npos) << weighted;

    for (const char* json : {R"({"strategy":{"type":"express"}})", R"({"strategy":{}})", R"({"strategy":"random"})",
                             R"({"strategy":{"type":"priority"}})"})
        EXPECT_THROW((void)parseModel<DispatcherIntegration>(json), JsonReadError) << json;
}

// Custom fields -------------------------------------------------------------------

TEST(CustomFieldsIntegrationTest, FieldsTravelWholeUnderTheirKey)
{
    const auto empty = parseModel<CustomFieldsIntegration>("{}");
    EXPECT_TRUE(empty.definitions.empty());
    EXPECT_TRUE(empty.active);
    EXPECT_EQ(empty.toJson().dump(), R"({"fields":[],"active":true,"metadata":{}})");

    const auto custom = readBack(parseModel<CustomFieldsIntegration>(R"({
        "fields": [{"id": "c1", "label": "Delivery date", "type": "date", "order": 1},
                   {"id": "c2", "label": "Photos", "type": "image", "multiple": true, "maxCount": 3,
                    "defaultValue": [{"url": "a"}]}],
        "active": false, "metadata": {"v": 2}})"));
    const Json out = custom.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"fields", "active", "metadata"}));
    EXPECT_EQ(out["fields"].size(), 2u);
    EXPECT_EQ(out["fields"].at(1)["defaultValue"].dump(), R"([{"url":"a"}])");
    EXPECT_NE(custom.toString().find("CustomFieldsIntegration(fields: [CustomField(id: c1"), std::string::npos)
        << custom;

    for (const char* json : {R"({"fields":{}})", R"({"fields":[{"id":"c","label":"L","type":"Date"}]})",
                             R"({"fields":[{"id":"c","label":"L"}]})", R"({"metadata":[]})"})
        EXPECT_THROW((void)parseModel<CustomFieldsIntegration>(json), JsonReadError) << json;
}

}  // namespace selvo
