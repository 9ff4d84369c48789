#include "selvo_deroruda/src/tools/import/lightfunnels_import.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product_create.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QPointer>

#include <array>
#include <exception>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcImport)

namespace selvo::ui::import {

namespace {

struct NamedColor {
    const char* name;
    std::uint32_t argb;
};

constexpr std::array<NamedColor, 18> kColorNames{{
    {"red", 0xFFFF0000},       {"blue", 0xFF0000FF},  {"green", 0xFF00FF00}, {"yellow", 0xFFFFFF00},
    {"orange", 0xFFFFA500},    {"purple", 0xFF800080}, {"pink", 0xFFFFC0CB},  {"black", 0xFF000000},
    {"white", 0xFFFFFFFF},     {"gray", 0xFF808080},  {"grey", 0xFF808080},  {"brown", 0xFFA52A2A},
    {"navy", 0xFF000080},      {"teal", 0xFF008080},  {"cyan", 0xFF00FFFF},  {"gold", 0xFFFFD700},
    {"pirate gold", 0xFFCE8428}, {"chalk", 0xFFFFECCE},
}};

constexpr std::array<const char*, 19> kColorWords{"red",   "blue",  "green", "yellow", "orange", "purple", "pink",
                                                  "black", "white", "gray",  "grey",   "brown",  "navy",   "teal",
                                                  "cyan",  "gold",  "silver", "chalk", "pirate"};

std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

std::optional<std::int64_t> colorByName(const std::string& value)
{
    const std::string name = lower(value);
    for (const auto& entry : kColorNames)
        if (name == entry.name)
            return entry.argb;
    for (const auto& entry : kColorNames)
        if (name.find(entry.name) != std::string::npos)
            return entry.argb;
    return std::nullopt;
}

std::optional<ProductVariant> lightfunnelsVariant(const LightfunnelsProduct& product)
{
    if (product.variants.empty() || product.options.empty())
        return std::nullopt;
    const LightfunnelsProductOption& first = product.options.front();
    ProductVariant variant;
    variant.name = variantLevelName(first.label);
    variant.view = ProductVariantView::chips;
    variant.required = false;
    const bool allColors = lower(first.type) == "color";
    std::vector<ProductVariantOption> options;
    for (const std::string& value : first.options) {
        ProductVariantOption option = variantOptionFor(value);
        if (allColors || lightfunnelsIsColorValue(value)) {
            option.type = VariantOptionType::color;
            if (const auto color = lightfunnelsColorValue(first, value))
                option.value = Json(*color);
        }
        options.push_back(std::move(option));
    }
    variant.options = std::move(options);
    return variant;
}

ProductOffer bundleOffer(const LightfunnelsPriceBundle& bundle, const Number& price)
{
    ProductOffer offer;
    offer.code = newUpperId(6);
    offer.title = bundle.label.empty() ? offer.code : bundle.label;
    Number offerPrice = price;
    if (bundle.type == "percentage")
        offerPrice = Number(price.toDouble() * (1 - bundle.value.toDouble() / 100));
    else if (bundle.type == "fixed")
        offerPrice = minus(price, bundle.value);
    offer.price = atLeastZero(offerPrice);
    offer.minQuantity = Number(static_cast<long long>(bundle.quantity));
    offer.freeShipping = false;
    return offer;
}

}  // namespace

QString LightfunnelsService::extractProductUrl(const QString& url)
{
    QString out = url.trimmed();
    if (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

namespace {

const QString kFetchFailed = QStringLiteral("Failed to fetch product: ");

}  // namespace

QCoro::Task<LightfunnelsProduct> LightfunnelsService::fetchProductByUrl(ImportCallsRef calls, QString url)
{
    std::optional<LightfunnelsProduct> out;
    try {
        auto fetch = calls->fetchLightfunnelsProduct(extractProductUrl(url));
        const Json answer = co_await std::move(fetch);
        out = modelFromJson<LightfunnelsProduct>(answer);
    } catch (...) {
        std::throw_with_nested(SelvoError((kFetchFailed + failureText(std::current_exception())).toStdString()));
    }
    co_return std::move(*out);
}

bool lightfunnelsIsColorValue(const std::string& value)
{
    const std::string name = lower(value);
    for (const char* word : kColorWords)
        if (name.find(word) != std::string::npos)
            return true;
    const qsizetype length = QString::fromStdString(value).size();
    return value.rfind('#', 0) == 0 && (length == 7 || length == 9);
}

std::optional<std::int64_t> lightfunnelsColorValue(const LightfunnelsProductOption& option, const std::string& value)
{
    for (const Json& entry : option.options_types) {
        const nlohmann::ordered_json& e = entry.value();
        if (!e.is_object() || !e.contains("option_id") || e["option_id"] != value)
            continue;
        const auto described = e.find("value");
        if (described == e.end() || !described->is_object())
            continue;
        const nlohmann::ordered_json& rgb = *described;
        // Channels that are not all numbers describe no colour: the name decides.
        const auto number = [&](const char* key) { return rgb.contains(key) && rgb[key].is_number(); };
        if (!number("r") || !number("g") || !number("b") || (rgb.contains("a") && !number("a")))
            continue;
        const auto channel = [&](const char* key) { return truncateToInt64(rgb[key].get<double>()) & 0xFF; };
        std::int64_t alpha = 255;
        if (rgb.contains("a"))
            alpha = truncateToInt64(rgb["a"].get<double>() * 255) & 0xFF;
        return (alpha << 24) | (channel("r") << 16) | (channel("g") << 8) | channel("b");
    }
    return colorByName(value);
}

QStringList lightfunnelsLinks(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString link = line.trimmed();
        if (link.isEmpty())
            continue;
        if (link.endsWith(QLatin1Char('/')))
            link.chop(1);
        out.append(link);
        if (out.size() == kMaxLinks)
            break;
    }
    return out;
}

ProductCreate lightfunnelsProductCreate(const LightfunnelsProduct& product, const QString& storeId)
{
    ProductCreate out;
    const std::string name = product.title.empty() ? std::to_string(product.id) : product.title;
    out.name = name;
    out.title = name;
    out.slug = newId(24);
    out.photoUrl = product.thumbnail;
    out.media = product.images;
    out.storeId = storeId.toStdString();
    if (product.seo_description)
        out.description = cutUtf16(*product.seo_description, kDescriptionLimit);
    out.body = markdownBody(product.description);
    out.sku = product.sku.empty() ? newUpperId(10) : product.sku;
    setListedPrice(out, listedPrice(product.price, product.compare_at_price));
    out.variant = lightfunnelsVariant(product);
    if (!product.price_bundles.empty()) {
        std::vector<ProductOffer> offers;
        // Bundles take off from what the product sells at, not from its listed price.
        for (const auto& bundle : product.price_bundles)
            offers.push_back(bundleOffer(bundle, product.price));
        out.offers = List<ProductOffer>(std::move(offers));
    }
    out.status = ProductStatus::draft;
    out.type = ProductType::physical;
    return out;
}

std::vector<LightfunnelsProduct> LightfunnelsImportProvider::selectedProducts() const
{
    return selectedOf(m_products, [](const LightfunnelsProduct& p) { return QString::number(p.id); });
}

void LightfunnelsImportProvider::updateUrl(const QString& text)
{
    m_url = text;
    notify();
}

QCoro::Task<> LightfunnelsImportProvider::fetchProduct(QString urls)
{
    if (isLoading())
        co_return;
    setLoading(true);
    m_url = urls;
    m_products.clear();
    clearSets();
    setSkipped({});
    notify();
    QPointer<LightfunnelsImportProvider> guard(this);
    std::vector<SkippedProduct> skipped;
    const QStringList links = lightfunnelsLinks(urls);
    for (const QString& link : links) {
        try {
            auto fetch = LightfunnelsService::fetchProductByUrl(calls(), link);
            LightfunnelsProduct product = co_await std::move(fetch);
            if (!guard)
                co_return;
            m_products.push_back(std::move(product));
        } catch (...) {
            if (!guard)
                co_return;
            const std::exception_ptr failure = std::current_exception();
            qCWarning(lcImport).noquote() << "Error fetching product from URL" << withoutQueries(link) + QStringLiteral(":")
                                          << failureText(failure);
            skipped.push_back({withoutQueries(link), skippedLinkReason(failure)});
        }
    }
    setSkipped(std::move(skipped));
    setLoading(false);
    notify();
}

QCoro::Task<> LightfunnelsImportProvider::importProduct(QString storeId)
{
    if (isImporting())
        co_return;
    if (selectedProductIds().isEmpty()) {
        notify();
        co_return;
    }
    std::vector<RunItem> items;
    for (const LightfunnelsProduct& product : selectedProducts())
        items.push_back({QString::number(product.id), QString::fromStdString(product.title),
                         [product, storeId] { return lightfunnelsProductCreate(product, storeId); }});
    auto run = runImport(storeId, std::move(items));
    co_await std::move(run);
}

}  // namespace selvo::ui::import
