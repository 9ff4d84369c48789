#include "selvo/config/app_config.h"
#include "selvo/core/errors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {
namespace {

// A document that fills every record.
OrderedJson fullDocument()
{
    return OrderedJson::parse(R"({
  "update": {"min": 10, "force": 12, "whatsnew": "Faster lists"},
  "popups": [{"imageUrl": "https://cdn.example/p.png", "routes": ["/stores"], "strategy": "dailyTillInteract",
              "action": {"type": "externalUrl", "value": "https://example.dz"}}],
  "features": {
    "wallet": {"active": true, "rules": "!web", "whatsappNumber": "+213555"},
    "partnersProgram": {"active": true, "rules": "", "subfeatures": {"send": false}},
    "onboarding": {"active": false, "rules": "android", "onboarding": {"enableLang": false, "enableMembers": true}},
    "referralProgram": {"active": true, "rules": "", "enableSignupPopup": true}
  },
  "payments": {"automatic": {"satim": {"name": "SATIM", "active": true, "credentials": {"terminal": "T1"},
                                        "currency": "DZD", "exchangeRate": 1, "minAmount": 500.0, "maxAmount": 20000}},
               "manual": {"ccp": {"name": "CCP", "instructions": "Send to 123"}}},
  "storePaymentMethods": {"methods": [{"id": "cod", "name": "Cash", "active": true},
                                      {"id": "card", "name": "Card", "description": "Online"}]},
  "currencies": [{"code": "DZD", "symbol": "DA", "name": "Dinar", "precision": 2, "defaultRate": 1}],
  "languages": [{"code": "ar", "name": "Arabic", "nativeName": "العربية", "rtl": true},
                {"code": "fr", "name": "French", "nativeName": "Français"}],
  "extra": {"showWallet": true},
  "aiModels": {"models": [{"id": "m1", "name": "M1", "description": "d", "capabilities": ["text"],
                           "pricing": [{"input": 1, "output": 2.5, "unit": "tokens", "contextThreshold": "128k"}],
                           "localCost": 3, "isNew": true, "knowledgeCutoff": "2024", "active": true,
                           "tools": {"googleSearch": false}}],
               "exchangeRate": 250, "defaultImageCost": 30.5, "referenceImageCost": 5,
               "resolutionCosts": {"MEDIA_RESOLUTION_LOW": 0, "MEDIA_RESOLUTION_HIGH": 10.5},
               "billing": {"retailMarkup": {"multiplier": 1.5},
                           "textGeneration": {"freeTierMaxPromptTokens": 1500.9},
                           "voiceGeneration": {"ttsTokenEstimate": {"maxTotalTokens": 9000}}}},
  "models": {"providers": [{"slug": "acme", "kind": "openai", "baseUrl": "https://acme.example"}],
             "data": [{"slug": " acme/m1 ", "provider_slug": "acme", "outputModalities": ["image"]}]}
})");
}

AppConfig read(const OrderedJson& document) { return AppConfig::parse(document.dump()); }

std::vector<std::string> keys(const OrderedJson& object)
{
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.push_back(it.key());
    return out;
}

