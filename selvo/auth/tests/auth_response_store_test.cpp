#include "selvo/auth/auth_response_store.h"

#include "selvo/auth/auth_response.h"
#include "selvo/core/model/parse.h"
#include "selvo/stores/store.h"

#include <gtest/gtest.h>

using namespace selvo;

namespace {

Store storeWith(const std::string& members)
{
    return parseModel<Store>(
        R"({"id":"s1","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","slug":"shop","name":"Shop","userId":"owner","members":)"
        + members + "}");
}

AuthResponse signedIn(const std::string& id)
{
    return {parseModel<User>(R"({"id":")" + id + R"(","email":"a@b.c","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z"})"),
            parseModel<AuthToken>(R"({"type":"bearer","abilities":[]})")};
}

}  // namespace

TEST(AuthResponseStoreTest, OwnerEditorAndScopes)
{
    const Store store = storeWith(R"({"ed":{"userId":"ed","name":"E","role":"editor","createdAt":"2024-01-01T00:00:00Z","scopes":["orders.read"]},)"
        R"("vi":{"userId":"vi","name":"V","role":"viewer","createdAt":"2024-01-01T00:00:00Z","scopes":["products"]}})");
    struct Case {
        const char* user;
        bool owner;
        bool editor;
        const char* scope;
        bool granted;
    } cases[] = {
        {"owner", true, false, "store.members", true},
        {"ed", false, true, "orders.read", true},
        {"ed", false, true, "products.read", false},
        {"vi", false, false, "products.read", true},
        {"stranger", false, false, "store.read", false},
    };
    for (const auto& c : cases) {
        const AuthResponse auth = signedIn(c.user);
        EXPECT_EQ(isOwner(auth, store), c.owner) << c.user;
        EXPECT_EQ(isEditor(auth, store), c.editor) << c.user;
        EXPECT_EQ(hasScope(auth, store, c.scope), c.granted) << c.user << " " << c.scope;
    }
}
