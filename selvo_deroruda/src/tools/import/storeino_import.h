#pragma once

#include "selvo_deroruda/src/tools/import/link_import_provider.h"
#include "selvo_deroruda/src/tools/import/models/storeino_product.h"

namespace selvo {
struct ProductVariant;
}

namespace selvo::ui::import {

// Finds a Storeino shop's catalogue through the importer action, by its
// address as typed. Throws SelvoError "Failed to fetch products: …"; a product
// that does not read is skipped and named.
class StoreinoService final {
public:
    [[nodiscard]] static QCoro::Task<Catalogue<StoreinoProduct>> fetchProducts(ImportCallsRef calls, QString url);
};

// The one variant level of a product: its first option, one choice per
// Storeino variant; none without options or without variants.
[[nodiscard]] std::optional<ProductVariant> storeinoVariant(const StoreinoProduct& product);
// The store product made of a Storeino product.
[[nodiscard]] ProductCreate storeinoProductCreate(const StoreinoProduct& product, const QString& storeId);

// The state of the Storeino wizard.
class StoreinoImportProvider final : public LinkImportProvider<StoreinoProduct> {
public:
    explicit StoreinoImportProvider(ImportCallsRef calls, QObject* parent = nullptr)
        : LinkImportProvider(&StoreinoService::fetchProducts, &storeinoProductCreate, std::move(calls), parent)
    {
    }
};

}  // namespace selvo::ui::import
