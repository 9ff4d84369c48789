#include "selvo_deroruda/src/tools/import/youcan_import.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product_create.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcImport)

namespace selvo::ui::import {

std::optional<QString> YouCanService::extractDomain(const QString& url)
{
    const QString text = url.trimmed();
    QUrl address(text, QUrl::StrictMode);
    if (!text.contains(QStringLiteral("://")))
        address = QUrl(QStringLiteral("https://") + text, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return std::nullopt;
    return address.host();
}

QCoro::Task<Catalogue<YouCanProduct>> YouCanService::fetchProducts(ImportCallsRef calls, QString url)
{
    return fetchedCatalogue<YouCanProduct>([calls = std::move(calls), url = std::move(url)] {
        const std::optional<QString> host = extractDomain(url);
        if (!host)
            throw SelvoError("no shop address could be read from \"" + withoutQueries(url).toStdString() + "\"");
        return calls->fetchYoucanProducts(*host);
    });
}

std::optional<std::int64_t> youcanHexColor(const std::string& preview)
{
    std::string digits = preview.rfind('#', 0) == 0 ? preview.substr(1) : preview;
    if (digits.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint rgb = QString::fromStdString(digits).toUInt(&ok, 16);
    if (!ok) {
        qCWarning(lcImport).noquote() << "Error converting color" << QString::fromStdString(preview) + QStringLiteral(":")
                                      << QStringLiteral("not a hex number");
        return std::nullopt;
    }
    return std::int64_t(0xFF000000u | rgb);
}

namespace {

std::optional<ProductVariant> youcanVariant(const YouCanProduct& product)
{
    const auto* chosen = variationLevel(product.variantOptions, [](const auto& o) { return o.type == 3; });
    if (!chosen)
        return std::nullopt;
    std::vector<ProductVariantOption> options;
    for (const auto& value : chosen->values) {
        ProductVariantOption option = variantOptionFor(value.value);
        if (value.preview) {
            option.type = VariantOptionType::color;
            if (const auto color = youcanHexColor(*value.preview))
                option.value = Json(*color);
        }
        options.push_back(std::move(option));
    }
    return importedVariant(chosen->name, std::move(options));
}

}  // namespace

ProductCreate youcanProductCreate(const YouCanProduct& product, const QString& storeId)
{
    std::vector<std::string> media;
    for (const auto& image : product.images)
        media.push_back(image.url);
    ProductCreate out = importedProduct(product.name.empty() ? product.id : product.name, storeId, std::move(media));
    out.photoUrl = product.thumbnail;
    out.description = cutUtf16(product.meta.description, kDescriptionLimit);
    out.body = markdownBody(product.description);
    out.sku = newUpperId(10);
    setListedPrice(out, listedPrice(product.price, product.compareAtPrice));
    out.variant = youcanVariant(product);
    return out;
}

const std::vector<YouCanProduct>& YouCanImportProvider::products() const
{
    static const std::vector<YouCanProduct> none;
    return m_products ? *m_products : none;
}

QString YouCanImportProvider::idOf(const YouCanProduct& product) { return QString::fromStdString(product.id); }

QString YouCanImportProvider::nameOf(const YouCanProduct& product) { return QString::fromStdString(product.name); }

std::vector<YouCanProduct> YouCanImportProvider::selectedProducts() const { return selectedOf(products(), idOf); }

void YouCanImportProvider::updateUrl(const QString& url)
{
    m_url = url;
    m_error.reset();
    forgetFoundNothing();
    notify();
}

QCoro::Task<> YouCanImportProvider::fetchProducts(QString url)
{
    if (isLoading())
        co_return;
    setLoading(true);
    m_error.reset();
    notify();
    auto fetch = fetchCatalogue<YouCanProduct>([calls = this->calls(), url] { return YouCanService::fetchProducts(calls, url); },
                                               [this](std::vector<YouCanProduct> products) { m_products = std::move(products); },
                                               &m_error);
    if (co_await std::move(fetch) == FetchEnd::gone)
        co_return;
    setLoading(false);
    notify();
}

void YouCanImportProvider::selectAllProducts()
{
    if (m_products)
        selectAllOf(*m_products, idOf);
}

QCoro::Task<> YouCanImportProvider::importProducts(QString storeId)
{
    auto run = runWithMessages(storeId, runItemsOf(selectedProducts(), idOf, nameOf, &youcanProductCreate, storeId),
                               &m_importError);
    co_await std::move(run);
}

}  // namespace selvo::ui::import
