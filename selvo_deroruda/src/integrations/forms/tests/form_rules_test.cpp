// The decisions of the custom-fields, payment-methods and dispatch forms, as tables.
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_rules.h"
#include "selvo_deroruda/src/integrations/forms/custom_fields_rules.h"
#include "selvo_deroruda/src/integrations/forms/payment_rules.h"
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui::integrations {
namespace {

FieldRules testRules()
{
    FieldRules rules;
    rules.requiredText = QStringLiteral("required");
    rules.maxLengthText = [](int limit) { return QStringLiteral("max %1").arg(limit); };
    return rules;
}

// The texts of a language, loaded once.
const i18n::Translations& textsIn(i18n::AppLocale locale)
{
    static i18n::TranslationRoots roots;
    return *selvo::testing::runTask(roots.load(locale));
}

CustomField fieldOfOrder(std::int64_t order)
{
    CustomField field;
    field.id = "f" + std::to_string(order);
    field.label = "Field";
    field.order = order;
    return field;
}

TEST(CustomFieldsRules, NextOrderIsOneAboveTheHighest)
{
    EXPECT_EQ(nextCustomFieldOrder({}), 0);
    EXPECT_EQ(nextCustomFieldOrder(List<CustomField>({fieldOfOrder(0), fieldOfOrder(1), fieldOfOrder(2)})), 3);
    // The first of three deleted: a count would give 2 again.
    EXPECT_EQ(nextCustomFieldOrder(List<CustomField>({fieldOfOrder(1), fieldOfOrder(2)})), 3);
    EXPECT_EQ(nextCustomFieldOrder(List<CustomField>({fieldOfOrder(7), fieldOfOrder(2)})), 8);
}

TEST(CustomFieldsRules, CountsAreDecimalIntegersOrNone)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> count;
    } cases[] = {{"", std::nullopt},   {"3", 3},          {" 12 ", 12},         {"-1", -1},
                 {"2.5", std::nullopt}, {"3.0", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt},
                 {"0x10", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(parseCustomFieldCount(QString::fromUtf8(c.text)), c.count) << c.text;
}

TEST(CustomFieldsRules, ChecksOfTheDialog)
{
    const FieldRules rules = testRules();
    const struct {
        const char* name;
        CustomFieldInputs inputs;
        bool label, count, pattern;
    } cases[] = {
        {"plain name", {.label = QStringLiteral("Size")}, false, false, false},
        {"empty name", {.label = QString()}, true, false, false},
        {"blank name", {.label = QStringLiteral("   ")}, true, false, false},
        {"64 characters", {.label = QString(64, QLatin1Char('a'))}, false, false, false},
        {"65 characters", {.label = QString(65, QLatin1Char('a'))}, true, false, false},
        {"minimum over maximum", {.label = QStringLiteral("x"), .multiple = true, .minCount = "5", .maxCount = "2"},
         false, true, false},
        {"minimum over maximum, multiple off",
         {.label = QStringLiteral("x"), .multiple = false, .minCount = "5", .maxCount = "2"}, false, false, false},
        {"equal counts", {.label = QStringLiteral("x"), .multiple = true, .minCount = "2", .maxCount = "2"}, false,
         false, false},
        {"one count not a number", {.label = QStringLiteral("x"), .multiple = true, .minCount = "5", .maxCount = "b"},
         false, false, false},
        {"broken pattern", {.label = QStringLiteral("x"), .regexPattern = "([a-z"}, false, false, true},
        {"good pattern", {.label = QStringLiteral("x"), .regexPattern = "^[0-9]+$"}, false, false, false},
        {"broken pattern on a phone kind",
         {.label = QStringLiteral("x"), .type = CustomFieldType::phone, .regexPattern = "([a-z"}, false, false, false},
    };
    for (const auto& c : cases) {
        const CustomFieldErrors errors = checkCustomField(c.inputs, rules);
        EXPECT_EQ(errors.label.has_value(), c.label) << c.name;
        EXPECT_EQ(errors.count.has_value(), c.count) << c.name;
        EXPECT_EQ(errors.pattern.has_value(), c.pattern) << c.name;
        EXPECT_EQ(errors.ok(), !c.label && !c.count && !c.pattern) << c.name;
    }
}

TEST(CustomFieldsRules, AnEditKeepsWhatTheDialogDoesNotShowAndHiddenInputs)
{
    const CustomField base = modelFromJson<CustomField>(Json(nlohmann::ordered_json::parse(
        R"({"id":"f4","label":"Field","type":"text","order":4,"defaultValue":"x","active":false,"metadata":{"k":1}})")));
    const CustomFieldInputs inputs{.label = QStringLiteral(" Colour "),
                                   .type = CustomFieldType::phone,
                                   .required = true,
                                   .multiple = false,
                                   .minCount = "2.5",
                                   .maxCount = "4",
                                   .placeholder = QString(),
                                   .helpText = QStringLiteral("help"),
                                   .regexPattern = QStringLiteral("^a$")};
    const CustomField made = customFieldFromInputs(inputs, base);
    EXPECT_EQ(made.id, base.id);
    EXPECT_EQ(made.order, 4);
    EXPECT_EQ(made.defaultValue, base.defaultValue);
    EXPECT_FALSE(made.active);
    EXPECT_EQ(made.metadata, base.metadata);
    EXPECT_EQ(made.label, " Colour ");  // as typed
    EXPECT_EQ(made.minCount, std::nullopt);
    EXPECT_EQ(made.maxCount, 4);  // kept although "multiple" is off
    EXPECT_EQ(made.placeholder, std::nullopt);
    EXPECT_EQ(made.helpText, "help");
    EXPECT_EQ(made.regexPattern, "^a$");  // kept on a kind that hides it
    EXPECT_EQ(customFieldSubtitle(made, textsIn(i18n::AppLocale::ar)), QString::fromUtf8("هاتف • مطلوب"));
    EXPECT_EQ(customFieldSubtitle(made, textsIn(i18n::AppLocale::fr)), QStringLiteral("Téléphone • Obligatoire"));
    // Fourteen keys, absent values as null.
    EXPECT_EQ(made.toJson().value().size(), 14u);
    EXPECT_TRUE(made.toJson().value()["placeholder"].is_null());
}

TEST(CustomFieldsRules, KindsShareIconsByFamily)
{
    EXPECT_EQ(customFieldKinds().size(), 11u);
    const auto icon = [](CustomFieldType type) { return customFieldKindIcon(type).text; };
    EXPECT_EQ(icon(CustomFieldType::date), icon(CustomFieldType::daterange));
    EXPECT_EQ(icon(CustomFieldType::time), icon(CustomFieldType::timerange));
    EXPECT_EQ(icon(CustomFieldType::datetime), icon(CustomFieldType::datetimerange));
    EXPECT_NE(icon(CustomFieldType::date), icon(CustomFieldType::time));
}

TEST(PaymentRules, MaskShowsAtMostHalfAndNeverReadsPastTheEnd)
{
    const struct {
        const char* secret;
        const char* shown;
    } cases[] = {{"", "..."},        {"a", "..."},           {"abc", "..."},         {"abcd", "ab..."},
                 {"abc12", "ab..."}, {"abcdefghijklmnop", "abcdefgh..."}, {"test_pk_ABCDEFGH12", "test_pk_..."}};
    for (const auto& c : cases)
        EXPECT_EQ(maskedCredential(QString::fromUtf8(c.secret)), QString::fromUtf8(c.shown)) << c.secret;
}

TEST(PaymentRules, WebhookAddressEncodesTheIds)
{
    EXPECT_EQ(paymentWebhookUrl("http://h/v1", "s2", "pay now"), "http://h/v1/stores/s2/payment/webhook?method=pay%20now");
    EXPECT_EQ(paymentWebhookUrl("http://h/v1", "s1", "stripe"), "http://h/v1/stores/s1/payment/webhook?method=stripe");
    EXPECT_EQ(paymentWebhookUrl("http://h/v1", "s1", "a&b=c#d"),
              "http://h/v1/stores/s1/payment/webhook?method=a%26b%3Dc%23d");
}

TEST(PaymentRules, BlankCredentialsAndTheSavedMethod)
{
    const struct {
        PaymentMethodInputs inputs;
        std::optional<QString> message;
    } checks[] = {
        {{.gatewayId = "stripe", .name = "S", .apiKey = "   "}, QString::fromUtf8("مفتاح API مطلوب")},
        {{.gatewayId = "chargily", .name = "C", .apiKey = "k"}, std::nullopt},
        {{.gatewayId = "paypal", .name = "P", .clientId = " ", .clientSecret = "s"}, QString::fromUtf8("معرف العميل مطلوب")},
        {{.gatewayId = "paypal", .name = "P", .clientId = "id", .clientSecret = ""}, QString::fromUtf8("سر العميل مطلوب")},
        {{.gatewayId = "other", .name = "O", .apiKey = " "}, std::nullopt},  // the form's own rule catches it
    };
    for (const auto& c : checks)
        EXPECT_EQ(blankCredentialMessage(c.inputs, textsIn(i18n::AppLocale::ar)), c.message) << c.inputs.gatewayId.toStdString();

    const auto chargily = paymentMethodFromInputs(
        {.gatewayId = "chargily", .name = " Chargily ", .apiKey = "  test_pk_ABCDEFGH12  ", .clientId = "x", .active = true});
    EXPECT_EQ(chargily.toJson().dump(),
              R"({"id":"chargily","name":"Chargily","active":true,"apiKey":"test_pk_ABCDEFGH12","clientId":null,)"
              R"("clientSecret":null,"metadata":{}})");
    const auto paypal = paymentMethodFromInputs(
        {.gatewayId = "paypal", .name = "PayPal", .apiKey = "old", .clientId = " id ", .clientSecret = "sec", .active = false});
    EXPECT_EQ(paypal.apiKey, std::nullopt);
    EXPECT_EQ(paypal.clientId, "id");
    EXPECT_EQ(paypal.clientSecret, "sec");
    EXPECT_FALSE(paypal.active);

    EXPECT_EQ(defaultAfterRemoval(std::string("stripe"), "stripe"), std::nullopt);
    EXPECT_EQ(defaultAfterRemoval(std::string("stripe"), "paypal"), "stripe");
}

Store storeWithMembers()
{
    const auto member = [](const char* id, const char* name, StoreMemberRole role) {
        return std::pair<std::string, StoreMember>(id, StoreMember{.userId = id, .name = name, .role = role});
    };
    Store store;
    store.id = "s9";
    store.members = OrderedMap<StoreMember>({member("a", "Amel", StoreMemberRole::confermer),
                                             member("e", "Eddy", StoreMemberRole::editor),
                                             member("v", "Vera", StoreMemberRole::viewer),
                                             member("b", "Badr", StoreMemberRole::confermer)});
    return store;
}

TEST(DispatcherRules, OpeningValuesFollowTheStoredRecord)
{
    const auto none = dispatcherPanelValues(std::nullopt);
    EXPECT_TRUE(none.active);
    EXPECT_EQ(none.key, StrategyKey::firstUpdate);

    DispatcherIntegration noStrategy;
    noStrategy.active = false;
    EXPECT_EQ(dispatcherPanelValues(noStrategy).key, StrategyKey::firstUpdate);
    EXPECT_FALSE(dispatcherPanelValues(noStrategy).active);

    DispatcherIntegration robin;
    robin.active = false;
    robin.strategy = OrdersDispatchStrategyRoundRobin{.lastAssignedConfirmerId = "a", .sortBy = "userId"};
    const auto values = dispatcherPanelValues(robin);
    EXPECT_FALSE(values.active);
    EXPECT_EQ(values.key, StrategyKey::roundRobin);
    EXPECT_EQ(values.strategy, *robin.strategy);
}

TEST(DispatcherRules, AnEntryKeepsTheParametersOfItsOwnKindOnly)
{
    const OrdersDispatchStrategy weighted = OrdersDispatchStrategyWeightedRandom{.weights = {{"a", 30}}};
    const OrdersDispatchStrategy robin = OrdersDispatchStrategyRoundRobin{.lastAssignedConfirmerId = "b", .sortBy = "userId"};
    const OrdersDispatchStrategy priority = OrdersDispatchStrategyPriority{.confirmerIds = List<std::string>({"b", "a"})};
    EXPECT_EQ(keyToStrategy(StrategyKey::weightedRandom, weighted), weighted);
    EXPECT_EQ(keyToStrategy(StrategyKey::weightedRandom, robin), OrdersDispatchStrategy(OrdersDispatchStrategyWeightedRandom{}));
    EXPECT_EQ(keyToStrategy(StrategyKey::roundRobin, robin), robin);
    const OrdersDispatchStrategy fresh = keyToStrategy(StrategyKey::roundRobin, weighted);
    EXPECT_EQ(fresh.toJson().dump(), R"({"lastAssignedConfirmerId":null,"sortBy":"name","type":"roundRobin"})");
    EXPECT_EQ(keyToStrategy(StrategyKey::priority, priority), priority);
    EXPECT_EQ(keyToStrategy(StrategyKey::priority, robin).toJson().dump(), R"({"confirmerIds":[],"type":"priority"})");
    EXPECT_EQ(keyToStrategy(StrategyKey::manualOnly, priority).toJson().dump(), R"({"type":"manualOnly"})");
    EXPECT_EQ(dispatcherRecord(true, OrdersDispatchStrategyFirstUpdate{}).toJson().dump(),
              R"({"active":true,"strategy":{"type":"firstUpdate"},"metadata":{}})");
    for (StrategyKey key : strategyKeys())
        EXPECT_EQ(strategyKeyOf(keyToStrategy(key, weighted)), key);
}

TEST(DispatcherRules, ConfirmersWeightsAndThePriorityStart)
{
    const Store store = storeWithMembers();
    EXPECT_EQ(confirmerIds(store), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(priorityStart({}, store), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(priorityStart(List<std::string>({"b", "a"}), store), (std::vector<std::string>{"b", "a"}));
    // A saved list is kept as it is, a removed member's key included.
    EXPECT_EQ(priorityStart(List<std::string>({"gone"}), store), (std::vector<std::string>{"gone"}));
    EXPECT_EQ(memberName(store, "b"), QStringLiteral("Badr"));
    EXPECT_EQ(memberName(store, "gone"), QStringLiteral("gone"));

    EXPECT_EQ(shownWeight({{"a", 30}}, "a"), 30);
    EXPECT_EQ(shownWeight({{"a", 30}}, "b"), 50);
    const struct {
        const char* text;
        std::optional<std::int64_t> weight;
    } typed[] = {{"0", 0}, {"100", 100}, {"30", 30}, {"150", std::nullopt}, {"-1", std::nullopt},
                 {"x", std::nullopt}, {"", std::nullopt}, {"2.5", std::nullopt}};
    for (const auto& c : typed)
        EXPECT_EQ(typedWeight(QString::fromUtf8(c.text)), c.weight) << c.text;
}

}  // namespace
}  // namespace selvo::ui::integrations
