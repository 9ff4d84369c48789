#include "selvo_deroruda/src/tools/import/storeino_import.h"

#include "selvo/actions/actions.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product_create.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"

#include <QPointer>

#include <cmath>
#include <map>

namespace selvo::ui::import {

QCoro::Task<std::vector<StoreinoProduct>> StoreinoService::fetchProducts(QString url)
{
    std::vector<StoreinoProduct> out;
    try {
        auto fetch = sv.actions.fetchStoreinoProductsByUrl(url);
        const std::vector<Json> items = co_await std::move(fetch);
        out.reserve(items.size());
        for (const Json& item : items)
            out.push_back(modelFromJson<StoreinoProduct>(item));
    } catch (...) {
        throw SelvoError("Failed to fetch products: " + failureText(std::current_exception()).toStdString());
    }
    co_return out;
}

namespace {

std::int64_t whole(double value)
{
    return std::isfinite(value) ? std::int64_t(std::trunc(std::clamp(value, -9.2e18, 9.2e18))) : 0;
}

bool filled(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

std::optional<ProductVariant> storeinoVariant(const StoreinoProduct& product)
{
    if (product.options.empty() || product.variants.empty())
        return std::nullopt;
    const StoreinoOption& first = product.options.front();
    std::map<std::string, std::string> pictures;
    for (const StoreinoImage& image : product.images)
        pictures[image.id] = image.src;
    const bool image = first.style == "IMAGE";
    const bool color = first.style == "COLOR";
    ProductVariant variant;
    variant.name = QString::fromStdString(first.name).trimmed().toStdString();
    if (variant.name.empty())
        variant.name = newUpperId(10);
    variant.view = image ? ProductVariantView::chips : ProductVariantView::list;
    variant.required = false;
    std::vector<ProductVariantOption> options;
    for (const StoreinoVariant& source : product.variants) {
        ProductVariantOption option = variantOptionFor(source.name);
        option.type = image ? VariantOptionType::image : color ? VariantOptionType::color : VariantOptionType::text;
        if (image) {
            const auto found = pictures.find(source.imageId);
            if (found != pictures.end())
                option.value = Json(found->second);
        }
        if (source.price && whole(source.price->salePrice) >= 1)
            option.price = Number(static_cast<long long>(whole(source.price->salePrice)));
        if (source.quantity && source.quantity->instock >= 1)
            option.stock = Number(static_cast<long long>(source.quantity->instock));
        options.push_back(std::move(option));
    }
    variant.options = std::move(options);
    return variant;
}

ProductCreate storeinoProductCreate(const StoreinoProduct& product, const QString& storeId)
{
    ProductCreate out;
    out.name = product.name.empty() ? std::string("no name") : product.name;
    out.slug = product.slug.value_or(newId(24)) + newId(6);
    if (!product.images.empty())
        out.photoUrl = product.images.front().src;
    std::vector<std::string> media;
    for (const StoreinoImage& image : product.images)
        media.push_back(image.src);
    out.media = std::move(media);
    out.storeId = storeId.toStdString();
    if (product.seo && filled(product.seo->title))
        out.title = *product.seo->title;
    else
        out.title = out.name;
    if (product.seo && product.seo->description)
        out.description = cutUtf16(*product.seo->description, kDescriptionLimit);
    // The long description stays HTML, cleaned of scripts, frames and handlers.
    if (product.description)
        out.body = cutUtf16(sanitizeHtml(*product.description), kBodyLimit);
    if (filled(product.sku))
        out.sku = *product.sku;
    const std::int64_t sale = product.price ? whole(product.price->salePrice) : 0;
    const std::int64_t compare = product.price ? whole(product.price->comparePrice) : 0;
    out.price = Number(static_cast<long long>(compare > sale ? compare : sale));
    if (compare > sale)
        out.discount = Number(static_cast<long long>(compare - sale));
    if (product.quantity && product.quantity->instock >= 1)
        out.stock = Number(static_cast<long long>(product.quantity->instock));
    out.variant = storeinoVariant(product);
    out.status = product.status == "PUBLISH" ? ProductStatus::published : ProductStatus::draft;
    out.type = product.productType == "DIGITAL" ? ProductType::digital : ProductType::physical;
    out.metadata = JsonMap{{"storeinoProductId", Json(product.id)},
                           {"storeinoReference", product.sku ? Json(*product.sku) : Json()},
                           {"storeinoType", product.type ? Json(*product.type) : Json()}};
    return out;
}

std::vector<StoreinoProduct> StoreinoImportProvider::selectedProducts() const
{
    return selectedOf(m_products, [](const StoreinoProduct& p) { return QString::fromStdString(p.id); });
}

void StoreinoImportProvider::updateUrl(const QString& url)
{
    m_url = url;
    m_error.reset();
    notify();
}

QCoro::Task<> StoreinoImportProvider::fetchProducts(QString url, std::function<void()> onSuccess)
{
    if (isLoading())
        co_return;
    setLoading(true);
    m_error.reset();
    notify();
    QPointer<StoreinoImportProvider> guard(this);
    std::optional<std::vector<StoreinoProduct>> fetched;
    std::optional<QString> failure;
    try {
        auto fetch = StoreinoService::fetchProducts(url);
        fetched = co_await std::move(fetch);
    } catch (...) {
        failure = exceptionText(failureText(std::current_exception()));
    }
    if (!guard)
        co_return;
    const bool found = fetched && !fetched->empty();
    if (fetched) {
        m_products = std::move(*fetched);
        m_fetched = true;
        clearSets();
    } else {
        m_error = failure;
    }
    if (found && onSuccess)
        onSuccess();
    setLoading(false);
    notify();
}

void StoreinoImportProvider::selectAllProducts()
{
    if (!m_fetched)
        return;
    QStringList ids;
    for (const StoreinoProduct& product : m_products)
        ids.append(QString::fromStdString(product.id));
    selectIds(ids);
    notify();
}

QCoro::Task<> StoreinoImportProvider::importProducts(QString storeId)
{
    std::vector<RunItem> items;
    for (const StoreinoProduct& product : selectedProducts())
        items.push_back({QString::fromStdString(product.id), QString::fromStdString(product.name),
                         [product, storeId] { return storeinoProductCreate(product, storeId); }});
    auto run = runWithMessages(storeId, std::move(items), &m_importError);
    co_await std::move(run);
}

}  // namespace selvo::ui::import
