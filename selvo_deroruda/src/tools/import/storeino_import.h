#pragma once

#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/models/storeino_product.h"

namespace selvo {
struct ProductVariant;
}

namespace selvo::ui::import {

// Finds a Storeino shop's catalogue through the importer action, by its
// address as typed. Throws SelvoError "Failed to fetch products: …".
class StoreinoService final {
public:
    [[nodiscard]] static QCoro::Task<std::vector<StoreinoProduct>> fetchProducts(QString url);
};

// The one variant level of a product: its first option, one choice per
// Storeino variant; none without options or without variants.
[[nodiscard]] std::optional<ProductVariant> storeinoVariant(const StoreinoProduct& product);
// The store product made of a Storeino product.
[[nodiscard]] ProductCreate storeinoProductCreate(const StoreinoProduct& product, const QString& storeId);

// The state of the Storeino wizard. A run's count and failure stay for the
// life of the state: the confirmation step keeps showing them.
class StoreinoImportProvider final : public ImportProvider {
    Q_OBJECT
public:
    using ImportProvider::ImportProvider;

    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& importError() const { return m_importError; }
    [[nodiscard]] const std::vector<StoreinoProduct>& products() const { return m_products; }
    [[nodiscard]] std::vector<StoreinoProduct> selectedProducts() const;

    void updateUrl(const QString& url);
    // Never throws; `onSuccess` runs after a fetch that found products.
    QCoro::Task<> fetchProducts(QString url, std::function<void()> onSuccess);
    void selectAllProducts();
    // Throws the first failure again after keeping its text in importError.
    QCoro::Task<> importProducts(QString storeId);

private:
    std::optional<QString> m_url;
    std::optional<QString> m_error;
    std::optional<QString> m_importError;
    std::vector<StoreinoProduct> m_products;
    bool m_fetched = false;
};

}  // namespace selvo::ui::import
