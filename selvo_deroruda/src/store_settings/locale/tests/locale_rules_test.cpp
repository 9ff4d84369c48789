#include "selvo_deroruda/src/store_settings/locale/locale_rules.h"

#include "selvo/core/model/update_body.h"

#include <gtest/gtest.h>

namespace selvo::ui::store_settings {
namespace {

std::vector<std::string> codes(const LanguageList& list)
{
    std::vector<std::string> out;
    for (const auto& language : list)
        out.push_back(language.code);
    return out;
}

const StoreLanguageConfig& offered(const char* code)
{
    for (const auto& language : offeredLanguages())
        if (language.code == code)
            return language;
    throw std::out_of_range(code);
}

TEST(LocaleRules, TheOfferedTableAndItsSearch)
{
    ASSERT_EQ(offeredLanguages().size(), 24u);
    std::vector<std::string> rtl;
    for (const auto& language : offeredLanguages())
        if (language.rtl)
            rtl.push_back(language.code);
    EXPECT_EQ(rtl, (std::vector<std::string>{"ar", "ur", "fa", "he"}));
    EXPECT_EQ(codes(languagesToOffer({offered("fr"), offered("ar")})).front(), "en");
    EXPECT_EQ(languagesToOffer({offered("fr")}).size(), 23u);
    EXPECT_TRUE(languagesToOffer(offeredLanguages()).empty());

    struct Case {
        const char* search;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"AR", {"ar"}},         {"ar", {"ar"}},       {"aR", {"ar"}},
        {"ind", {"hi", "id"}},  {"Deutsch", {"de"}},  {"deutsch", {"de"}},
        {"zzz", {}},            {"中文", {"zh"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(matchingLanguages(offeredLanguages(), QString::fromUtf8(c.search))), c.found) << c.search;
    EXPECT_EQ(matchingLanguages(offeredLanguages(), QString()).size(), 24u);
}

TEST(LocaleRules, TheDefaultFollowsAddingAndRemoving)
{
    LanguageChoice choice = withLanguageAdded({}, offered("fr"));
    EXPECT_EQ(choice.defaultLanguage, "fr");
    choice = withLanguageAdded(choice, offered("ar"));
    EXPECT_EQ(choice.defaultLanguage, "fr");  // unchanged, appended at the end
    EXPECT_EQ(codes(choice.languages), (std::vector<std::string>{"fr", "ar"}));

    LanguageChoice three{{offered("ar"), offered("fr"), offered("en")}, "ar"};
    EXPECT_EQ(withLanguageRemoved(three, "ar").defaultLanguage, "fr");
    EXPECT_EQ(withLanguageRemoved(three, "en").defaultLanguage, "ar");
    EXPECT_EQ(withLanguageRemoved({{offered("ar")}, "ar"}, "ar"), (LanguageChoice{}));

    EXPECT_TRUE(canSaveLanguages({}));
    EXPECT_TRUE(canSaveLanguages(three));
    EXPECT_FALSE(canSaveLanguages({{offered("ar")}, std::nullopt}));
}

TEST(LocaleRules, TheUpdateCarriesEveryConfigsKey)
{
    const StoreUpdate update = languagesUpdate(std::nullopt, {{offered("fr")}, "fr"});
    EXPECT_EQ(toUpdateJson(update).dump(),
              R"({"configs":{"currencies":[],"selectedCurrency":null,"languages":[{"code":"fr","name":"French",)"
              R"("nativeName":"Français","rtl":false}],"defaultLanguage":"fr","countries":[],"selectedCountry":null,)"
              R"("customStatusMappings":[],"customStatusEnabled":false}})");
    StoreConfigs base;
    base.selectedCountry = "DZ";
    const StoreUpdate kept = languagesUpdate(base, {{offered("ar")}, "ar"});
    EXPECT_EQ(kept.configs->selectedCountry, "DZ");
}

TEST(LocaleRules, CustomLanguagesAreTrimmedAndCheckedAgainstTheList)
{
    const LanguageList working = {offered("ar")};
    const CustomLanguage de = customLanguage(QStringLiteral("  DE "), QStringLiteral(" German "),
                                             QStringLiteral("Deutsch"), false, working);
    ASSERT_TRUE(de.language);
    EXPECT_EQ(*de.language, (StoreLanguageConfig{"de", "German", "Deutsch", false}));
    EXPECT_EQ(customLanguage(QStringLiteral("AR"), QStringLiteral("x"), QStringLiteral("y"), true, working).error,
              CustomLanguageError::alreadyAdded);
    EXPECT_EQ(customLanguage(QStringLiteral("kab"), QStringLiteral("Kabyle"), QStringLiteral("  "), false, working).error,
              CustomLanguageError::emptyField);
    // An offered code not in the list yet may be taken with the merchant's own names.
    EXPECT_TRUE(customLanguage(QStringLiteral("fr"), QStringLiteral("Fr"), QStringLiteral("Fr"), true, working).language);
    // The code is data: "../x" is kept as typed text.
    EXPECT_EQ(customLanguage(QStringLiteral("../X"), QStringLiteral("a"), QStringLiteral("b"), false, working).language->code,
              "../x");
}

TEST(LocaleRules, FlagsOfCountryCodes)
{
    const QString white = QString::fromUcs4(U"\U0001F3F3\uFE0F");
    struct Case {
        const char* code;
        QString flag;
    };
    const Case cases[] = {
        {"dz", QString::fromUcs4(U"\U0001F1E9\U0001F1FF")},
        {"DZ", QString::fromUcs4(U"\U0001F1E9\U0001F1FF")},
        {"fr", QString::fromUcs4(U"\U0001F1EB\U0001F1F7")},
        {"1a", QString::fromUcs4(U"\U0001F1D6\U0001F1E6")},
        {"", white},
        {"d", white},
        {"dza", white},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countryFlag(QString::fromLatin1(c.code)), c.flag) << c.code;
}

}  // namespace
}  // namespace selvo::ui::store_settings
