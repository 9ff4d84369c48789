#include "selvo_deroruda/src/catalogue/product_variants/variant_rules.h"

#include "selvo/core/endpoints.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>

namespace selvo::ui::variants {

namespace {

bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool allHex(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

std::vector<ProductVariantOption> optionsOf(const ProductVariant& level)
{
    return level.options.vector();
}

ProductVariant withOptions(const ProductVariant& level, std::vector<ProductVariantOption> options)
{
    ProductVariant copy = level;
    copy.options = List<ProductVariantOption>(std::move(options));
    return copy;
}

}  // namespace

std::optional<std::uint32_t> decimalColor(const QString& text)
{
    const QString t = text.trimmed();
    if (!allDigits(t) || t.size() > 10)
        return std::nullopt;
    const qulonglong value = t.toULongLong();
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> colorValueToInt(const QString& text)
{
    if (const auto decimal = decimalColor(text))
        return decimal;
    QString hex = text.trimmed();
    hex.remove(QLatin1Char('#'));
    if (hex.size() == 6)
        hex.prepend(QStringLiteral("FF"));
    if (hex.size() != 8 || !allHex(hex))
        return std::nullopt;
    return static_cast<std::uint32_t>(hex.toUInt(nullptr, 16));
}

std::pair<QString, Json> parseAttributeValue(VariantOptionType type, const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return {text, Json(text.toStdString())};
    const QString trimmed = parts[1].trimmed();
    if (type == VariantOptionType::color && !trimmed.isEmpty()) {
        if (const auto color = colorValueToInt(trimmed))
            return {parts[0], Json(static_cast<long long>(*color))};
        return {parts[0], Json(trimmed.toStdString())};
    }
    return {parts[0], Json(parts[1].toStdString())};
}

bool looksLikeUrl(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("http://")) || t.startsWith(QLatin1String("https://")) || t.startsWith(QLatin1Char('/')))
        return true;
    return t.contains(QLatin1Char('.')) && t.size() >= 5;
}

std::optional<QString> loadableImageAddress(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return t;
    // A storage path: no scheme ("file:", "qrc:", "data:" ...), no host ("//"), no way up.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(t).hasMatch() || t.startsWith(QLatin1String("//")) || t.contains(QLatin1Char('\\'))
        || t.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return std::nullopt;
    QString path = t;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QString::fromUtf8(kStorageBaseUrl.data(), static_cast<qsizetype>(kStorageBaseUrl.size())) + path;
}

QString valueText(const Json& value)
{
    if (value.isNull())
        return {};
    if (value.isString())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value.dump());
}

QString optionKey(int index, const ProductVariantOption& option)
{
    const QString value = option.value.isNull() ? QStringLiteral("null") : valueText(option.value);
    return QStringLiteral("option-%1-%2-%3").arg(index).arg(QString::fromStdString(option.name), value);
}

namespace {

// Arabic-Indic digits as ASCII ones; the comma and the Arabic decimal
// separator as the point.
QString asciiNumberText(const QString& text)
{
    QString out = text.trimmed();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u == u',' || u == 0x066B)
            c = QLatin1Char('.');
    }
    return out;
}

}  // namespace

std::optional<Number> readNumber(const QString& text)
{
    const QString t = asciiNumberText(text);
    static const QRegularExpression whole(QStringLiteral("^[-+]?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    if (whole.match(t).hasMatch()) {
        bool ok = false;
        const qlonglong value = t.toLongLong(&ok);
        if (ok)
            return Number(static_cast<long long>(value));
    }
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok) {
        // "2." is a finished number too; Qt wants a digit after the point.
        QString padded = t;
        padded.replace(QStringLiteral(".e"), QStringLiteral(".0e")).replace(QStringLiteral(".E"), QStringLiteral(".0E"));
        if (padded.endsWith(QLatin1Char('.')))
            padded.append(QLatin1Char('0'));
        const double again = padded.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return Number(again);
    }
    return Number(value);
}

QString priceFieldText(const QString& typed, const std::optional<Number>& price)
{
    const QString shown = price ? QString::fromStdString(price->toString()) : QString();
    if (typed == shown || !price)
        return shown;
    static const QRegularExpression unfinished(QStringLiteral("^[-+]?[0-9]+\\.0*$"));
    if (unfinished.match(asciiNumberText(typed)).hasMatch()) {
        const auto read = readNumber(typed);
        if (read && read->toDouble() == price->toDouble())
            return typed;
    }
    return shown;
}

