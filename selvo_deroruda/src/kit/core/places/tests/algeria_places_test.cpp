#include "selvo_deroruda/src/kit/core/places/algeria_places.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

// A country or a state named in the language shown, else in English, else as the server named it.
TEST(PlaceNames, LanguageThenEnglishThenName)
{
    const OrderedMap<std::string> locales{{"fr", "Alger (fr)"}, {"en", "Algiers"}};
    EXPECT_EQ(localizedName("الجزائر", locales, QStringLiteral("fr")), QStringLiteral("Alger (fr)"));
    EXPECT_EQ(localizedName("الجزائر", locales, QStringLiteral("ar")), QStringLiteral("Algiers"));
    EXPECT_EQ(localizedName("الجزائر", OrderedMap<std::string>{{"fr", "x"}}, QStringLiteral("ar")), QStringLiteral("الجزائر"));
    EXPECT_EQ(localizedName("Oran", OrderedMap<std::string>{}, QStringLiteral("fr")), QStringLiteral("Oran"));
    EXPECT_EQ(localizedName("Oran", std::nullopt, QStringLiteral("fr")), QStringLiteral("Oran"));
}


TEST(AlgeriaPlaces, StatesByCode)
{
    struct Case {
        const char* code;
        std::optional<QString> name;
    } cases[] = {
        {"16", QStringLiteral("الجزائر")}, {"7", QStringLiteral("بسكرة")}, {"07", QStringLiteral("بسكرة")},
        {"58", QStringLiteral("المنيعة")}, {"0", std::nullopt},             {"59", std::nullopt},
        {"", std::nullopt},                {"abc", std::nullopt},           {"-3", std::nullopt},
        // The lookups' own table: the leading space of 02 and 06, and names the
        // translation list writes otherwise.
        {"2", QStringLiteral(" الشلف")},   {"06", QStringLiteral(" بجاية")},  {"33", QStringLiteral("إليزي")},
        {"44", QStringLiteral("عين الدفلة")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto state = getStateByCode(QString::fromUtf8(c.code));
        ASSERT_EQ(state.has_value(), c.name.has_value());
        if (state) {
            EXPECT_EQ(state->name, *c.name);
            EXPECT_EQ(state->code, QString::fromUtf8(c.code));  // kept as given
        }
    }
}

TEST(AlgeriaPlaces, AllStatesInBothScripts)
{
    const auto arabic = getAllStates();
    const auto latin = getAllStates(AlgeriaScript::latin);
    ASSERT_EQ(arabic.size(), 58);
    ASSERT_EQ(latin.size(), 58);
    EXPECT_EQ(arabic.front(), (StateRecord{QStringLiteral("01"), QStringLiteral("أدرار")}));
    EXPECT_EQ(latin.front(), (StateRecord{QStringLiteral("01"), QStringLiteral("Adrar")}));
    EXPECT_EQ(latin.back(), (StateRecord{QStringLiteral("58"), QStringLiteral("El menia")}));
    EXPECT_EQ(arabic[1].name, QStringLiteral(" الشلف"));
    EXPECT_EQ(arabic[5].name, QStringLiteral(" بجاية"));
}

TEST(AlgeriaPlaces, Communes)
{
    const auto adrar = getCitiesByStateCode(QStringLiteral("01"));
    ASSERT_EQ(adrar.size(), 16);
    EXPECT_EQ(adrar.front().code, QStringLiteral("01"));
    EXPECT_EQ(adrar.back(), (CityRecord{QStringLiteral("16"), QStringLiteral("Zaouiet Kounta"), QStringLiteral("01")}));
    EXPECT_EQ(getCitiesByStateCode(QStringLiteral("16")).size(), 57);
    EXPECT_TRUE(getCitiesByStateCode(QStringLiteral("99")).isEmpty());

    EXPECT_EQ(getCityByCode(QStringLiteral("3"), QStringLiteral("01")),
              (CityRecord{QStringLiteral("3"), QStringLiteral("Aoulef"), QStringLiteral("01")}));
    EXPECT_EQ(getCityByCode(QStringLiteral("x"), QStringLiteral("01"))->name, QStringLiteral("Adrar"));
    EXPECT_FALSE(getCityByCode(QStringLiteral("17"), QStringLiteral("01")));
    EXPECT_FALSE(getCityByCode(QStringLiteral("0"), QStringLiteral("01")));
    EXPECT_FALSE(getCityByCode(QStringLiteral("1"), QStringLiteral("70")));
}

}  // namespace
}  // namespace selvo::ui
