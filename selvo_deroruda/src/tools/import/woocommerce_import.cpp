#include "selvo_deroruda/src/tools/import/woocommerce_import.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product_create.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"

#include <QPointer>
#include <QUrl>

#include <cmath>

namespace selvo::ui::import {

QString WooCommerceService::formatUrl(const QString& url, bool useExactPath)
{
    QString text = url.trimmed();
    const bool hasScheme = text.contains(QStringLiteral("://"));
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (useExactPath)
        return text;
    if (!hasScheme)
        text.prepend(QStringLiteral("https://"));
    const QUrl address(text, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        throw SelvoError("the shop address \"" + withoutQueries(url).toStdString() + "\" cannot be read");
    return address.scheme() + QStringLiteral("://") + address.host();
}

QString WooCommerceService::extractDomain(const QString& url, bool useExactPath)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid())
        throw SelvoError("the shop address \"" + withoutQueries(url).toStdString() + "\" cannot be read");
    return useExactPath ? address.host() + address.path() : address.host();
}

QCoro::Task<Catalogue<WooCommerceProduct>> WooCommerceService::fetchProducts(ImportCallsRef calls, QString url,
                                                                          bool useExactPath)
{
    return fetchedCatalogue<WooCommerceProduct>([calls = std::move(calls), url = std::move(url), useExactPath] {
        return calls->fetchWoocommerceProducts(extractDomain(url, useExactPath));
    });
}

namespace {

Number inMajorUnits(const Number& minor, std::int64_t digits)
{
    if (digits <= 0)
        return minor;
    constexpr std::int64_t kExactDigits = 18;  // 10^18 still fits in 64 bits
    if (minor.kind() == Number::Kind::Signed && digits <= kExactDigits) {
        std::int64_t unit = 1;
        for (std::int64_t i = 0; i < digits; ++i)
            unit *= 10;
        const std::int64_t whole = minor.signedValue();
        if (whole % unit == 0)
            return Number(static_cast<long long>(whole / unit));
        return Number(double(whole) / double(unit));
    }
    return Number(minor.toDouble() / std::pow(10.0, double(digits)));
}

std::optional<Number> minorUnits(const std::string& text) { return writtenNumber(QString::fromStdString(text)); }

}  // namespace

std::optional<Number> woocommercePrice(const std::string& text, std::int64_t minorUnit)
{
    const std::optional<Number> minor = minorUnits(text);
    if (!minor)
        return std::nullopt;
    return inMajorUnits(*minor, minorUnit);
}

ListedPrice woocommerceListedPrice(const WooCommerceProduct& product)
{
    // Compared and subtracted in minor units, so 15.00 − 11.05 stays 3.95.
    const Number selling = minorUnits(product.prices.price).value_or(Number(0));
    const std::optional<Number> regular = product.on_sale ? minorUnits(product.prices.regular_price) : std::nullopt;
    const ListedPrice minor = listedPrice(selling, regular);
    const std::int64_t digits = product.prices.currency_minor_unit;
    return {inMajorUnits(minor.price, digits),
            minor.discount ? std::optional<Number>(inMajorUnits(*minor.discount, digits)) : std::nullopt};
}

namespace {

std::optional<ProductVariant> woocommerceVariant(const WooCommerceProduct& product)
{
    const auto* chosen = variationLevel(product.attributes, [](const auto& a) { return a.has_variations; });
    if (!chosen)
        return std::nullopt;
    std::vector<ProductVariantOption> options;
    for (const auto& term : chosen->terms)
        options.push_back(variantOptionFor(term.name));
    return importedVariant(chosen->name, std::move(options));
}

}  // namespace

ProductCreate woocommerceProductCreate(const WooCommerceProduct& product, const QString& storeId)
{
    std::vector<std::string> media;
    for (const auto& image : product.images)
        media.push_back(image.src);
    ProductCreate out =
        importedProduct(product.name.empty() ? std::to_string(product.id) : product.name, storeId, std::move(media));
    if (!product.images.empty())
        out.photoUrl = product.images.front().src;
    out.description = cutUtf16(sanitizeHtml(product.short_description), kDescriptionLimit);
    out.body = markdownBody(product.description);
    out.sku = product.sku;
    setListedPrice(out, woocommerceListedPrice(product));
    out.variant = woocommerceVariant(product);
    return out;
}

QString WooCommerceImportProvider::idOf(const WooCommerceProduct& product) { return QString::number(product.id); }

QString WooCommerceImportProvider::nameOf(const WooCommerceProduct& product) { return QString::fromStdString(product.name); }

std::vector<WooCommerceProduct> WooCommerceImportProvider::selectedProducts() const { return selectedOf(m_products, idOf); }

void WooCommerceImportProvider::updateUrl(const QString& url)
{
    m_url = url;
    m_error.reset();
    forgetFoundNothing();
    notify();
}

void WooCommerceImportProvider::setUseExactPath(bool useExactPath)
{
    m_useExactPath = useExactPath;
    notify();
}

QCoro::Task<> WooCommerceImportProvider::fetchProducts(QString url)
{
    if (isLoading())
        co_return;
    setLoading(true);
    m_url = url;
    notify();
    const bool exact = m_useExactPath;
    const auto fetchFrom = [calls = this->calls(), url, exact]() -> QCoro::Task<Catalogue<WooCommerceProduct>> {
        const QString address = WooCommerceService::formatUrl(url, exact);
        auto fetch = WooCommerceService::fetchProducts(calls, address, exact);
        co_return co_await std::move(fetch);
    };
    auto fetch = fetchCatalogue<WooCommerceProduct>(
        fetchFrom, [this](std::vector<WooCommerceProduct> products) { m_products = std::move(products); }, &m_error);
    if (co_await std::move(fetch) == FetchEnd::gone)
        co_return;
    setLoading(false);
    notify();
}

void WooCommerceImportProvider::selectAllProducts()
{
    if (!m_products.empty())
        selectAllOf(m_products, idOf);
}

QCoro::Task<> WooCommerceImportProvider::importProducts(QString storeId)
{
    auto run = runWithMessages(storeId,
                               runItemsOf(selectedProducts(), idOf, nameOf, &woocommerceProductCreate, storeId),
                               &m_importError);
    co_await std::move(run);
}

}  // namespace selvo::ui::import
