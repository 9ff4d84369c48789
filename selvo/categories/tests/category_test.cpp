#include "selvo/categories/category.h"
#include "selvo/categories/embadded_category.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"

#include <gtest/gtest.h>

namespace selvo {

namespace {

std::string categoryJson(const std::string& id, const std::string& extra = {})
{
    return R"({"id":")" + id + R"(","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z",)"
           R"("storeId":"s1","name":"Cat )" + id + "\"" + extra + "}";
}

// A category whose parent chain holds `depth` categories in all.
std::string chain(int depth)
{
    std::string json = categoryJson("c" + std::to_string(depth));
    for (int i = depth - 1; i >= 1; --i)
        json = categoryJson("c" + std::to_string(i), R"(,"parent":)" + json);
    return json;
}

}  // namespace

TEST(CategoryTest, ChildrenStayNullUnlessGiven)
{
    const Category plain = parseModel<Category>(categoryJson("c1"));
    EXPECT_FALSE(plain.children.has_value());
    EXPECT_EQ(plain.toJson().dump(),
              R"({"id":"c1","createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-01T00:00:00.000Z",)"
              R"("storeId":"s1","parentId":null,"name":"Cat c1","description":null,"photoUrl":null,"metadata":{},)"
              R"("parent":null,"children":null})");
    const Category empty = parseModel<Category>(categoryJson("c1", R"(,"children":[])"));
    ASSERT_TRUE(empty.children.has_value());
    EXPECT_EQ(empty.toJson()["children"].dump(), "[]");
    EXPECT_NE(plain, empty);
}

TEST(CategoryTest, ReadsNestedParentsAndChildren)
{
    const Category tree = parseModel<Category>(
        categoryJson("c2", R"(,"parentId":"c1","parent":)" + categoryJson("c1", R"(,"parent":)" + categoryJson("c0"))
                               + R"(,"children":[)" + categoryJson("c3") + "," + categoryJson("c4") + "]"));
    ASSERT_TRUE(tree.parent);
    ASSERT_TRUE(tree.parent->parent);
    EXPECT_EQ(tree.parent->parent->id, "c0");
    EXPECT_EQ(tree.children->at(1).id, "c4");
    EXPECT_EQ(modelFromJson<Category>(tree.toJson()), tree);
    EXPECT_EQ(modelFromJson<Category>(tree.toJson()).hash(), tree.hash());

    EXPECT_THROW((void)parseModel<Category>(categoryJson("c2", R"(,"parent":)" + std::string(R"({"id":"c1"})"))),
                 JsonReadError);
    EXPECT_THROW((void)parseModel<Category>(categoryJson("c2", R"(,"children":[{"id":"c3"}])")), JsonReadError);
    EXPECT_THROW((void)parseModel<Category>(categoryJson("c2", R"(,"children":{})")), JsonReadError);
}

TEST(CategoryTest, RefusesTreesNestedDeeperThanSixtyFourLevels)
{
    EXPECT_EQ(parseModel<Category>(chain(64)).id, "c1");
    try {
        (void)parseModel<Category>(chain(65));
        FAIL() << "a 65-level chain was read";
    } catch (const JsonReadError& error) {
        EXPECT_NE(std::string(error.what()).find("nested deeper than 64 levels"), std::string::npos) << error.what();
    }
    // Far deeper input fails the same way instead of exhausting the stack.
    EXPECT_THROW((void)parseModel<Category>(chain(900)), JsonReadError);
    // The guard unwinds: a normal read still works afterwards.
    EXPECT_EQ(parseModel<Category>(chain(3)).parent->parent->id, "c3");
}

TEST(CategoryTest, EditorClearsAnEmptiedDescription)
{
    const JsonMap metadata{{"color", "red"}};
    EXPECT_EQ(toUpdateJson(CategoryUpdate::fromEditor("Shoes", "", std::nullopt, metadata)).dump(),
              R"({"name":"Shoes","description":null,"metadata":{"color":"red"}})");
    EXPECT_EQ(toUpdateJson(CategoryUpdate::fromEditor("Shoes", "Leather", "https://x/p.png", metadata)).dump(),
              R"({"name":"Shoes","description":"Leather","photoUrl":"https://x/p.png","metadata":{"color":"red"}})");
    EXPECT_EQ(toUpdateJson(CategoryUpdate{.name = "Bags", .metadata = JsonMap()}).dump(),
              R"({"name":"Bags","metadata":{}})");

    const CategoryCreate create{.storeId = "s1", .name = "Shoes"};
    EXPECT_EQ(create.toJson().dump(),
              R"({"storeId":"s1","parentId":null,"name":"Shoes","description":null,"photoUrl":null,"metadata":{}})");
}

TEST(CategoryTest, EmbaddedCategory)
{
    const auto category = parseModel<EmbaddedCategory>(R"({"name":"Shoes","ondarkPhotoUrl":"d.png"})");
    EXPECT_EQ(category.toJson().dump(),
              R"({"name":"Shoes","description":null,"photoUrl":null,"ondarkPhotoUrl":"d.png","metadata":{}})");
    EXPECT_THROW((void)parseModel<EmbaddedCategory>(R"({"description":"x"})"), JsonReadError);
}

}  // namespace selvo
