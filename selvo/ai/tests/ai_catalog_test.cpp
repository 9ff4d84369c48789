#include "selvo/ai/ai_model.h"
#include "selvo/ai/models_catalog_config.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

ModelCatalogRow row(const std::string& text) { return parseModel<ModelCatalogRow>(text); }

std::vector<std::string> idsOf(const List<ModelCatalogRow>& rows)
{
    std::vector<std::string> ids;
    for (const auto& r : rows)
        ids.push_back(r.id);
    return ids;
}

}  // namespace

TEST(ModelsCatalogTest, SnakeCaseKeysReadAndWriteBackUnchanged)
{
    const std::string text =
        R"({"providers":[{"slug":"google","kind":"gemini","baseUrl":"https://g.example","displayName":"Google"},)"
        R"({"slug":"azure","kind":"openai","baseUrl":"https://a.example","name":"Azure"}],)"
        R"("data":[{"id":"google/gemini-3","provider_slug":"google","name":"Gemini 3","description":"fast",)"
        R"("architecture":{"input_modalities":["text","image"],"output_modalities":["text"]},)"
        R"("capabilities":{"image_generation":{"sizes":["1K"]}},"pricing":{"prompt":"0.000001"},)"
        R"("azure_deployment":"gem3"},)"
        R"({"id":"tts-1","provider_slug":"azure","name":"tts-1"}]})";
    const ModelsCatalogConfig catalog = parseModel<ModelsCatalogConfig>(text);
    EXPECT_EQ(catalog.toJson().dump(), text);
    EXPECT_EQ(catalog.data[0].providerSlug, "google");
    EXPECT_EQ(catalog.data[0].azureDeployment, "gem3");
    EXPECT_EQ(parseModel<ModelsCatalogConfig>("{}").toJson().dump(), R"({"providers":[],"data":[]})");
}

TEST(ModelsCatalogTest, RowReaderNormalisesIdsNamesModalitiesAndDeployments)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"slug":"  openai/gpt-x ","provider_slug":"openai"})",
         R"({"id":"openai/gpt-x","provider_slug":"openai","name":"openai/gpt-x"})"},
        {R"({"id":"  ","slug":"s1","provider_slug":"p","name":"Named"})",
         R"({"id":"s1","provider_slug":"p","name":"Named"})"},
        {R"({"id":"m","provider_slug":"p","outputModalities":["image",1],"inputModalities":[]})",
         R"({"id":"m","provider_slug":"p","name":"m","architecture":{"output_modalities":["image","1"]}})"},
        {R"({"id":"m","provider_slug":"p","architecture":{"tokenizer":"x","output_modalities":["text"]},)"
         R"("output_modalities":["audio"],"input_modalities":["text"]})",
         R"({"id":"m","provider_slug":"p","name":"m","architecture":{"tokenizer":"x",)"
         R"("output_modalities":["audio"],"input_modalities":["text"]}})"},
        {R"({"id":"m","provider_slug":"p","architecture":[],"capabilities":"all","pricing":7,)"
         R"("azureDeployment":" dep-1 "})",
         R"({"id":"m","provider_slug":"p","name":"m","azure_deployment":"dep-1"})"},
        {R"({"id":"m","provider_slug":"p","azure_deployment":null,"azureDeployment":"  "})",
         R"({"id":"m","provider_slug":"p","name":"m"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(row(c.in).toJson().dump(), c.out) << c.in;

    try {
        (void)row(R"({"id":"  ","provider_slug":"p"})");
        FAIL() << "a blank id was accepted";
    } catch (const JsonReadError& error) {
        EXPECT_STREQ(error.what(), "Model catalog row requires non-empty id or slug (OpenRouter exports use slug)");
    }
    for (const char* bad : {R"({"id":"m"})", R"({"id":"m","provider_slug":3})", R"({"id":5,"provider_slug":"p"})",
                            R"({"id":"m","provider_slug":"p","name":false})"})
        EXPECT_THROW((void)row(bad), JsonReadError) << bad;
    for (const char* bad : {R"({"data":{}})", R"({"data":["m"]})", R"({"data":[{"provider_slug":"p"}]})",
                            R"({"providers":[{"slug":"a","kind":"k"}]})",
                            R"({"providers":[{"kind":"k","baseUrl":"u"}]})"})
        EXPECT_THROW((void)parseModel<ModelsCatalogConfig>(bad), JsonReadError) << bad;
}

