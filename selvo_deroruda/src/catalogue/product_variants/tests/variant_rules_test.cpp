// The wizard's pure rules as tables: colour texts, value texts, addresses,
// building and reading trees, moves, the inline price and the dialogs' values.
#include "selvo_deroruda/src/catalogue/product_variants/variant_rules.h"

#include "selvo_deroruda/src/kit/core/utilities/validators.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QSet>

#include <numeric>

namespace selvo::ui::variants {
namespace {

std::function<QString()> counterSku()
{
    auto n = std::make_shared<int>(0);
    return [n] { return QStringLiteral("P-%1").arg(++*n, 8, 10, QLatin1Char('0')); };
}

TEST(VariantColorRule, ReadsDecimalsThenHexCodes)
{
    const struct {
        const char* text;
        std::optional<std::uint32_t> argb;
    } cases[] = {
        {"4294901760", 0xFFFF0000u}, {"#FF0000", 0xFFFF0000u}, {"FF0000", 0xFFFF0000u}, {" #00FF00 ", 0xFF00FF00u},
        {"#80FF0000", 0x80FF0000u},  {"112233", 112233u},      {"12345678", 12345678u},  {"4294967295", 0xFFFFFFFFu},
        {"0", 0u},                   {"4294967296", {}},        {"-1", {}},               {"red", {}},
        {"", {}},                    {"#GG0000", {}},           {"##FF00", {}},           {"#FFF", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colorValueToInt(QString::fromUtf8(c.text)), c.argb) << c.text;
}

TEST(VariantValueText, SplitsNameAndValueByType)
{
    const struct {
        VariantOptionType type;
        const char* text;
        const char* name;
        Json value;
    } cases[] = {
        {VariantOptionType::text, "S|small", "S", Json("small")},
        {VariantOptionType::text, "S", "S", Json("S")},
        {VariantOptionType::text, "a|b|c", "a", Json("b")},
        {VariantOptionType::text, "a| b ", "a", Json(" b ")},
        {VariantOptionType::text, "XL|extra|x", "XL", Json("extra")},
        {VariantOptionType::color, "Red|#FF0000", "Red", Json(4294901760LL)},
        {VariantOptionType::color, "Red|4294901760", "Red", Json(4294901760LL)},
        {VariantOptionType::color, "Red| red ", "Red", Json("red")},
        {VariantOptionType::color, "Red", "Red", Json("Red")},
        {VariantOptionType::color, "Red|", "Red", Json("")},
        {VariantOptionType::image, "Front|/media/a.png", "Front", Json("/media/a.png")},
    };
    for (const auto& c : cases) {
        const auto [name, value] = parseAttributeValue(c.type, QString::fromUtf8(c.text));
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(VariantAddresses, UrlTestAndWhatMayLoad)
{
    const struct {
        const char* text;
        bool looksLikeUrl;
        std::optional<const char*> loads;
    } cases[] = {
        {"/media/x.webp", true, "http://127.0.0.1:3333/storage/media/x.webp"},
        {"img.jpg", true, "http://127.0.0.1:3333/storage/img.jpg"},
        {"a.png", true, "http://127.0.0.1:3333/storage/a.png"},
        {"b.jp", false, "http://127.0.0.1:3333/storage/b.jp"},
        {"photo", false, "http://127.0.0.1:3333/storage/photo"},
        {"  https://cdn.example/p.png  ", true, "https://cdn.example/p.png"},
        {"http://x", true, "http://x"},
        {"file:///etc/passwd", false, {}},
        {"qrc:/icons/a.png", true, {}},
        {"data:image/png;base64,AAAA", false, {}},
        {"//evil.example/a.png", true, {}},
        {"/media/../secrets.png", true, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(looksLikeUrl(text), c.looksLikeUrl) << c.text;
        const std::optional<QString> expected = c.loads ? std::optional<QString>(QString::fromUtf8(*c.loads)) : std::nullopt;
        EXPECT_EQ(loadableImageAddress(text), expected) << c.text;
    }
}

TEST(VariantBuild, ColourThenSizeGivesEveryCombination)
{
    const std::vector<VariantAttribute> attributes = {
        {QStringLiteral("Couleur"), VariantOptionType::color, {QStringLiteral("Vert|#00FF00"), QStringLiteral("Noir")}, false},
        {QStringLiteral("Taille"), VariantOptionType::text,
         {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("XL|extra|x")}, true},
    };
    const std::optional<ProductVariant> tree = buildVariantFromAttributes(attributes, [] { return skug(); });
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->name, "Couleur");
    EXPECT_EQ(tree->view, ProductVariantView::chips);
    ASSERT_EQ(tree->options.size(), 2u);
    EXPECT_EQ(tree->options[0].value, Json(4278255360LL));
    EXPECT_EQ(tree->options[1].value, Json("Noir"));
    const QRegularExpression skuShape(QStringLiteral("^P-[A-Z0-9]{8}$"));
    int combinations = 0;
    for (const auto& colour : tree->options) {
        EXPECT_EQ(colour.type, VariantOptionType::color);
        EXPECT_TRUE(skuShape.match(QString::fromStdString(*colour.sku)).hasMatch());
        ASSERT_TRUE(colour.child);
        EXPECT_EQ(colour.child->name, "Taille");
        EXPECT_TRUE(colour.child->required);
        for (const auto& size : colour.child->options) {
            ++combinations;
            EXPECT_FALSE(size.child);
            EXPECT_FALSE(size.hidden);
            EXPECT_FALSE(size.mustSelectChild);
            EXPECT_TRUE(skuShape.match(QString::fromStdString(*size.sku)).hasMatch());
        }
    }
    EXPECT_EQ(combinations, 8);
    // The lower level is built once: "M" carries one SKU under both colours.
    EXPECT_EQ(tree->options[0].child->options[1].sku, tree->options[1].child->options[1].sku);
    EXPECT_EQ(tree->options[0].child->options[3].name, "XL");
    EXPECT_EQ(tree->options[0].child->options[3].value, Json("extra"));
    const nlohmann::ordered_json written = tree->toJson().value();
    const auto& m = written["options"][0]["child"]["options"][1];
    EXPECT_TRUE(m["price"].is_null());
    EXPECT_TRUE(m["stock"].is_null());
    EXPECT_TRUE(m["sold"].is_null());
    EXPECT_FALSE(buildVariantFromAttributes({}, counterSku()));
}

TEST(VariantRead, StoredTreeReadsAlongTheFirstOptionWithAChild)
{
    ProductVariant size;
    size.name = "Taille";
    size.options = {ProductVariantOption{.name = "S"}};
    ProductVariant root;
    root.name = "Matière";
    root.required = true;
    root.options = {ProductVariantOption{.name = "Coton", .value = Json("c")},
                    ProductVariantOption{.name = "Lin", .child = Box<ProductVariant>(size)}};
    const std::vector<VariantAttribute> attributes = attributesFromVariant(root);
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0], (VariantAttribute{QStringLiteral("Matière"), VariantOptionType::text,
                                               {QStringLiteral("Coton"), QStringLiteral("Lin")}, true}));
    EXPECT_EQ(attributes[1].name, QStringLiteral("Taille"));
    // After regeneration Coton leads to the size level too.
    const auto rebuilt = buildVariantFromAttributes(attributes, counterSku());
    EXPECT_TRUE(rebuilt->options[0].child);

    ProductVariant colours;
    colours.name = "Color";
    colours.options = {ProductVariantOption{.name = "Red", .type = VariantOptionType::color, .value = Json(4294901760LL)},
                       ProductVariantOption{.name = "Blank", .type = VariantOptionType::color, .value = Json("")}};
    const auto read = attributesFromVariant(colours);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].type, VariantOptionType::color);
    EXPECT_EQ(read[0].values, (QStringList{QStringLiteral("Red|4294901760"), QStringLiteral("Blank")}));
    EXPECT_EQ(buildVariantFromAttributes(read, counterSku())->options[0].value, Json(4294901760LL));

