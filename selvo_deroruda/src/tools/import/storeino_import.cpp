#include "selvo_deroruda/src/tools/import/storeino_import.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product_create.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"

#include <cmath>
#include <map>

namespace selvo::ui::import {

QCoro::Task<Catalogue<StoreinoProduct>> StoreinoService::fetchProducts(ImportCallsRef calls, QString url)
{
    return fetchedCatalogue<StoreinoProduct>(
        [calls = std::move(calls), url = std::move(url)] { return calls->fetchStoreinoProducts(url); });
}

namespace {

bool filled(const std::optional<std::string>& text) { return text && !text->empty(); }

// Sale and compare prices are cut to whole numbers before they are compared.
ListedPrice storeinoListedPrice(const StoreinoPrice& price)
{
    return listedPrice(Number(static_cast<long long>(wholePart(price.salePrice))),
                       Number(static_cast<long long>(wholePart(price.comparePrice))));
}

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
        if (source.price && wholePart(source.price->salePrice) >= 1)
            setListedPrice(option, storeinoListedPrice(*source.price));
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
    setListedPrice(out, storeinoListedPrice(product.price.value_or(StoreinoPrice{})));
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

}  // namespace selvo::ui::import
