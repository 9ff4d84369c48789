#pragma once

#include "selvo_deroruda/src/tools/import/link_import_provider.h"
#include "selvo_deroruda/src/tools/import/models/foorweb_product.h"

namespace selvo {
struct ProductVariant;
struct ProductOffer;
}

namespace selvo::ui::import {

// Finds a Foorweb shop's catalogue by its subdomain.
class FoorwebService final {
public:
    // "<shop>.foorweb.<tld>" gives "<shop>"; throws a SelvoError
    // "FormatException: Invalid Foorweb store URL" for any other address.
    [[nodiscard]] static QString extractSubdomain(const QString& url);
    // Throws SelvoError "Failed to fetch products: …" (nothing is sent for a
    // foreign address); a product that does not read is skipped and named.
    [[nodiscard]] static QCoro::Task<Catalogue<FoorwebProduct>> fetchProducts(ImportCallsRef calls, QString url);
};

// The variant level of the first option's choices; none without options.
[[nodiscard]] std::optional<ProductVariant> foorwebVariant(const FoorwebProduct& product);
// The quantity offers; none without offers.
[[nodiscard]] std::optional<List<ProductOffer>> foorwebOffers(const FoorwebProduct& product);
// The store product made of a Foorweb product.
[[nodiscard]] ProductCreate foorwebProductCreate(const FoorwebProduct& product, const QString& storeId);

// The state of the Foorweb wizard.
class FoorwebImportProvider final : public LinkImportProvider<FoorwebProduct> {
public:
    explicit FoorwebImportProvider(ImportCallsRef calls, QObject* parent = nullptr)
        : LinkImportProvider(&FoorwebService::fetchProducts, &foorwebProductCreate, std::move(calls), parent)
    {
    }
};

}  // namespace selvo::ui::import
