#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/stores/member_scopes.h"
#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_member.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

using selvo::testing::keysOf;

StoreMember memberWith(std::vector<std::string> scopes)
{
    return StoreMember{.userId = "u1", .name = "Amina", .scopes = List<std::string>(std::move(scopes))};
}

}  // namespace

TEST(StoreMemberTest, FullMemberWritesEveryKeyAndReadsBackEqual)
{
    const StoreMember member = parseModel<StoreMember>(
        R"({"userId":"u1","name":"Amina","role":"confermer","acceptedAt":"2024-01-02T03:04:05Z",)"
        R"("expiredAt":"2025-01-02T03:04:05.123456Z","createdAt":"2024-01-01T00:00:00Z","active":true,)"
        R"("metadata":{"note":"x"},"scopes":["orders","products.read"]})");
    EXPECT_EQ(member.role, StoreMemberRole::confermer);
    const Json out = member.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"userId", "name", "role", "acceptedAt", "expiredAt", "createdAt",
                                                      "active", "metadata", "scopes"}));
    EXPECT_EQ(out["role"].dump(), R"("confermer")");
    EXPECT_EQ(out["expiredAt"].dump(), R"("2025-01-02T03:04:05.123456Z")");
    const StoreMember again = modelFromJson<StoreMember>(out);
    EXPECT_EQ(again, member);
    EXPECT_EQ(again.hash(), member.hash());
    EXPECT_EQ(member.toString().rfind("StoreMember(userId: u1, name: Amina, role: StoreMemberRole.confermer", 0), 0u);
}

TEST(StoreMemberTest, MalformedMembersFailToRead)
{
    const char* cases[] = {
        R"({"userId":"u1","name":"A","role":"confirmer","createdAt":"2024-01-01T00:00:00Z"})",
        R"({"userId":"u1","name":"A","role":"Editor","createdAt":"2024-01-01T00:00:00Z"})",
        R"({"userId":"u1","name":"A","createdAt":"2024-01-01T00:00:00Z"})",
        R"({"userId":"u1","name":"A","role":"editor"})",
        R"({"userId":"u1","name":"A","role":"editor","createdAt":"yesterday"})",
        R"({"userId":"u1","name":"A","role":"editor","createdAt":"2024-01-01T00:00:00Z","acceptedAt":"x"})",
        R"({"name":"A","role":"editor","createdAt":"2024-01-01T00:00:00Z"})",
        R"({"userId":"u1","name":null,"role":"editor","createdAt":"2024-01-01T00:00:00Z"})",
        R"({"userId":"u1","name":"A","role":"editor","createdAt":"2024-01-01T00:00:00Z","scopes":[1]})",
        R"({"userId":"u1","name":"A","role":"editor","createdAt":"2024-01-01T00:00:00Z","scopes":"orders"})",
        R"({"userId":"u1","name":"A","role":"editor","createdAt":"2024-01-01T00:00:00Z","active":"yes"})",
    };
    for (const char* text : cases)
        EXPECT_THROW((void)parseModel<StoreMember>(text), JsonReadError) << text;

    const auto plain = parseModel<StoreMember>(R"({"userId":"u1","name":"A","role":"viewer","createdAt":"2024-01-01"})");
    EXPECT_TRUE(plain.scopes.empty());
    EXPECT_FALSE(plain.active);
    EXPECT_TRUE(memberHasScope(plain, scopes::storeMembers));
}

