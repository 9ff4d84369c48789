// The partner portal's rules: receive codes read strictly and leniently, the
// recipient's kind, its search pair and delay, the masks, the amount checks in
// centimes, the mapping of refused transfers and how a transfer whose answer
// was lost is known again in the ledger.
#include "selvo_deroruda/src/counter/partner/partner_rules.h"


#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui::partner {
namespace {

TEST(ReceiveCode, WritesCompactlyAndReadsStrictlyOrLeniently)
{
    EXPECT_EQ(uidPayload("u1").toJsonText(), R"({"version":1,"type":"uid","data":"u1"})");
    EXPECT_EQ(QRCodePayload::store("st9").toJsonText(), R"({"version":1,"type":"store","data":"st9"})");

    struct Case {
        const char* text;
        std::optional<QRCodePayload> read;
    } cases[] = {
        {R"({"version":1,"type":"uid","data":"u1"})", QRCodePayload{1, "uid", "u1"}},
        {"  {\"version\":1,\"type\":\"uid\",\"data\":\"u1\"}\n", QRCodePayload{1, "uid", "u1"}},
        {R"({"version":3,"type":"uid","data":"u7"})", QRCodePayload{3, "uid", "u7"}},
        {R"({"version":1.9,"type":"uid","data":"u1","extra":true})", QRCodePayload{1, "uid", "u1"}},
        {R"({"version":1,"type":"coupon","data":"x"})", QRCodePayload{1, "coupon", "x"}},
        {R"({"version":1,"type":"uid","data":""})", QRCodePayload{1, "uid", ""}},
        {"u7", std::nullopt},
        {"", std::nullopt},
        {"[]", std::nullopt},
        {"[1]", std::nullopt},
        {"{not json}", std::nullopt},
        {"{}", std::nullopt},
        {R"({"type":"uid","data":"u7"})", std::nullopt},
        {R"({"version":1,"type":"uid"})", std::nullopt},
        {R"({"version":"1","type":"uid","data":"u1"})", std::nullopt},
        {R"({"version":1,"type":2,"data":"u1"})", std::nullopt},
        {R"({"version":1e300,"type":"uid","data":"u1"})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(payloadFromText(QString::fromUtf8(c.text)), c.read) << c.text;
}

TEST(RecipientLookup, ClassifiesSearchesAndWaits)
{
    struct Case {
        const char* text;
        UserInputType type;
        const char* key;
        const char* value;
        int delay;
    } cases[] = {
        {"(0771) 22-33-44", UserInputType::phone, "phone", "0771223344", 300},
        {"0771 22 33 44", UserInputType::phone, "phone", "0771223344", 300},
        {"029876543", UserInputType::phone, "phone", "029876543", 300},
        {"0912345678", UserInputType::id, "id", "0912345678", 500},
        {"0212345678", UserInputType::id, "id", "0212345678", 500},
        {"12345", UserInputType::id, "id", "12345", 500},
        {"ab.cd", UserInputType::id, "id", "ab.cd", 500},
        {"nour+2@shop.dz", UserInputType::email, "email", "nour+2@shop.dz", 300},
        {" u1 ", UserInputType::id, "id", "u1", 500},
        {"a@b", UserInputType::id, "id", "a@b", 500},
        {"12@34", UserInputType::unknown, "id", "12@34", 500},
        {"+213771223344", UserInputType::unknown, "id", "+213771223344", 500},
        {"   ", UserInputType::unknown, "id", "", 500},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(detectUserInputType(text), c.type) << c.text;
        EXPECT_EQ(searchQuery(text), std::make_pair(QString::fromUtf8(c.key), QString::fromUtf8(c.value))) << c.text;
        EXPECT_EQ(searchDelayMs(detectUserInputType(text)), c.delay) << c.text;
    }
}

TEST(RecipientLookup, MasksNamesEmailsAndPhones)
{
    struct Case {
        QString shown;
        const char* masked;
    } cases[] = {
        {maskName(QStringLiteral("Karima")), "Ka**ma"},  {maskName(QStringLiteral("Ali")), "A*i"},
        {maskName(QStringLiteral("ab")), "**"},          {maskName(QStringLiteral("abcd")), "a**d"},
        {maskName(QStringLiteral("abcde")), "ab*de"},    {maskName(QStringLiteral("abcdefg")), "ab***fg"},
        {maskName(std::nullopt), "**"},                  {maskName(QStringLiteral("  ab  ")), "**"},
        {maskEmail(QStringLiteral("nour@shop.dz")), "n**r@shop.dz"},
        {maskEmail(QStringLiteral("abcde@x.dz")), "ab*de@x.dz"},
        {maskEmail(QStringLiteral("ab@x.dz")), "**@x.dz"},
        {maskEmail(QStringLiteral("a@b@c.dz")), "a@b@c.dz"},
        {maskEmail(QString()), "**"},
        {maskPhone(QStringLiteral("0771 22 33 44")), "07******44"},
        {maskPhone(QString()), "**"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, QString::fromUtf8(c.masked));
}

TEST(SendMoney, AmountsAreCheckedInCentimes)
{
    struct Filter {
        const char* typed;
        bool commaIsPoint;
        const char* kept;
    } filters[] = {{"7.999", false, "7.99"}, {"12.345", false, "12.34"}, {"12.3.4", false, "12.3"}, {".5", false, ""},
                   {"3,5", false, "3"},      {"3,5", true, "3.5"},        {"12,345", true, "12.34"},   {"1,5,2", true, "1.5"},
                   {",5", true, ""},         {"2100", true, "2100"},      {"", false, ""}};
    for (const auto& f : filters)
        EXPECT_EQ(filterAmountText(QString::fromUtf8(f.typed), f.commaIsPoint), QString::fromUtf8(f.kept))
            << f.typed << " " << f.commaIsPoint;

    using O = AmountCheck::Outcome;
    struct Case {
        double balance;
        const char* amount;
        O outcome;
        std::int64_t centimes;
        std::int64_t sendable;
    } cases[] = {
        {2600, "2100", O::ok, 210000, 2100},
        {2600, "2100.5", O::overLimit, 210050, 2100},
        {601.40, "101.40", O::ok, 10140, 101},      // equal to the sendable amount
        {1300.60, "801", O::overLimit, 80100, 800},  // rounded down, never a refused figure
        {1200, "800", O::overLimit, 80000, 700},
        {1200, "700", O::ok, 70000, 700},
        {450, "10", O::keepMinimum, 1000, 0},
        {500, "1", O::keepMinimum, 100, 0},
        {2600, "0", O::invalid, 0, 0},
        {2600, "0.00", O::invalid, 0, 0},
        {2600, "abc", O::invalid, 0, 0},
    };
    for (const auto& c : cases) {
        const AmountCheck check = checkAmount(QString::fromUtf8(c.amount), c.balance);
        EXPECT_EQ(check.outcome, c.outcome) << c.balance << " " << c.amount;
        EXPECT_EQ(check.centimes, c.centimes) << c.amount;
        if (c.outcome != O::invalid) {
            EXPECT_EQ(check.sendableWhole, c.sendable) << c.balance;
        }
    }
    EXPECT_EQ(nlohmann::json(sentAmount(210000)).dump(), "2100.0");
    EXPECT_EQ(nlohmann::json(sentAmount(10140)).dump(), "101.4");
}

TEST(SendMoney, RefusedTransfersMapToTheirMessages)
{
    struct Case {
        const char* error;
        TransferError kind;
    } cases[] = {
        {"Exception: Recipient does not exist", TransferError::userNotFound},
        {"User not found", TransferError::userNotFound},
        {"Insufficient funds", TransferError::insufficientBalance},
        {"Sender must have 500 left", TransferError::keepMinimum},
        {"Transfer amount exceeds daily cap", TransferError::overLimit},
        {"Amount exceeds allowed maximum", TransferError::overLimit},
        {"Cannot transfer to yourself", TransferError::toYourself},
        {"Exception: Server down", TransferError::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapTransferError(QString::fromUtf8(c.error)).kind, c.kind) << c.error;
    EXPECT_EQ(mapTransferError(QStringLiteral("Exception: Server down")).text, QStringLiteral("Server down"));
}

TEST(SendMoney, ALostTransferIsAUserTransferOfItsAmountNewToTheLedger)
{
    const auto entry = [](const char* id, const char* from, const char* to, double amount, TransferType type) {
        Transfer t;
        t.id = id;
        t.debitAccountId = from;
        t.creditAccountId = to;
        t.amount = Number(amount);
        t.type = type;
        return t;
    };
    const std::set<std::string> before = {"tr1"};
    const SentTransfer toU7{.senderId = "u1", .recipientId = "u7", .centimes = 10050};
    const SentTransfer toAnEmail{.senderId = "u1", .centimes = 10050};
    const struct {
        const char* name;
        Transfer entry;
        bool forU7, forTheEmail;
    } cases[] = {
        {"the transfer", entry("tr2", "u1", "u7", 100.5, TransferType::userTransfer), true, true},
        {"one already there before", entry("tr1", "u1", "u7", 100.5, TransferType::userTransfer), false, false},
        {"another amount", entry("tr2", "u1", "u7", 100.0, TransferType::userTransfer), false, false},
        {"another recipient", entry("tr2", "u1", "u8", 100.5, TransferType::userTransfer), false, true},
        {"received, not sent", entry("tr2", "u7", "u1", 100.5, TransferType::userTransfer), false, false},
        {"another kind", entry("tr2", "u1", "u7", 100.5, TransferType::refund), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ledgerHolds({c.entry}, before, toU7), c.forU7) << c.name;
        EXPECT_EQ(ledgerHolds({c.entry}, before, toAnEmail), c.forTheEmail) << c.name;
    }
}

}  // namespace
}  // namespace selvo::ui::partner
