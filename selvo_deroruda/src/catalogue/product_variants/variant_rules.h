#pragma once

// The variants wizard's pure rules: colour texts, value texts, building a tree
// from attributes and reading attributes back, list moves, tree edits, the
// attribute panel's values and the option settings' value. No widgets here.

#include "selvo/products/product_variant.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace selvo::ui::variants {

// One attribute of the wizard: one level of the tree.
struct VariantAttribute final {
    QString name;
    VariantOptionType type = VariantOptionType::text;
    QStringList values;  // "name" or "name|value"
    bool required = false;

    bool operator==(const VariantAttribute&) const = default;
};

inline constexpr std::uint32_t kStandardBlue = 0xFF2196F3;

// A decimal 0..4294967295 is the ARGB value; otherwise, without "#", six hex
// digits get an opaque alpha and eight are read as ARGB; anything else is none.
[[nodiscard]] std::optional<std::uint32_t> colorValueToInt(const QString& text);
// The whole trimmed text as a decimal 0..4294967295, else none.
[[nodiscard]] std::optional<std::uint32_t> decimalColor(const QString& text);

// Option name and value of a value text of an attribute of `type`.
[[nodiscard]] std::pair<QString, Json> parseAttributeValue(VariantOptionType type, const QString& text);

// An address (http(s):, a rooted path) or a file name with a dot, 5 characters at least.
[[nodiscard]] bool looksLikeUrl(const QString& text);
// The address an image value loads from: http(s) addresses as they are, storage
// paths under the storage base; none for anything else ("file:", "qrc:", ...).
[[nodiscard]] std::optional<QString> loadableImageAddress(const QString& text);

// The value text of an option value: the text, a number's digits, "" when absent.
[[nodiscard]] QString valueText(const Json& value);
// "option-<index>-<name>-<value text or null>".
[[nodiscard]] QString optionKey(int index, const ProductVariantOption& option);

// A whole number or a decimal, blanks around it allowed, in ASCII or
// Arabic-Indic digits, with a point or a comma; none otherwise.
[[nodiscard]] std::optional<Number> readNumber(const QString& text);
// A number field's value once edited to `text`: none when blank, else the text
// read as a number; a text that reads as none keeps `before`.
[[nodiscard]] std::optional<Number> numberAfterEdit(const QString& text, const std::optional<Number>& before);
// The text the inline price field should show for `price` while it holds `typed`:
// `typed` itself while it is an unfinished decimal of that value ("2.", "2.0").
[[nodiscard]] QString priceFieldText(const QString& typed, const std::optional<Number>& price);

// The level for `attributes` from `depth` on; none without attributes. One
// next level is built per level, so lower options share one SKU across branches.
[[nodiscard]] std::optional<ProductVariant> buildVariantFromAttributes(const std::vector<VariantAttribute>& attributes,
                                                                       const std::function<QString()>& sku,
                                                                       std::size_t depth = 0);
// The attributes a stored tree reads as: one per level along the first option
// with a child.
[[nodiscard]] std::vector<VariantAttribute> attributesFromVariant(const ProductVariant& variant);
[[nodiscard]] VariantOptionType detectAttributeType(const List<ProductVariantOption>& options);

// Tree edits: each gives a changed copy of the level.
[[nodiscard]] ProductVariant withOption(const ProductVariant& level, int index, ProductVariantOption option);
[[nodiscard]] ProductVariant withAddedOption(const ProductVariant& level, const QString& name);
[[nodiscard]] ProductVariant withoutOption(const ProductVariant& level, int index);
[[nodiscard]] ProductVariant withMovedOption(const ProductVariant& level, int oldIndex, int dropPosition);
// The level settings: a blank name keeps the old one.
[[nodiscard]] ProductVariant withSettings(const ProductVariant& level, const QString& name, ProductVariantView view,
                                          bool required);
[[nodiscard]] ProductVariant newSubLevel();

// One value of the attribute panel.
struct VariantValue final {
    QString text;
    std::optional<QString> color;
    std::optional<QString> image;
    bool operator==(const VariantValue&) const = default;
};
[[nodiscard]] std::vector<VariantValue> valuesOfAttribute(const VariantAttribute& attribute);
[[nodiscard]] QStringList valueTextsOf(const std::vector<VariantValue>& values);
// The panel's attribute, or none when the trimmed name or the value list is empty.
[[nodiscard]] std::optional<VariantAttribute> attributeOfPanel(const QString& name, VariantOptionType type,
                                                               const std::vector<VariantValue>& values, bool required);
// The colour a value card shows: its colour, else its text, by the colour rule.
[[nodiscard]] std::optional<std::uint32_t> valueCardColor(const VariantValue& value);

// What the option settings dialog holds when Save is pressed.
struct OptionSettings final {
    QString name;
    VariantOptionType type = VariantOptionType::text;
    QString valueText;
    QString colorValue;
    QString imageValue;
    QString sku;
    QString price;
    QString discount;
    QString quantity;
    bool hidden = false;
    bool mustSelectChild = false;
};
[[nodiscard]] Json resolveOptionValue(VariantOptionType type, const QString& trimmedValue, const QString& colorValue,
                                      const QString& imageValue);
[[nodiscard]] ProductVariantOption optionWithSettings(const ProductVariantOption& option, const OptionSettings& settings);
// The working colour and image values after the type changes to `type`.
void applyTypeChange(VariantOptionType type, const QString& valueText, QString& colorValue, QString& imageValue);

}  // namespace selvo::ui::variants