    ProductVariant mixed = colours;
    mixed.options = {colours.options[0], ProductVariantOption{.name = "Plain"}};
    EXPECT_EQ(attributesFromVariant(mixed)[0].type, VariantOptionType::text);
    EXPECT_TRUE(attributesFromVariant(ProductVariant{}).empty());
}

TEST(VariantMoves, DropPositionsCountBeforeTheLift)
{
    const struct {
        int count, from, drop;
        std::vector<int> order;
    } cases[] = {
        {5, 0, 4, {1, 2, 3, 0, 4}},
        {4, 0, 3, {1, 2, 0, 3}},
        {4, 0, 4, {1, 2, 3, 0}},
        {4, 3, 0, {3, 0, 1, 2}},
        {3, 2, 2, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<int> items(static_cast<std::size_t>(c.count));
        std::iota(items.begin(), items.end(), 0);
        moveItem(items, c.from, c.drop);
        EXPECT_EQ(items, c.order) << c.from << "->" << c.drop;
    }
}

TEST(VariantEdits, LevelCopiesLeaveTheOriginal)
{
    ProductVariant level;
    level.name = "Size";
    level.options = {ProductVariantOption{.name = "S"}};
    const ProductVariant added = withAddedOption(level, QStringLiteral("New"));
    ASSERT_EQ(added.options.size(), 2u);
    EXPECT_EQ(added.options[1].name, "New");
    EXPECT_EQ(added.options[1].value, Json(""));
    EXPECT_FALSE(added.options[1].sku);
    EXPECT_EQ(level.options.size(), 1u);
    EXPECT_TRUE(withoutOption(level, 0).options.empty());
    EXPECT_EQ(withSettings(level, QStringLiteral("   "), ProductVariantView::list, true).name, "Size");
    EXPECT_EQ(withSettings(level, QStringLiteral("  Taille "), ProductVariantView::dropdown, false).name, "Taille");
    EXPECT_EQ(withSettings(level, QStringLiteral("x"), ProductVariantView::dropdown, true).view, ProductVariantView::dropdown);
}

TEST(VariantPrice, InlineFieldKeepsUnfinishedDecimals)
{
    const struct {
        const char* typed;
        const char* shown;
        std::optional<double> price;
    } cases[] = {
        {"2.", "2.", 2.0},    {"1.0", "1.0", 1.0},   {"1.05", "1.05", 1.05}, {"0012", "12", 12.0},
        {"1.50", "1.5", 1.5}, {"007", "7", 7.0},     {"a", "", {}},          {" 3 ", "3", 3.0},
        {"", "", {}},
        // A comma as the point, Arabic-Indic digits and the Arabic decimal separator.
        {"12,5", "12.5", 12.5}, {"1,", "1,", 1.0},   {"1500,50", "1500.5", 1500.5},
        {"\u0661\u0665\u0660\u0660", "1500", 1500.0}, {"\u0661\u0662\u066B\u0665", "12.5", 12.5},
        {"\u06F7", "7", 7.0},  {"\u0662\u066B", "\u0662\u066B", 2.0}, {"1,2,3", "", {}},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const std::optional<Number> price = readNumber(typed);
        ASSERT_EQ(price.has_value(), c.price.has_value()) << c.typed;
        if (price) {
            EXPECT_DOUBLE_EQ(price->toDouble(), *c.price) << c.typed;
        }
        EXPECT_EQ(priceFieldText(typed, price), QString::fromUtf8(c.shown)) << c.typed;
    }
    // A price set elsewhere replaces whatever the field holds.
    EXPECT_EQ(priceFieldText(QStringLiteral("2."), Number(5)), QStringLiteral("5"));
}

// A key that makes no number keeps the value there was; only a blank field clears it.
TEST(VariantPrice, AnEditThatReadsAsNoNumberKeepsTheValue)
{
    const struct {
        const char* typed;
        std::optional<double> before;
        std::optional<double> after;
    } cases[] = {
        {"2500a", 2500.0, 2500.0}, {"-", 2500.0, 2500.0}, {"abc", {}, {}},    {"", 2500.0, {}},
        {"  ", 2500.0, {}},        {"2400", 2500.0, 2400.0}, {"24,5", {}, 24.5},
    };
    for (const auto& c : cases) {
        const std::optional<Number> before = c.before ? std::optional<Number>(Number(*c.before)) : std::nullopt;
        const std::optional<Number> after = numberAfterEdit(QString::fromUtf8(c.typed), before);
        ASSERT_EQ(after.has_value(), c.after.has_value()) << c.typed;
        if (after) {
            EXPECT_DOUBLE_EQ(after->toDouble(), *c.after) << c.typed;
        }
    }
}

TEST(AttributePanelValues, ReadAndWrittenBackUnchanged)
{
    const struct {
        VariantOptionType type;
        QStringList texts;
        std::vector<VariantValue> values;
    } cases[] = {
        {VariantOptionType::color, {QStringLiteral("Red|4294901760")}, {{QStringLiteral("Red"), QStringLiteral("4294901760"), {}}}},
        {VariantOptionType::color, {QStringLiteral("Red")}, {{QStringLiteral("Red"), QStringLiteral("Red"), {}}}},
        {VariantOptionType::text, {QStringLiteral("S|small")}, {{QStringLiteral("S|small"), {}, {}}}},
        {VariantOptionType::image, {QStringLiteral("Front|/a.png|x")}, {{QStringLiteral("Front"), {}, QStringLiteral("/a.png")}}},
    };
    for (const auto& c : cases) {
        const auto values = valuesOfAttribute({QStringLiteral("A"), c.type, c.texts, false});
        EXPECT_EQ(values, c.values) << c.texts.join(',').toStdString();
    }
    EXPECT_EQ(valueTextsOf({{QStringLiteral("Red"), QStringLiteral("4294901760"), {}}}), QStringList{QStringLiteral("Red|4294901760")});
    // An image chosen under another type is kept and written first.
    EXPECT_EQ(valueTextsOf({{QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("/a.png")}}),
              QStringList{QStringLiteral("S|/a.png")});
    EXPECT_FALSE(attributeOfPanel(QStringLiteral("  "), VariantOptionType::text, {{QStringLiteral("a")}}, false));
    EXPECT_FALSE(attributeOfPanel(QStringLiteral("Size"), VariantOptionType::text, {}, false));
    EXPECT_EQ(attributeOfPanel(QStringLiteral(" Size "), VariantOptionType::text, {{QStringLiteral(" a ")}}, true),
              (VariantAttribute{QStringLiteral("Size"), VariantOptionType::text, {QStringLiteral(" a ")}, true}));
    EXPECT_EQ(valueCardColor({QStringLiteral("Red"), QStringLiteral("4294901760"), {}}), 0xFFFF0000u);
    EXPECT_EQ(valueCardColor({QStringLiteral("#00FF00"), {}, {}}), 0xFF00FF00u);
    EXPECT_EQ(valueCardColor({QString(), {}, {}}), std::nullopt);
}

TEST(OptionSettingsValue, SavedByTypeAndColourValue)
{
    ProductVariantOption option{.name = "Red", .type = VariantOptionType::color, .value = Json("Red"), .sku = "P-OLD00001"};
    const struct {
        VariantOptionType type;
        const char* value;
        const char* colour;
        const char* image;
        Json saved;
    } cases[] = {
        {VariantOptionType::color, "4278190335", "4278190335", "", Json(4278190335LL)},
        {VariantOptionType::color, "-1", "-1", "", Json("-1")},
        {VariantOptionType::color, "red", "red", "", Json("red")},
        {VariantOptionType::color, "#00FF00", "#00FF00", "", Json("#00FF00")},
        {VariantOptionType::color, " Red ", "", "", Json("Red")},
        {VariantOptionType::image, "Front", "", "/media/a.png", Json("/media/a.png")},
        {VariantOptionType::image, " /b.png ", "", "", Json("/b.png")},
        {VariantOptionType::text, " small ", "4294901760", "/a.png", Json("small")},
    };
    for (const auto& c : cases) {
        OptionSettings s;
        s.name = QStringLiteral("  ");
        s.type = c.type;
        s.valueText = QString::fromUtf8(c.value);
        s.colorValue = QString::fromUtf8(c.colour);
        s.imageValue = QString::fromUtf8(c.image);
        const ProductVariantOption saved = optionWithSettings(option, s);
        EXPECT_EQ(saved.value, c.saved) << c.value;
        EXPECT_EQ(saved.name, "Red");
        EXPECT_EQ(saved.sku, "P-OLD00001");
    }
    OptionSettings s;
    s.name = QStringLiteral("Blue");
    s.sku = QStringLiteral(" P-NEW00001 ");
    s.price = QStringLiteral("12,5");
    s.discount = QStringLiteral("3");
    s.quantity = QStringLiteral("7.5");
    s.hidden = true;
    const ProductVariantOption saved = optionWithSettings(option, s);
    EXPECT_EQ(saved.sku, "P-NEW00001");
    EXPECT_EQ(saved.price->toDouble(), 12.5);
    EXPECT_EQ(saved.discount, Number(3));
    EXPECT_EQ(saved.stock->toDouble(), 7.5);
    EXPECT_TRUE(saved.hidden);
    // A typo keeps what the option had; a field emptied clears it.
    s.price = QStringLiteral("12.5x");
    s.discount = QString();
    const ProductVariantOption again = optionWithSettings(saved, s);
    EXPECT_EQ(again.price->toDouble(), 12.5);
    EXPECT_FALSE(again.discount);
    EXPECT_TRUE(saved.hidden);

    // Switching type picks up the typed value only when it suits the new type.
    const struct {
        VariantOptionType type;
        const char* typed;
        const char* colour;
        const char* image;
    } switches[] = {
        {VariantOptionType::color, "#00FF00", "#00FF00", "old"},
        {VariantOptionType::color, "Red", "old", "old"},
        {VariantOptionType::image, "https://cdn.example/a.png", "old", "https://cdn.example/a.png"},
        {VariantOptionType::image, "photo", "old", "old"},
    };
    for (const auto& c : switches) {
        QString colour = QStringLiteral("old");
        QString image = QStringLiteral("old");
        applyTypeChange(c.type, QString::fromUtf8(c.typed), colour, image);
        EXPECT_EQ(colour, QString::fromUtf8(c.colour)) << c.typed;
        EXPECT_EQ(image, QString::fromUtf8(c.image)) << c.typed;
    }
}

}  // namespace
}  // namespace selvo::ui::variants