TEST(StoreMemberTest, ScopesGrantTheirAreaAndLegacyShippingScopes)
{
    struct Case {
        std::vector<std::string> held;
        const char* asked;
        bool granted;
    } cases[] = {
        {{}, "store.members", true},
        {{}, ".odd", true},
        {{"orders"}, "orders", true},
        {{"orders"}, "orders.read", true},
        {{"orders"}, "orders.export", true},
        {{"orders"}, "products.read", false},
        {{"orders.read"}, "orders", false},
        {{"products"}, "products.read", true},
        {{"store.read"}, "store.settings", false},
        {{"store.settings"}, "store.read", false},
        {{"store"}, "store.read", true},
        {{"store"}, "store.members", true},
        {{"store"}, "orders", true},
        {{"*"}, "shipping_prices", true},
        {{"Orders"}, "orders.read", false},
        {{"shipping_methods"}, "shipping_prices", true},
        {{"shipping_methods"}, "shipping_prices.read", true},
        {{"shipping"}, "shipping_prices.read", true},
        {{"shipping.read"}, "shipping_prices.read", true},
        {{"shipping.read"}, "shipping_prices", false},
        {{"shipping_methods.read", "shipping_methods.read"}, "shipping_prices.read", true},
        {{"shipping_prices"}, "shipping", false},
        {{"orders"}, ".orders", false},
        {{".orders"}, ".orders", true},
        {{"orders"}, "", false},
    };
    for (const auto& c : cases) {
        const StoreMember member = memberWith(c.held);
        std::string held;
        for (const auto& s : c.held)
            held += s + " ";
        EXPECT_EQ(memberHasScope(member, c.asked), c.granted) << "[" << held << "] asked " << c.asked;
        EXPECT_EQ(memberHasScope(&member, c.asked), c.granted) << "[" << held << "] asked " << c.asked;
    }
    EXPECT_FALSE(memberHasScope(nullptr, "orders"));
    EXPECT_FALSE(memberHasScope(std::nullopt, "orders"));
    EXPECT_TRUE(memberScopesAreLegacyUnrestricted({}));
    EXPECT_FALSE(memberScopesAreLegacyUnrestricted({"orders"}));
}

TEST(StoreMemberTest, InvitationsReadWriteAndHideTheirToken)
{
    constexpr std::string_view kInvite =
        R"({"id":"i1","storeId":"s1","email":"amina@example.com","role":"viewer","invitedBy":"u0",)"
        R"("status":"pending","acceptedAt":null,"expiresAt":"2024-02-01T00:00:00Z","metadata":{"via":"mail"},)"
        R"("createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z",)"
        R"("store":{"id":"s1","name":"Shop","iconUrl":null,"logoUrl":"https://cdn/logo.png"},)"
        R"("token":"tok-secret-123","scopes":["orders.read"]})";
    const StoreInvite invite = parseModel<StoreInvite>(kInvite);
    const Json out = invite.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "storeId", "email", "role", "invitedBy", "status",
                                                      "acceptedAt", "expiresAt", "metadata", "createdAt", "updatedAt",
                                                      "store", "token", "scopes"}));
    EXPECT_EQ(keysOf(out["store"]), (std::vector<std::string>{"id", "name", "iconUrl", "logoUrl"}));
    EXPECT_EQ(out, Json::parse(std::string(kInvite)).with("expiresAt", "2024-02-01T00:00:00.000Z")
                       .with("createdAt", "2024-01-01T00:00:00.000Z")
                       .with("updatedAt", "2024-01-01T00:00:00.000Z"));
    EXPECT_EQ(modelFromJson<StoreInvite>(out), invite);
    EXPECT_EQ(modelFromJson<StoreInvite>(out).hash(), invite.hash());

    const std::string text = invite.toString();
    EXPECT_EQ(text.rfind("StoreInvite(id: i1, ", 0), 0u) << text;
    EXPECT_NE(text.find("token: ***"), std::string::npos) << text;
    EXPECT_EQ(text.find("tok-secret"), std::string::npos) << text;
    EXPECT_NE(text.find("store: StoreInviteStore(id: s1, "), std::string::npos) << text;

    // Scopes: absent stays null and is written as null; an empty list stays empty.
    OrderedJson bare = *Json::parse(kInvite);
    bare.erase("scopes");
    const StoreInvite unscoped = parseModel<StoreInvite>(bare.dump());
    EXPECT_FALSE(unscoped.scopes);
    EXPECT_EQ(unscoped.toJson()["scopes"].dump(), "null");
    bare["scopes"] = OrderedJson::array();
    const StoreInvite empty = parseModel<StoreInvite>(bare.dump());
    ASSERT_TRUE(empty.scopes);
    EXPECT_EQ(empty.toJson()["scopes"].dump(), "[]");
    EXPECT_NE(empty, unscoped);

    const std::pair<const char*, OrderedJson> broken[] = {
        {"status", "sent"},      {"status", nullptr},      {"role", "confirmer"},   {"expiresAt", "next week"},
        {"expiresAt", nullptr},  {"updatedAt", nullptr},   {"email", nullptr},      {"invitedBy", 7},
        {"scopes", {1}},         {"store", {{"id", "s1"}}}, {"store", "s1"},        {"token", 5},
    };
    for (const auto& [key, value] : broken) {
        OrderedJson changed = *Json::parse(kInvite);
        changed[key] = value;
        EXPECT_THROW((void)parseModel<StoreInvite>(changed.dump()), JsonReadError) << key << " = " << value.dump();
    }
}