TEST(AppConfig, ReadsEveryRecordAndWritesItBackInOrder)
{
    const AppConfig config = read(fullDocument());
    EXPECT_EQ(config.update.force, 12);
    EXPECT_EQ(config.popups.at(0).strategy, PopupStrategy::dailyTillInteract);
    EXPECT_EQ(config.popups.at(0).action.type, PopupActionType::externalUrl);
    ASSERT_TRUE(config.feature("partnersProgram"));
    EXPECT_FALSE(config.feature("partnersProgram")->subfeatures->send);
    EXPECT_TRUE(config.feature("partnersProgram")->subfeatures->deposit);
    EXPECT_FALSE(config.feature("onboarding")->onboarding->enableLang);
    EXPECT_TRUE(config.feature("onboarding")->onboarding->enableCountry);
    EXPECT_EQ(config.aiModels->billing->textGeneration.freeTierMaxPromptTokens, 1500);
    EXPECT_EQ(config.models->data.at(0).id, "acme/m1");
    EXPECT_EQ(config.models->data.at(0).name, "acme/m1");

    const OrderedJson written = *config.toJson();
    EXPECT_EQ(keys(written), (std::vector<std::string>{"update", "popups", "features", "payments", "storePaymentMethods",
                                                       "currencies", "aiModels", "models", "languages", "extra"}));
    EXPECT_EQ(written["update"].dump(), R"({"min":10,"force":12,"whatsnew":"Faster lists"})");
    EXPECT_EQ(written["popups"][0]["action"].dump(), R"({"type":"externalUrl","value":"https://example.dz"})");
    EXPECT_EQ(written["features"]["partnersProgram"].dump(),
              R"({"active":true,"rules":"","subfeatures":{"send":false,"receive":true,"deposit":true}})");
    EXPECT_EQ(written["features"]["referralProgram"].dump(), R"({"active":true,"rules":"","enableSignupPopup":true})");
    EXPECT_EQ(written["features"]["onboarding"]["onboarding"].dump(),
              R"({"active":true,"enableCountry":true,"enableLang":false,"enableMembers":true})");
    EXPECT_EQ(written["payments"]["automatic"]["satim"].dump(),
              R"({"name":"SATIM","active":true,"instructions":null,"credentials":{"terminal":"T1"},)"
              R"("currency":"DZD","exchangeRate":1,"minAmount":500.0,"maxAmount":20000})");
    EXPECT_EQ(written["payments"]["manual"]["ccp"].dump(),
              R"({"name":"CCP","active":false,"instructions":"Send to 123","credentials":{},)"
              R"("currency":null,"exchangeRate":null,"minAmount":null,"maxAmount":null})");
    EXPECT_EQ(written["storePaymentMethods"].dump(),
              R"({"methods":[{"id":"cod","name":"Cash","active":true},)"
              R"({"id":"card","name":"Card","description":"Online","active":false}]})");
    EXPECT_EQ(written["currencies"].dump(), R"([{"code":"DZD","symbol":"DA","name":"Dinar","precision":2,"defaultRate":1}])");
    EXPECT_EQ(written["languages"][1].dump(), R"({"code":"fr","name":"French","nativeName":"Français"})");
    EXPECT_EQ(written["aiModels"]["models"][0].dump(),
              R"({"id":"m1","name":"M1","description":"d","capabilities":["text"],)"
              R"("pricing":[{"input":1.0,"output":2.5,"unit":"tokens","contextThreshold":"128k"}],)"
              R"("localCost":3.0,"isNew":true,"knowledgeCutoff":"2024","active":true,"tools":{"googleSearch":false}})");
    EXPECT_EQ(written["aiModels"]["billing"].dump(),
              R"({"retailMarkup":{"multiplier":1.5},"textGeneration":{"freeTierMaxPromptTokens":1500},)"
              R"("voiceGeneration":{"ttsTokenEstimate":{"maxTotalTokens":9000}}})");
    EXPECT_EQ(written["models"].dump(),
              R"({"providers":[{"slug":"acme","kind":"openai","baseUrl":"https://acme.example"}],)"
              R"("data":[{"id":"acme/m1","provider_slug":"acme","name":"acme/m1",)"
              R"("architecture":{"output_modalities":["image"]}}]})");

    // What it writes reads back and writes the same.
    EXPECT_EQ(read(written).toJson().dump(), config.toJson().dump());
}

TEST(AppConfig, FindsTheAiSectionsUnderTheAiFeatureUnlessTheTopLevelHasThem)
{
    OrderedJson document = fullDocument();
    const OrderedJson top = document["aiModels"];
    OrderedJson nested = top;
    nested["exchangeRate"] = 111;
    document["features"]["ai"] = {{"active", true}, {"rules", ""}, {"aiModels", nested}, {"models", document["models"]}};
    document.erase("models");

    const AppConfig both = read(document);
    EXPECT_EQ(both.aiModels->exchangeRate, 250.0);
    ASSERT_TRUE(both.models);
    EXPECT_EQ(both.models->providers.at(0).slug, "acme");

    document.erase("aiModels");
    const AppConfig onlyNested = read(document);
    EXPECT_EQ(onlyNested.aiModels->exchangeRate, 111.0);
    const OrderedJson written = *onlyNested.toJson();
    EXPECT_TRUE(written.contains("aiModels"));
    EXPECT_TRUE(written.contains("models"));
    EXPECT_EQ(written["features"]["ai"].dump(), R"({"active":true,"rules":""})");
}

TEST(AppConfig, BillingIsReadLeniencyOnlyWhereAllowed)
{
    const std::pair<const char*, std::optional<std::string>> billing[] = {
        {R"([1])", std::nullopt},
        {R"("text")", std::nullopt},
        {R"({})", "{}"},
        {R"({"voiceGeneration": {"ttsTokenEstimate": {}}})", R"({"voiceGeneration":{}})"},
        {R"({"voiceGeneration": {"ttsTokenEstimate": 5, "minimumChargeUsd": 1}})", R"({"voiceGeneration":{"minimumChargeUsd":1.0}})"},
        {R"({"imageGeneration": null, "landingPageImage": {"fixedChargeUsd": 2}})", R"({"landingPageImage":{"fixedChargeUsd":2.0}})"},
        {R"({"referenceAttachmentSurcharge": {"perFileUsd": 0.5}, "retailMarkup": {}})",
         R"({"referenceAttachmentSurcharge":{"perFileUsd":0.5}})"},
    };
    for (const auto& [value, expected] : billing) {
        OrderedJson document = fullDocument();
        document["aiModels"]["billing"] = OrderedJson::parse(value);
        const AppConfig config = read(document);
        if (!expected)
            EXPECT_FALSE(config.aiModels->billing) << value;
        else
            EXPECT_EQ(config.aiModels->billing->toJson().dump(), *expected) << value;
    }
}

TEST(AppConfig, OneBadRecordFailsTheWholeDocument)
{
    const std::pair<const char*, const char*> breaks[] = {
        {"/update", "null"},
        {"/update/min", "10.0"},
        {"/update/force", "\"12\""},
        {"/popups/0/strategy", "\"weekly\""},
        {"/popups/0/action/type", "\"url\""},
        {"/popups/0/routes", "\"/stores\""},
        {"/features/wallet/rules", "null"},
        {"/features/ai", "{\"active\": true}"},
        {"/currencies/0/precision", "2.0"},
        {"/currencies/0/defaultRate", "\"1\""},
        {"/languages/0/nativeName", "null"},
        {"/payments/manual/ccp/credentials", "{\"pin\": 1234}"},
        {"/payments/automatic", "null"},
        {"/aiModels/models/0/active", "null"},
        {"/aiModels/models/0/pricing/0/unit", "1"},
        {"/aiModels/models", "null"},
        {"/aiModels/resolutionCosts/MEDIA_RESOLUTION_LOW", "\"0\""},
        {"/aiModels/billing/textGeneration", "\"text\""},
        // Truncated counts beyond the 64-bit range (found by fuzzing).
        {"/aiModels/billing/textGeneration/freeTierMaxPromptTokens", "1.5e58"},
        {"/aiModels/billing/textGeneration/freeTierMaxPromptTokens", "18446744073709551615"},
        {"/models/data/0/provider_slug", "null"},
        {"/models/providers/0/baseUrl", "null"},
        {"/storePaymentMethods/methods/0/active", "\"yes\""},
    };
    for (const auto& [pointer, value] : breaks) {
        OrderedJson document = fullDocument();
        document[OrderedJson::json_pointer(pointer)] = OrderedJson::parse(value);
        EXPECT_THROW((void)read(document), JsonReadError) << pointer << " = " << value;
    }
    EXPECT_THROW((void)AppConfig::parse("[]"), JsonReadError);
}

TEST(AppConfig, CatalogueRowNeedsAnIdOrSlug)
{
    OrderedJson document = fullDocument();
    document["models"]["data"][0] = {{"id", "  "}, {"provider_slug", "acme"}};
    try {
        (void)read(document);
        FAIL() << "read a row without id";
    } catch (const JsonReadError& error) {
        EXPECT_NE(std::string(error.what()).find("Model catalog row requires non-empty id or slug"), std::string::npos);
    }
    document["models"]["data"][0] = {{"id", " m2 "}, {"slug", "other"}, {"provider_slug", "acme"},
                                     {"architecture", {{"modality", "text"}}}, {"input_modalities", {"text", "image"}},
                                     {"capabilities", 5}, {"azureDeployment", " dep "}};
    const auto row = read(document).models->data.at(0);
    EXPECT_EQ(row.toJson().dump(),
              R"({"id":"m2","provider_slug":"acme","name":"m2",)"
              R"("architecture":{"modality":"text","input_modalities":["text","image"]},"azure_deployment":"dep"})");
}

}  // namespace
}  // namespace selvo