std::optional<Number> numberAfterEdit(const QString& text, const std::optional<Number>& before)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (const auto read = readNumber(text))
        return read;
    return before;
}

std::optional<ProductVariant> buildVariantFromAttributes(const std::vector<VariantAttribute>& attributes,
                                                         const std::function<QString()>& sku, std::size_t depth)
{
    if (depth >= attributes.size())
        return std::nullopt;
    const VariantAttribute& attribute = attributes[depth];
    const std::optional<ProductVariant> next = buildVariantFromAttributes(attributes, sku, depth + 1);
    const Box<ProductVariant> child = next ? Box<ProductVariant>(*next) : Box<ProductVariant>();
    std::vector<ProductVariantOption> options;
    options.reserve(static_cast<std::size_t>(attribute.values.size()));
    for (const QString& text : attribute.values) {
        auto [name, value] = parseAttributeValue(attribute.type, text);
        ProductVariantOption option;
        option.name = name.toStdString();
        option.value = std::move(value);
        option.hidden = false;
        option.type = attribute.type;
        option.child = child;
        option.sku = sku().toStdString();
        option.mustSelectChild = false;
        options.push_back(std::move(option));
    }
    ProductVariant level;
    level.name = attribute.name.toStdString();
    level.view = ProductVariantView::chips;
    level.required = attribute.required;
    level.options = List<ProductVariantOption>(std::move(options));
    return level;
}

VariantOptionType detectAttributeType(const List<ProductVariantOption>& options)
{
    if (options.empty())
        return VariantOptionType::text;
    const VariantOptionType first = options[0].type;
    for (const auto& option : options)
        if (option.type != first)
            return VariantOptionType::text;
    return first;
}

std::vector<VariantAttribute> attributesFromVariant(const ProductVariant& variant)
{
    std::vector<VariantAttribute> attributes;
    const ProductVariant* level = &variant;
    // Bounded by the model readers' nesting limit.
    while (level && !level->options.empty()) {
        VariantAttribute attribute;
        attribute.name = QString::fromStdString(level->name);
        attribute.required = level->required;
        attribute.type = detectAttributeType(level->options);
        const ProductVariant* next = nullptr;
        for (const auto& option : level->options) {
            const QString name = QString::fromStdString(option.name);
            const QString text = valueText(option.value);
            const bool withValue = (option.type == VariantOptionType::image || option.type == VariantOptionType::color)
                                   && !text.isEmpty();
            attribute.values.append(withValue ? name + QLatin1Char('|') + text : name);
            if (!next && option.child)
                next = option.child.get();
        }
        attributes.push_back(std::move(attribute));
        level = next;
    }
    return attributes;
}

ProductVariant withOption(const ProductVariant& level, int index, ProductVariantOption option)
{
    std::vector<ProductVariantOption> options = optionsOf(level);
    if (index < 0 || index >= static_cast<int>(options.size()))
        return level;
    options[static_cast<std::size_t>(index)] = std::move(option);
    return withOptions(level, std::move(options));
}

ProductVariant withAddedOption(const ProductVariant& level, const QString& name)
{
    std::vector<ProductVariantOption> options = optionsOf(level);
    ProductVariantOption option;
    option.name = name.toStdString();
    option.type = VariantOptionType::text;
    option.value = Json(std::string());
    option.hidden = false;
    option.mustSelectChild = false;
    options.push_back(std::move(option));
    return withOptions(level, std::move(options));
}

ProductVariant withoutOption(const ProductVariant& level, int index)
{
    std::vector<ProductVariantOption> options = optionsOf(level);
    if (index < 0 || index >= static_cast<int>(options.size()))
        return level;
    options.erase(options.begin() + index);
    return withOptions(level, std::move(options));
}

ProductVariant withMovedOption(const ProductVariant& level, int oldIndex, int dropPosition)
{
    std::vector<ProductVariantOption> options = optionsOf(level);
    moveItem(options, oldIndex, dropPosition);
    return withOptions(level, std::move(options));
}

