#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/settings/store_settings/presence/domain_rules.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace selvo::ui::store_settings {
namespace {

Json parsed(const char* text)
{
    return Json::parse(text);
}

const char* kInstructions = R"({
  "verification": [{"type": "TXT", "domain": "_v.shop.dz", "value": "token"}, {"domain": "", "value": ""}],
  "recommendedIPv4": [{"value": ["1.2.3.4", "5.6.7.8"]}, {"value": []}, {}],
  "recommendedCNAME": [{"value": "edge.example.net"}, {"value": ""}]
})";

TEST(DomainRecords, EachMethodListsTheVerificationRecordsThenItsOwn)
{
    const Json instructions = parsed(kInstructions);
    const DnsRecord txt{"TXT", "_v.shop.dz", "token"};
    const DnsRecord blank{"TXT", "", ""};  // kept: a verification entry always shows
    struct Case {
        const char* method;
        std::vector<DnsRecord> records;
    };
    const Case cases[] = {
        {"A", {txt, blank, {"A", "@", "1.2.3.4"}}},
        {"CNAME", {txt, blank, {"CNAME", "www", "edge.example.net"}}},
        {"other", {txt, blank, {"CNAME", "www", "edge.example.net"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordsForMethod(instructions, QString::fromLatin1(c.method)), c.records) << c.method;
    EXPECT_TRUE(recordsForMethod(Json::object(), QStringLiteral("A")).empty());
    EXPECT_TRUE(recordsForMethod(parsed(R"({"verification": "x", "recommendedIPv4": [1, "a"]})"), QStringLiteral("A")).empty());
}

TEST(DomainAnswers, FlagsCountOnlyAsJsonTrue)
{
    struct Case {
        const char* answer;
        bool flag;
    };
    const Case cases[] = {{R"({"verified": true})", true},  {R"({"verified": "true"})", false},
                          {R"({"verified": 1})", false},    {R"({"verified": null})", false},
                          {R"({})", false},                 {R"([true])", false}};
    for (const Case& c : cases)
        EXPECT_EQ(answerFlag(parsed(c.answer), "verified"), c.flag) << c.answer;
}

TEST(DomainAnswers, StatusAndAddAnswersSetInstructionsAndMethods)
{
    struct Case {
        const char* answer;
        const char* selectedBefore;
        std::vector<QString> methods;
        const char* selected;
        bool instructions;
    };
    const Case cases[] = {
        {R"({"dnsInstructions": {"verification": []}, "availableMethods": ["CNAME"]})", "A", {"CNAME"}, "CNAME", true},
        {R"({"availableMethods": ["A", "CNAME"]})", "CNAME", {"A", "CNAME"}, "CNAME", false},
        {R"({"availableMethods": []})", "CNAME", {"A", "CNAME"}, "CNAME", false},
        {R"({})", "A", {"A", "CNAME"}, "A", false},
        {R"({"availableMethods": [3, "CNAME"], "dnsInstructions": "x"})", "A", {"CNAME"}, "CNAME", false},
    };
    for (const Case& c : cases) {
        DomainSetupState state;
        state.method = QString::fromLatin1(c.selectedBefore);
        const DomainSetupState read = withInstructions(state, parsed(c.answer));
        EXPECT_EQ(read.methods, c.methods) << c.answer;
        EXPECT_EQ(read.method, QString::fromLatin1(c.selected)) << c.answer;
        EXPECT_TRUE(read.instructions.isObject()) << c.answer;
        EXPECT_EQ(read.instructions.contains("verification"), c.instructions) << c.answer;
    }
}

TEST(DomainAnswers, ChecksStepsAndOutcomes)
{
    EXPECT_EQ(recordChecksOf(parsed(R"({"recordChecks": [
                 {"status": "found", "name": "a", "message": "ok"}, {"name": "b"}, {"status": "FOUND", "name": "c"}, 7]})")),
              (std::vector<DnsRecordCheck>{{true, "a", "ok"}, {false, "b", ""}, {false, "c", ""}}));
    EXPECT_TRUE(recordChecksOf(parsed(R"({"recordChecks": {}})")).empty());

    struct Case {
        const char* answer;
        const char* typed;
        int step;
        DnsCheckOutcome outcome;
    };
    const Case cases[] = {
        {R"({"verified": true})", "", 2, DnsCheckOutcome::verified},
        {R"({"verified": true, "allResolved": false})", "shop.dz", 2, DnsCheckOutcome::verified},
        {R"({"allResolved": true, "verified": false})", "shop.dz", 1, DnsCheckOutcome::allFound},
        {R"({"allResolved": false})", "  ", 0, DnsCheckOutcome::missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepAfterStatus(parsed(c.answer), QString::fromLatin1(c.typed)), c.step) << c.answer;
        EXPECT_EQ(dnsCheckOutcome(parsed(c.answer)), c.outcome) << c.answer;
    }
    EXPECT_EQ(statusDomainName(parsed(R"({"domain": {"name": " shop.dz"}})")), QStringLiteral(" shop.dz"));
    EXPECT_EQ(statusDomainName(parsed(R"({"domain": {"name": "  "}})")), std::nullopt);
    EXPECT_EQ(statusDomainName(parsed(R"({"domain": "shop.dz"})")), std::nullopt);
}

TEST(DomainAddresses, OnlyNamesTheValidatorsAcceptGiveAnAddress)
{
    struct Case {
        const char* name;
        const char* url;  // empty: none
    };
    const Case domains[] = {{"shop.dz", "https://shop.dz"}, {"Shop.dz", ""}, {" shop.dz", ""}, {"", ""},
                            {"shop.dz/path?x", ""},         {"a@b.dz", ""}};
    for (const Case& c : domains) {
        const auto url = domainAddress(QString::fromLatin1(c.name));
        EXPECT_EQ(url ? url->toString() : QString(), QString::fromLatin1(c.url)) << c.name;
    }
    EXPECT_EQ(subdomainAddress(QStringLiteral("shop-2"))->toString(), subdomainText(QStringLiteral("shop-2")));
    EXPECT_FALSE(subdomainAddress(QStringLiteral("My-shop")));
    EXPECT_FALSE(subdomainAddress(QStringLiteral("x.evil.dz#")));
    EXPECT_EQ(supportMailto(QStringLiteral("help@x.dz"), QStringLiteral("a b&c"), QStringLiteral("é")).toEncoded(),
              QByteArray("mailto:help@x.dz?subject=a%20b%26c&body=%C3%A9"));
}

}  // namespace
}  // namespace selvo::ui::store_settings
