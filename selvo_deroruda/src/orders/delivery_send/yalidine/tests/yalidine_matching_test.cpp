#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_matching.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_states.h"

#include <gtest/gtest.h>

#include <cmath>

namespace selvo::ui {
namespace {

TEST(YalidineStatesTest, TableRowsAndSentNames)
{
    ASSERT_EQ(yalidineStates().size(), 48u);
    const struct {
        int id;
        const char* name;  // nullptr: no row
    } cases[] = {{6, "Béjaïa"}, {9, "Blida"}, {16, "Alger"}, {22, "Sidi Bel Abbès"}, {45, "Naâma"},
                 {46, "Aïn Témouchent"}, {48, "Relizane"}, {0, nullptr}, {49, nullptr}, {58, nullptr}};
    for (const auto& c : cases) {
        const auto row = getYalidineStateById(c.id);
        EXPECT_EQ(row.has_value(), c.name != nullptr) << c.id;
        if (row && c.name) {
            EXPECT_EQ(row->name, QString::fromUtf8(c.name)) << c.id;
        }
    }
    EXPECT_EQ(getYalidineStateById(16)->zone, 1);
    EXPECT_EQ(getYalidineStateById(1)->zone, 4);
    EXPECT_EQ(getYalidineStateById(3)->zone, 3);
    EXPECT_EQ(getYalidineStateById(2)->zone, 2);
    // 49..58 are sent under their Latin names, never in Arabic script.
    for (int id = 49; id <= 58; ++id) {
        const auto name = yalidineWilayaName(id);
        ASSERT_TRUE(name) << id;
        EXPECT_FALSE(name->isEmpty());
        for (const QChar c : *name)
            EXPECT_LT(c.unicode(), 0x0600) << id;
    }
    EXPECT_FALSE(yalidineWilayaName(59));
    EXPECT_EQ(normalizedStateCode(QStringLiteral("9")), QStringLiteral("09"));
    EXPECT_EQ(normalizedStateCode(QStringLiteral("16 - Alger")), QStringLiteral("16"));
    EXPECT_EQ(normalizedStateCode(QString()), QStringLiteral("00"));
}

TEST(YalidineMatchingTest, Normalising)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("  Bab   Ezzouar  "), QStringLiteral("bab ezzouar")},
        {QStringLiteral("Tizi-Ouzou"), QStringLiteral("tiziouzou")},
        {QStringLiteral("Sétif"), QStringLiteral("stif")},
        {QStringLiteral("Aïn Benian"), QStringLiteral("an benian")},
        {QStringLiteral("El - Harrach"), QStringLiteral("el  harrach")},
        {QStringLiteral("Alger ."), QStringLiteral("alger ")},
        // The whole Unicode white-space set: no-break, ideographic, line separator, tab.
        {QString::fromUtf16(u"\u00A0Bab\u3000\u2028Ezzouar\t\u2003"), QStringLiteral("bab ezzouar")},
        {QString::fromUtf16(u"Oued\u202FSmar"), QStringLiteral("oued smar")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeString(c.in), c.out) << c.in.toStdString();
}

TEST(YalidineMatchingTest, SimilarityBothWays)
{
    const struct {
        const char* a;
        const char* b;
        double score;
    } cases[] = {
        {"Oran", "ORAN ", 1.0},
        {"Alger", "Alger Centre", 0.375},
        {"abc", "", 0.0},
        {"Tizi Ouzou", "Tizi-Ouzou", 0.9444},
        {"Bab Ezzouar", "bab-ezzouar", 0.9391},
        {"Sétif", "Setif", 0.825},
        {"Cheraga", "Cherarba", 0.8214},
        {"Béjaïa", "Bejaia", 0.6917},
        {"Blida", "Boufarik", 0.27},
        {"Bordj El Kiffan", "Bordj el kifan", 1.0},
        {"Cheraga", "Chéraga", 0.8905},
        {"Bab Ezzouar", "Bab El Oued", 0.6818},
        {"Draria", "Douera", 0.35},
        {"Ouled Fayet", "Ouled Fayet Centre", 0.55},
        // Names in Arabic script normalise to nothing: they never score.
        {"باب الزوار", "باب الوادي", 0.0},
        {"الجزائر", "وهران", 0.0},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_NEAR(calculateSimilarity(a, b), c.score, 5e-5) << c.a << " / " << c.b;
        EXPECT_DOUBLE_EQ(calculateSimilarity(a, b), calculateSimilarity(b, a)) << c.a << " / " << c.b;
    }
    EXPECT_EQ(levenshteinDistance(QString(), QStringLiteral("abc")), 3);
    EXPECT_EQ(levenshteinDistance(QStringLiteral("flaw"), QStringLiteral("lawn")), 2);
}

std::vector<CommuneEntry> yalidineCommunes(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    std::vector<CommuneEntry> out;
    for (const auto& [id, name] : rows)
        out.push_back(CommuneEntry{QString::fromUtf8(id), QString::fromUtf8(name), {}, std::nullopt});
    return out;
}

TEST(YalidineMatchingTest, CommuneFinder)
{
    const auto alger = yalidineCommunes({{"0", "Ain Benian"}, {"12", "Bab Ezzouar"}, {"13", "Bab El Oued"}, {"20", "Cheraga"}});
    const struct {
        std::optional<QString> name;
        std::optional<std::size_t> at;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("12"), 1},                 // an exact id first
        {QStringLiteral("BAB EZZOUAR "), 1},       // the normalised name
        {QStringLiteral("Chéraga"), 3},            // similar enough
        {QStringLiteral("Draria"), std::nullopt},  // too far from every name
    };
    for (const auto& c : cases)
        EXPECT_EQ(findBestMatchingCommune(c.name, alger), c.at) << c.name.value_or(QStringLiteral("<none>")).toStdString();
    EXPECT_FALSE(findBestMatchingCommune(QStringLiteral("Alger"), {}));
    EXPECT_FALSE(findBestMatchingCommune(QStringLiteral("Alger"), yalidineCommunes({{"3", "Alger Centre"}})));
    // Equal best scores keep the earlier entry.
    EXPECT_EQ(findBestMatchingCommune(QStringLiteral("Oran"), yalidineCommunes({{"1", "Orak"}, {"2", "Oram"}})), 0u);
    // Arabic names: only the same name (its id when the city has no index) matches.
    const auto arabic = yalidineCommunes({{"باب الزوار", "باب الزوار"}, {"باب الوادي", "باب الوادي"}});
    EXPECT_EQ(findBestMatchingCommune(QString::fromUtf8("باب الوادي"), arabic), 1u);
    EXPECT_FALSE(findBestMatchingCommune(QString::fromUtf8("الحراش"), arabic));
}

TEST(YalidineMatchingTest, StateFinderUsesLatinNames)
{
    const struct {
        const char* name;
        std::optional<QString> code;
    } cases[] = {
        {"16", QStringLiteral("16")},
        {"Alger", QStringLiteral("16")},
        {"tizi-ouzou", QStringLiteral("15")},
        {"Setif", QStringLiteral("19")},
        {"", std::nullopt},
        {"Paris", std::nullopt},
        {"الجزائر", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findBestMatchingState(QString::fromUtf8(c.name)), c.code) << c.name;
    EXPECT_FALSE(findBestMatchingState(std::nullopt));
}

}  // namespace
}  // namespace selvo::ui