namespace {

using Flags = std::map<std::string, bool>;
using Areas = std::vector<std::string>;

const Areas kAllAreas = {"orders", "products", "categories", "cms_pages", "product_landing_pages",
                         "shipping_prices", "storeSettings", "integrations", "team"};

TEST(MemberAreaScopes, ScopeSetsReadAsAreas)
{
    Flags allFull;
    for (const auto& area : kAllAreas)
        allFull[area] = false;
    struct Case {
        std::set<std::string> scopes;
        Areas areas;
        Flags flags;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{"store"}, kAllAreas, allFull},
        {{"*", "orders.read"}, kAllAreas, allFull},
        {{"shipping"}, {"shipping_prices"}, {{"shipping_prices", false}}},
        {{"shipping.read", "shipping_methods"}, {"shipping_prices"}, {{"shipping_prices", false}}},
        {{"shipping_methods.read"}, {"shipping_prices"}, {{"shipping_prices", true}}},
        {{"pages"}, {"cms_pages", "product_landing_pages"}, {{"cms_pages", false}, {"product_landing_pages", false}}},
        {{"pages", "product_landing_pages.read"},
         {"cms_pages", "product_landing_pages"},
         {{"cms_pages", false}, {"product_landing_pages", true}}},
        {{"orders", "orders.read"}, {"orders"}, {{"orders", false}}},
        {{"store.read"}, {"storeSettings"}, {{"storeSettings", true}}},
        {{"store.members", "store.integrations", "store.members.read", "unknown"},
         {"integrations", "team"},
         {{"integrations", false}, {"team", false}}},
        {{"team", "orders.read"}, {"orders"}, {{"orders", true}}},
    };
    for (const Case& c : cases) {
        const MemberAreaScopeState state = memberAreaStateFromScopes(c.scopes);
        EXPECT_EQ(state.selectedAreas, c.areas) << c.scopes.size();
        EXPECT_EQ(state.readOnlyByArea, c.flags) << c.scopes.size();
    }
}

TEST(MemberAreaScopes, SelectionsWriteOneScopePerAreaInTableOrder)
{
    struct Case {
        Areas areas;
        Flags flags;
        std::vector<std::string> scopes;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {kAllAreas,
         {},
         {"orders", "products", "categories", "pages", "product_landing_pages", "shipping_prices", "store.settings",
          "store.integrations", "store.members"}},
        {{"team", "orders"}, {{"orders", true}}, {"orders.read", "store.members"}},
        {{"integrations"}, {{"integrations", true}}, {"store.integrations"}},
        {{"team"}, {{"team", true}}, {}},
        {{"storeSettings", "shipping_prices"}, {{"storeSettings", true}}, {"shipping_prices", "store.read"}},
        {{"nonsense"}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memberScopesFromAreaSelection(c.areas, c.flags), c.scopes) << c.areas.size();
    // A legacy list comes back in its explicit forms.
    const auto legacy = memberAreaStateFromScopes({"shipping_methods.read"});
    EXPECT_EQ(memberScopesFromAreaSelection(legacy.selectedAreas, legacy.readOnlyByArea),
              std::vector<std::string>{"shipping_prices.read"});
    const auto all = memberAreaStateFromScopes({"*"});
    EXPECT_EQ(memberScopesFromAreaSelection(all.selectedAreas, all.readOnlyByArea).size(), 9u);
}

}  // namespace

}  // namespace selvo
