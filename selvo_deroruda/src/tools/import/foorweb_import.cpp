#include "selvo_deroruda/src/tools/import/foorweb_import.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product_create.h"
#include "selvo_deroruda/src/tools/import/youcan_import.h"

#include <nlohmann/json.hpp>

#include <QUrl>

namespace selvo::ui::import {

QString FoorwebService::extractSubdomain(const QString& url)
{
    const QUrl address(url, QUrl::TolerantMode);
    const QStringList labels = address.host().toLower().split(QLatin1Char('.'));
    if (labels.size() >= 3 && labels.at(1) == QLatin1String("foorweb") && !labels.front().isEmpty())
        return labels.front();
    throw SelvoError("FormatException: Invalid Foorweb store URL");
}

QCoro::Task<Catalogue<FoorwebProduct>> FoorwebService::fetchProducts(ImportCallsRef calls, QString url)
{
    return fetchedCatalogue<FoorwebProduct>(
        [calls = std::move(calls), url = std::move(url)] { return calls->fetchFoorwebProducts(extractSubdomain(url)); });
}

namespace {

// A number written as text or as a JSON number.
std::optional<Number> jsonNumber(const Json& value)
{
    if (value.isNull())
        return std::nullopt;
    const std::string text = value->is_string() ? value->get<std::string>() : value.dump();
    return writtenNumber(QString::fromStdString(text));
}

}  // namespace

std::optional<ProductVariant> foorwebVariant(const FoorwebProduct& product)
{
    if (product.options.empty())
        return std::nullopt;
    const FoorwebProductOption& first = product.options.front();
    ProductVariant variant;
    variant.name = variantLevelName(first.title);
    variant.view = ProductVariantView::chips;
    variant.required = false;
    std::vector<ProductVariantOption> options;
    for (const FoorwebProductColorOption& choice : first.colorOption) {
        ProductVariantOption option = variantOptionFor(choice.option);
        if (choice.color) {
            option.type = VariantOptionType::color;
            if (const auto color = youcanHexColor(*choice.color))
                option.value = Json(*color);
        }
        options.push_back(std::move(option));
    }
    variant.options = std::move(options);
    return variant;
}

std::optional<List<ProductOffer>> foorwebOffers(const FoorwebProduct& product)
{
    if (product.offers.empty())
        return std::nullopt;
    std::vector<ProductOffer> offers;
    for (const FoorwebProductOffer& source : product.offers) {
        ProductOffer offer;
        offer.code = newUpperId(6);
        offer.title = source.title.empty() ? offer.code : source.title;
        offer.price = jsonNumber(source.price).value_or(Number(0));
        offer.minQuantity = jsonNumber(source.qty);
        offer.freeShipping = false;
        offers.push_back(std::move(offer));
    }
    return List<ProductOffer>(std::move(offers));
}

ProductCreate foorwebProductCreate(const FoorwebProduct& product, const QString& storeId)
{
    ProductCreate out;
    out.name = product.name.empty() ? std::string("no name") : product.name;
    out.title = out.name;
    out.slug = newId(24);
    out.photoUrl = product.image;
    out.media = std::vector<std::string>(product.gallery.begin(), product.gallery.end());
    out.storeId = storeId.toStdString();
    if (product.short_)
        out.description = cutUtf16(*product.short_, kDescriptionLimit);
    out.body = markdownBody(product.textEditor);
    out.sku = product.sku + "-" + newId(8);
    const Number current = writtenNumber(QString::fromStdString(product.price)).value_or(Number(0));
    const Number former = writtenNumber(QString::fromStdString(product.oldPrice.value_or("0"))).value_or(Number(0));
    setListedPrice(out, listedPrice(current, former));
    out.variant = foorwebVariant(product);
    out.offers = foorwebOffers(product);
    out.status = ProductStatus::draft;
    out.type = ProductType::physical;
    out.metadata = JsonMap{{"foorwebProductId", Json(product.id)}};
    return out;
}

}  // namespace selvo::ui::import
