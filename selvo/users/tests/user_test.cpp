#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/users/user.h"
#include "selvo/users/user_update.h"
#include "selvo/users/user_update_me.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace selvo {

namespace {

constexpr std::string_view kUserJson =
    R"({"id":"u1","email":"a@b.c","createdAt":"2024-01-01T00:00:00Z",)"
    R"("updatedAt":"2024-01-01T00:00:00.000001Z","wallet":{"balance":1500}})";

std::string userWith(const char* changes)
{
    OrderedJson user = *Json::parse(kUserJson);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        user[key] = value;
    return user.dump();
}

std::string userWithout(const std::string& key)
{
    OrderedJson user = *Json::parse(kUserJson);
    user.erase(key);
    return user.dump();
}

using selvo::testing::keysOf;

}  // namespace

TEST(UserTest, WritesEveryFieldInTableOrderAndReadsBackEqual)
{
    const User user = parseModel<User>(kUserJson);
    const Json out = user.toJson();
    EXPECT_EQ(out.dump(),
              R"({"id":"u1","name":null,"email":"a@b.c","phone":null,"photoUrl":null,"emailVerifiedAt":null,)"
              R"("phoneVerifiedAt":null,"verifiedAt":null,"blockedAt":null,"partnerApprovedAt":null,)"
              R"("createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-01T00:00:00.000001Z",)"
              R"("wallet":{"currency":"DZD","balance":1500.0},"metadata":{},"social":{}})");
    const User again = parseModel<User>(out.dump());
    EXPECT_EQ(again, user);
    EXPECT_EQ(again.hash(), user.hash());
}

TEST(UserTest, FullUserSurvivesTheSessionStorageRoundTrip)
{
    const User user = parseModel<User>(userWith(R"({
        "name": "Amina", "phone": "0555123456", "photoUrl": "https://cdn/x.png",
        "emailVerifiedAt": "2024-02-01T10:00:00.5Z", "phoneVerifiedAt": "2024-02-02T10:00:00",
        "verifiedAt": "2024-02-03T10:00:00+01:00", "blockedAt": null, "partnerApprovedAt": "2024-03-01T00:00:00Z",
        "wallet": {"currency": "EUR", "balance": 12.75},
        "metadata": {"referrer": "u9", "flags": [1, 2]},
        "social": {"google": {"id": "g-1", "email": "amina@gmail.com"}}
    })"));
    EXPECT_FALSE(user.phoneVerifiedAt->isUtc());
    EXPECT_EQ(user.verifiedAt->hour(), 9);
    EXPECT_EQ(user.wallet, (EmbaddedWallet{"EUR", 12.75}));
    const Json out = user.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "name", "email", "phone", "photoUrl", "emailVerifiedAt",
                                                     "phoneVerifiedAt", "verifiedAt", "blockedAt",
                                                     "partnerApprovedAt", "createdAt", "updatedAt", "wallet",
                                                     "metadata", "social"}));
    EXPECT_EQ(out["phoneVerifiedAt"].dump(), R"("2024-02-02T10:00:00.000")");
    const User again = parseModel<User>(out.dump());
    EXPECT_EQ(again, user);
    EXPECT_EQ(again.hash(), user.hash());
    EXPECT_NE(user, user.copyWith([](User& u) { u.wallet.balance = 13; }));
}

TEST(UserTest, WalletAndMapsTakeTheirDefaults)
{
    struct Case {
        std::string text;
        EmbaddedWallet wallet;
    } cases[] = {
        {userWithout("wallet"), {"DZD", 0.0}},
        {userWith(R"({"wallet":null})"), {"DZD", 0.0}},
        {userWith(R"({"wallet":{"currency":null,"balance":null}})"), {"DZD", 0.0}},
        {userWith(R"({"wallet":{"currency":"DZD","balance":-20.5}})"), {"DZD", -20.5}},
        {userWith(R"({"metadata":null,"social":null})"), {"DZD", 1500.0}},
    };
    for (const auto& c : cases) {
        const User user = parseModel<User>(c.text);
        EXPECT_EQ(user.wallet, c.wallet) << c.text;
        EXPECT_TRUE(user.metadata.empty() && user.social.empty()) << c.text;
        EXPECT_EQ(user.toJson()["social"].dump(), "{}");
    }
    EXPECT_EQ(parseModel<User>(userWithout("wallet")).toJson()["wallet"].dump(), R"({"currency":"DZD","balance":0.0})");
}