ProductVariant withSettings(const ProductVariant& level, const QString& name, ProductVariantView view, bool required)
{
    ProductVariant copy = level;
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        copy.name = trimmed.toStdString();
    copy.view = view;
    copy.required = required;
    return copy;
}

ProductVariant newSubLevel()
{
    ProductVariant level;
    level.name = "option";
    level.view = ProductVariantView::chips;
    level.required = false;
    return level;
}

std::vector<VariantValue> valuesOfAttribute(const VariantAttribute& attribute)
{
    std::vector<VariantValue> values;
    for (const QString& text : attribute.values) {
        const QStringList parts = text.split(QLatin1Char('|'));
        VariantValue value;
        if (parts.size() >= 2 && attribute.type == VariantOptionType::image) {
            value.text = parts[0];
            value.image = parts[1];
        } else if (parts.size() >= 2 && attribute.type == VariantOptionType::color) {
            value.text = parts[0];
            value.color = parts[1];
        } else {
            value.text = text;
            if (parts.size() < 2 && attribute.type == VariantOptionType::color && !text.isEmpty())
                value.color = text;
        }
        values.push_back(std::move(value));
    }
    return values;
}

QStringList valueTextsOf(const std::vector<VariantValue>& values)
{
    QStringList texts;
    for (const VariantValue& value : values) {
        if (value.image && !value.image->isEmpty())
            texts.append(value.text + QLatin1Char('|') + *value.image);
        else if (value.color && !value.color->isEmpty())
            texts.append(value.text + QLatin1Char('|') + *value.color);
        else
            texts.append(value.text);
    }
    return texts;
}

std::optional<VariantAttribute> attributeOfPanel(const QString& name, VariantOptionType type,
                                                 const std::vector<VariantValue>& values, bool required)
{
    const QStringList texts = valueTextsOf(values);
    const QString trimmed = name.trimmed();
    if (texts.isEmpty() || trimmed.isEmpty())
        return std::nullopt;
    return VariantAttribute{trimmed, type, texts, required};
}

std::optional<std::uint32_t> valueCardColor(const VariantValue& value)
{
    if (value.color)
        return colorValueToInt(*value.color);
    if (value.text.isEmpty())
        return std::nullopt;
    return colorValueToInt(value.text);
}

Json resolveOptionValue(VariantOptionType type, const QString& trimmedValue, const QString& colorValue,
                        const QString& imageValue)
{
    switch (type) {
    case VariantOptionType::text:
        return Json(trimmedValue.toStdString());
    case VariantOptionType::image:
        return Json((imageValue.isEmpty() ? trimmedValue : imageValue).toStdString());
    case VariantOptionType::color:
        if (colorValue.isEmpty())
            return Json(trimmedValue.toStdString());
        if (const auto decimal = decimalColor(colorValue))
            return Json(static_cast<long long>(*decimal));
        return Json(colorValue.toStdString());
    }
    return Json(trimmedValue.toStdString());
}

ProductVariantOption optionWithSettings(const ProductVariantOption& option, const OptionSettings& s)
{
    ProductVariantOption copy = option;
    const QString name = s.name.trimmed();
    if (!name.isEmpty())
        copy.name = name.toStdString();
    copy.type = s.type;
    copy.value = resolveOptionValue(s.type, s.valueText.trimmed(), s.colorValue, s.imageValue);
    const QString sku = s.sku.trimmed();
    if (!sku.isEmpty())
        copy.sku = sku.toStdString();
    copy.price = numberAfterEdit(s.price, option.price);
    copy.discount = numberAfterEdit(s.discount, option.discount);
    copy.stock = numberAfterEdit(s.quantity, option.stock);
    copy.hidden = s.hidden;
    copy.mustSelectChild = s.mustSelectChild;
    return copy;
}

void applyTypeChange(VariantOptionType type, const QString& valueText, QString& colorValue, QString& imageValue)
{
    const QString t = valueText.trimmed();
    if (t.isEmpty())
        return;
    if (type == VariantOptionType::color && colorValueToInt(t))
        colorValue = t;
    else if (type == VariantOptionType::image && looksLikeUrl(t))
        imageValue = t;
}

}  // namespace selvo::ui::variants
