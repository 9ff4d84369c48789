#include "selvo/auth/auth_response.h"
#include "selvo/auth/auth_token.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace selvo {

namespace {

constexpr std::string_view kToken = R"({"type":"bearer","token":"oat_secret.abc123","abilities":["*"]})";
constexpr std::string_view kUser =
    R"({"id":"u1","email":"a@b.c","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z"})";

std::string answer(std::string_view user, std::string_view token)
{
    return R"({"user":)" + std::string(user) + R"(,"token":)" + std::string(token) + "}";
}

}  // namespace

TEST(AuthTokenTest, WritesSixKeysAndReadsBackEqual)
{
    const AuthToken token = parseModel<AuthToken>(kToken);
    EXPECT_EQ(token.toJson().dump(),
              R"({"type":"bearer","name":null,"token":"oat_secret.abc123","abilities":["*"],"lastUsedAt":null,)"
              R"("expiresAt":null})");
    EXPECT_EQ(parseModel<AuthToken>(token.toJson().dump()), token);

    const AuthToken full = parseModel<AuthToken>(
        R"({"type":"bearer","name":"desktop","token":"t","abilities":["orders.read","stores"],)"
        R"("lastUsedAt":"2024-05-01T08:00:00.123456Z","expiresAt":"2025-05-01T08:00:00Z"})");
    const AuthToken again = parseModel<AuthToken>(full.toJson().dump());
    EXPECT_EQ(again, full);
    EXPECT_EQ(again.hash(), full.hash());
    EXPECT_EQ(full.toJson()["lastUsedAt"].dump(), R"("2024-05-01T08:00:00.123456Z")");
}

TEST(AuthTokenTest, MalformedTokensFail)
{
    for (const char* text : {R"({"token":"t","abilities":[]})", R"({"type":"bearer","token":"t"})",
                             R"({"type":"bearer","abilities":null})", R"({"type":"bearer","abilities":["a",1]})",
                             R"({"type":"bearer","abilities":"*"})",
                             R"({"type":"bearer","abilities":[],"expiresAt":"soon"})"})
        EXPECT_THROW((void)parseModel<AuthToken>(text), JsonReadError) << text;
}

TEST(AuthResponseTest, ReadsTheAnswerAndCopiesWithAnotherUser)
{
    const AuthResponse response = parseModel<AuthResponse>(answer(kUser, kToken));
    EXPECT_EQ(response.user.id, "u1");
    EXPECT_EQ(response.token.token, "oat_secret.abc123");
    EXPECT_EQ(response.hash(), response.user.hash() ^ response.token.hash());

    const AuthResponse renamed = response.copyWith(response.user.copyWith([](User& u) { u.name = "Amina"; }));
    EXPECT_EQ(renamed.token, response.token);
    EXPECT_EQ(renamed.user.name, "Amina");
    EXPECT_NE(renamed, response);
    EXPECT_EQ(renamed, parseModel<AuthResponse>(answer(renamed.user.toJson().dump(), kToken)));

    for (const std::string& text : {answer(kUser, "null"), std::string(R"({"token":)") + std::string(kToken) + "}",
                                    answer(R"({"id":"u1"})", kToken)})
        EXPECT_THROW((void)parseModel<AuthResponse>(text), JsonReadError) << text;
}

TEST(AuthResponseTest, TextFormsNeverContainTheToken)
{
    const AuthResponse response = parseModel<AuthResponse>(answer(kUser, kToken));
    std::ostringstream streamed;
    streamed << response;
    for (const std::string& text : {response.toString(), response.token.toString(), streamed.str()}) {
        EXPECT_EQ(text.find("oat_secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("abc123"), std::string::npos) << text;
        EXPECT_EQ(text.find("a@b.c"), std::string::npos) << text;
    }
    EXPECT_NE(response.toString().find("token: AuthToken(type: bearer, name: null, token: ***, abilities: [*]"),
              std::string::npos)
        << response.toString();
}

}  // namespace selvo