TEST(UserTest, MalformedUsersFailTheWholeRead)
{
    const std::string cases[] = {
        userWithout("id"),
        userWithout("email"),
        userWithout("createdAt"),
        userWithout("updatedAt"),
        userWith(R"({"email":null})"),
        userWith(R"({"id":7})"),
        userWith(R"({"updatedAt":"yesterday"})"),
        userWith(R"({"blockedAt":"2024-13-01T00:00:00Z"})"),
        userWith(R"({"wallet":"1500"})"),
        userWith(R"({"wallet":[]})"),
        userWith(R"({"wallet":{"balance":"1500"}})"),
        userWith(R"({"metadata":[]})"),
    };
    for (const auto& text : cases)
        EXPECT_THROW((void)parseModel<User>(text), JsonReadError) << text;
}

TEST(UserTest, TextFormShowsNoContactDetails)
{
    const User user = parseModel<User>(userWith(R"({"name":"Amina","email":"amina@example.com",
        "phone":"0555123456","social":{"google":{"email":"amina@gmail.com"}}})"));
    const std::string text = user.toString();
    EXPECT_EQ(text.rfind("User(id: u1, name: Amina, email: ***, phone: ***,", 0), 0u) << text;
    EXPECT_NE(text.find("wallet: EmbaddedWallet(currency: DZD, balance: 1500.0)"), std::string::npos) << text;
    for (const char* secret : {"amina@example.com", "0555123456", "amina@gmail.com"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
}

TEST(UserUpdateMeTest, WritesTenKeysButSendsOnlyWhatChanged)
{
    const UserUpdateMe phoneOnly{.phone = "0555000000"};
    EXPECT_EQ(phoneOnly.toJson().dump(),
              R"({"name":null,"email":null,"phone":"0555000000","photoUrl":null,"metadata":null,)"
              R"("emailVerifiedAt":null,"phoneVerifiedAt":null,"verifiedAt":null,"oldPassword":null,)"
              R"("newPassword":null})");

    struct Case {
        UserUpdateMe update;
        const char* body;
    } cases[] = {
        {phoneOnly, R"({"phone":"0555000000"})"},
        {{.name = "Amina"}, R"({"name":"Amina"})"},
        {{.oldPassword = "old-secret", .newPassword = "new-secret"},
         R"({"oldPassword":"old-secret","newPassword":"new-secret"})"},
        {{.photoUrl = "https://cdn/p.png", .metadata = JsonMap{{"theme", "dark"}}},
         R"({"photoUrl":"https://cdn/p.png","metadata":{"theme":"dark"}})"},
        {{.setToNull = {"photoUrl"}}, R"({"photoUrl":null})"},
        {{}, "{}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUpdateJson(c.update).dump(), c.body) << c.update.toString();
    EXPECT_EQ(toUpdateJson(UserUpdate{}).dump(), "{}");
}

TEST(UserUpdateMeTest, TextFormMasksPasswordsAndContactDetails)
{
    const UserUpdateMe update{.email = "amina@example.com", .phone = "0555123456", .oldPassword = "old-secret",
                              .newPassword = "new-secret"};
    const std::string text = update.toString();
    EXPECT_NE(text.find("oldPassword: ***, newPassword: ***"), std::string::npos) << text;
    EXPECT_NE(text.find("name: null"), std::string::npos) << text;
    for (const char* secret : {"amina@example.com", "0555123456", "old-secret", "new-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
}

}  // namespace selvo
