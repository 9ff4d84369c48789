// How an AI reply is merged into the editor's values, the Gemini test, the
// assistant's models and the request text.
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_rules.h"

#include "selvo/config/app_config.h"

#include <gtest/gtest.h>

namespace selvo::ui::product_ai {
namespace {

ProductEditorValues someValues()
{
    ProductEditorValues v;
    v.name = "Shoe";
    v.price = Number(1200);
    v.discount = Number(100);
    v.categoryId = "c1";
    v.media = {"https://cdn.example/a.png"};
    v.offers = List<ProductOffer>{ProductOffer{.code = "KEEP01", .title = "Keep"}};
    return v;
}

TEST(ProductAiApply, StatusCategoryAndClearedDiscount)
{
    ProductEditorValues v = someValues();
    const ApplyOutcome outcome = applyProductJson(
        v, Json::parse(R"({"status":"ARCHIVED","discount":null,"categoryId":"c1","category":{"id":"c9"}})"));
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(v.status, ProductStatus::archived);
    EXPECT_FALSE(v.discount);
    EXPECT_EQ(v.categoryId, "c9");
    EXPECT_EQ(v.name, "Shoe");  // no name: kept
    EXPECT_FALSE(v.photoUrl);   // absent photoUrl clears it
}

TEST(ProductAiApply, AMistypedValueStopsTheApplyThere)
{
    ProductEditorValues v = someValues();
    const ApplyOutcome outcome = applyProductJson(v, Json::parse(R"({"name":"N2","price":"12","stock":5})"));
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(v.name, "N2");
    EXPECT_EQ(v.price, Number(1200));
    EXPECT_FALSE(v.stock.has_value());
    EXPECT_EQ(v.discount, Number(100));  // after price: not reached
}

TEST(ProductAiApply, ModifierListsSkipWhatCannotBeRead)
{
    struct Case {
        const char* what;
        const char* reply;
        std::vector<std::string> codes;
        bool complete;
    } cases[] = {
        {"objects only", R"({"offers":[{"code":"A1","title":"One"},3,"x"]})", {"A1"}, false},
        {"an offer without code", R"({"offers":[{"title":"No code"}]})", {"KEEP01"}, false},
        {"null keeps", R"({"offers":null})", {"KEEP01"}, true},
        {"empty list", R"({"offers":[]})", {}, true},
    };
    for (const Case& c : cases) {
        ProductEditorValues v = someValues();
        const bool complete = applyModifierReply(v, Json::parse(c.reply), "offers");
        ASSERT_TRUE(v.offers) << c.what;
        std::vector<std::string> codes;
        for (const ProductOffer& o : *v.offers)
            codes.push_back(o.code);
        EXPECT_EQ(codes, c.codes) << c.what;
        EXPECT_EQ(complete, c.complete) << c.what;
    }
}

TEST(ProductAiApply, OnlySafeImageAddressesAreTaken)
{
    ProductEditorValues v = someValues();
    applyProductJson(v, Json::parse(R"J({"photoUrl":"file:///etc/passwd",
        "media":["https://cdn.example/b.png","javascript:alert(1)","http://127.0.0.1:3333/storage/c.png","http://evil.example/d.png",4],
        "addons":[{"title":"Box","photoUrl":"data:image/png;base64,AAAA"}],
        "body":"Intro ![ok](https://cdn.example/x.png) and ![bad](ftp://evil.example/y.png) end"})J"));
    EXPECT_FALSE(v.photoUrl);
    EXPECT_EQ(v.media, (std::vector<std::string>{"https://cdn.example/b.png", "http://127.0.0.1:3333/storage/c.png"}));
    ASSERT_TRUE(v.addons);
    EXPECT_FALSE(v.addons->at(0).photoUrl);
    EXPECT_EQ(v.body, "Intro ![ok](https://cdn.example/x.png) and  end");
}

TEST(ProductAiApply, NameAndTitleCallbacks)
{
    ProductEditorValues v = someValues();
    ApplyOutcome outcome = applyNameReply(v, Json::parse(R"({"name":"  New  ","slug":"new"})"));
    EXPECT_EQ(v.name, "New");
    EXPECT_EQ(outcome.slug, "new");
    applyNameReply(v, Json::parse(R"({"name":"   "})"));
    EXPECT_EQ(v.name, "New");
    applyNameReply(v, Json::parse(R"({"title":" From title "})"));
    EXPECT_EQ(v.name, "From title");

    v.title = "Old";
    applyTitleReply(v, Json::parse(R"({"title":"   "})"));
    // Kept as empty text so the update sends "" and the server clears it too.
    EXPECT_EQ(v.title, std::optional<std::string>(""));
    applyTitleReply(v, Json::parse(R"({"name":" Named "})"));
    EXPECT_EQ(v.title, "Named");
}

TEST(ProductAiRequest, GeminiTest)
{
    struct Case {
        std::optional<QString> id;
        bool gemini;
    } cases[] = {
        {std::nullopt, true},
        {QStringLiteral("  "), true},
        {QStringLiteral("gemini-3-flash"), true},
        {QStringLiteral(" Google/Gemini-3-Pro-Image "), true},
        {QStringLiteral("gpt-x"), false},
        {QStringLiteral("gemini"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isGeminiModel(c.id), c.gemini) << c.id.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(ProductAiRequest, InstructionTextWrapsTheSnapshot)
{
    const QString text = instructionText(Json::parse(R"({"name":"Shoe"})"), QStringLiteral("Make it red"));
    EXPECT_EQ(text, QStringLiteral("CURRENT USER EDITS (Json format) OVERRIDE YOUR PRODUCT DATA WITH THIS:\n"
                                   "{\"name\":\"Shoe\"}\n\nUSER WANT YOU TO:\nMake it red\n"));
}

TEST(ProductAiModels, OnlyActiveTextModelsInOrder)
{
    AppConfig config;
    AIModelsConfig ai;
    ai.models = {AIModel{.id = "img", .capabilities = List<std::string>{"text", "image"}, .active = true},
                 AIModel{.id = "gemini-3-flash", .capabilities = List<std::string>{"text"}, .active = true},
                 AIModel{.id = "off", .capabilities = List<std::string>{"text"}, .active = false},
                 AIModel{.id = "gpt-x", .capabilities = List<std::string>{"text"}, .active = true}};
    config.aiModels = ai;
    const std::vector<AIModel> models = assistantTextModels(&config);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].id, "gemini-3-flash");
    EXPECT_EQ(models[1].id, "gpt-x");
    EXPECT_EQ(effectiveModelId(models, QStringLiteral("gpt-x")), QStringLiteral("gpt-x"));
    EXPECT_EQ(effectiveModelId(models, QStringLiteral("gone")), QStringLiteral("gemini-3-flash"));
    EXPECT_FALSE(effectiveModelId({}, QStringLiteral("gpt-x")));
    EXPECT_TRUE(assistantTextModels(nullptr).empty());
}

TEST(ProductAiAttachments, MainImageFirstWithoutRepeats)
{
    ProductEditorValues v;
    v.photoUrl = "https://cdn.example/b.png";
    v.media = {"https://cdn.example/a.png", "", "https://cdn.example/b.png"};
    const std::vector<Attachment> attachments = productMediaAsAttachments(v);
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[0].value, "https://cdn.example/b.png");
    EXPECT_EQ(attachments[1].value, "https://cdn.example/a.png");
}

}  // namespace
}  // namespace selvo::ui::product_ai