TEST(ModelsCatalogTest, CapabilityTestsFollowModalitiesThenCapabilities)
{
    struct Case {
        const char* extra;
        bool text;
        bool image;
        bool speech;
    } cases[] = {
        {"", true, false, false},
        {R"(,"outputModalities":["image"])", false, true, false},
        {R"(,"architecture":{"output_modalities":["text","image"]})", true, true, false},
        {R"(,"architecture":{"outputModalities":["transcription"]})", true, false, false},
        {R"(,"architecture":{"output_modalities":["audio"]})", false, false, true},
        {R"(,"architecture":{"output_modalities":["speech"]},"capabilities":{"image_generation":{"a":1}})", false,
         false, true},
        {R"(,"capabilities":{"imageGeneration":{"sizes":["1K"]}})", false, true, false},
        {R"(,"capabilities":{"image_generation":{}})", true, false, false},
        {R"(,"capabilities":{"tts":{"voices":["a"]}})", false, false, false},
        {R"(,"capabilities":{"speech":null,"audio":{"x":1}})", false, false, false},
        {R"(,"outputModalities":[],"capabilities":{"speech":{}})", true, false, false},
    };
    for (const auto& c : cases) {
        const ModelCatalogRow r = row(std::string(R"({"id":"m","provider_slug":"p")") + c.extra + "}");
        EXPECT_EQ(ModelsCatalogConfig::rowSupportsText(r), c.text) << c.extra;
        EXPECT_EQ(ModelsCatalogConfig::rowSupportsImage(r), c.image) << c.extra;
        EXPECT_EQ(ModelsCatalogConfig::rowSupportsSpeech(r), c.speech) << c.extra;
    }
}

TEST(ModelsCatalogTest, LookupsByIdAndByProvider)
{
    const ModelsCatalogConfig catalog = parseModel<ModelsCatalogConfig>(
        R"({"providers":[{"slug":"a","kind":"k","baseUrl":"u"},{"slug":"b","kind":"k","baseUrl":"u"}],)"
        R"("data":[{"id":"b1","provider_slug":"b"},{"id":"models/Gemini-Pro","provider_slug":"c"},)"
        R"({"id":"b2","provider_slug":"b"},{"id":"gemini-pro","provider_slug":"c"}]})");
    EXPECT_EQ(ModelsCatalogConfig::canonicalModelId("  Models/X "), "x");
    EXPECT_EQ(ModelsCatalogConfig::canonicalModelId(" models/models/X"), "models/x");
    ASSERT_TRUE(catalog.modelById("  MODELS/gemini-PRO "));
    EXPECT_EQ(catalog.modelById("  MODELS/gemini-PRO ")->id, "models/Gemini-Pro");
    EXPECT_EQ(catalog.modelById("gemini-pro")->id, "models/Gemini-Pro");
    EXPECT_FALSE(catalog.modelById("gemini"));

    const auto groups = catalog.modelsByProviderSlug();
    std::vector<std::string> slugs;
    for (const auto& [slug, rows] : groups)
        slugs.push_back(slug);
    EXPECT_EQ(slugs, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(groups.at("a").empty());
    EXPECT_EQ(idsOf(groups.at("b")), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(idsOf(groups.at("c")), (std::vector<std::string>{"models/Gemini-Pro", "gemini-pro"}));
}

TEST(AIModelTest, WritesOptionalKeysOnlyWhenPresent)
{
    const std::string minimal = R"({"id":"g","name":"G","description":"d","capabilities":["text"],)"
                                R"("pricing":[{"input":1,"output":2.5,"unit":"tokens"}],"active":true})";
    const AIModel plain = parseModel<AIModel>(minimal);
    EXPECT_EQ(plain.toJson().dump(),
              R"({"id":"g","name":"G","description":"d","capabilities":["text"],)"
              R"("pricing":[{"input":1.0,"output":2.5,"unit":"tokens"}],"active":true})");

    const std::string full = R"({"id":"g","name":"G","description":"d","capabilities":[],)"
                             R"("pricing":[{"input":1.0,"output":2.0,"unit":"tokens","contextThreshold":"<=200000"}],)"
                             R"("localCost":40.0,"isNew":false,"knowledgeCutoff":"2025-01","active":false,)"
                             R"("tools":{"googleSearch":false}})";
    const AIModel model = parseModel<AIModel>(full);
    EXPECT_EQ(model.toJson().dump(), full);
    EXPECT_EQ(model.tools->toJson().dump(), R"({"googleSearch":false})");
    EXPECT_EQ(AIModelTools{}.toJson().dump(), "{}");

    OrderedJson withTools = *Json::parse(minimal);
    withTools["tools"] = "all";
    EXPECT_EQ(parseModel<AIModel>(withTools.dump()).tools, std::nullopt);

    for (const char* key : {"id", "name", "description", "capabilities", "pricing", "active"}) {
        OrderedJson without = *Json::parse(minimal);
        without.erase(key);
        EXPECT_THROW((void)parseModel<AIModel>(without.dump()), JsonReadError) << key;
    }
    for (const char* pricing : {R"([{"input":"1","output":2,"unit":"tokens"}])", R"([{"input":1,"unit":"tokens"}])",
                                R"([{"input":1,"output":2,"unit":5}])", R"(["tokens"])"}) {
        OrderedJson bad = *Json::parse(minimal);
        bad["pricing"] = *Json::parse(pricing);
        EXPECT_THROW((void)parseModel<AIModel>(bad.dump()), JsonReadError) << pricing;
    }
}

}  // namespace selvo
