#pragma once

#include "selvo_deroruda/src/tools/import/catalogue_read.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/models/woocommerce_product.h"

namespace selvo::ui::import {

// Finds a WooCommerce shop's catalogue through the importer action.
class WooCommerceService final {
public:
    // The typed address trimmed, one final "/" dropped; without the exact path
    // rebuilt as scheme://host (a bare host is read as https). Throws
    // SelvoError when it cannot be read.
    [[nodiscard]] static QString formatUrl(const QString& url, bool useExactPath);
    // What is sent as `host`: the host, or the host and its path with the exact path.
    [[nodiscard]] static QString extractDomain(const QString& url, bool useExactPath);
    // Throws SelvoError "Failed to fetch products: …" on any failure but a
    // product that does not read: that one is skipped and named.
    [[nodiscard]] static QCoro::Task<Catalogue<WooCommerceProduct>> fetchProducts(ImportCallsRef calls, QString url,
                                                                                bool useExactPath);
};

// A Store API price in the currency's major unit: the text holds whole minor
// units ("1105" with a minor unit of 2 is 11.05, whole when nothing is left
// after the point); none when it is no number.
[[nodiscard]] std::optional<Number> woocommercePrice(const std::string& text, std::int64_t minorUnit);
// What a product sells at, with the regular price as the price and the
// reduction as the discount while it is on sale; 0 when the price is no number.
[[nodiscard]] ListedPrice woocommerceListedPrice(const WooCommerceProduct& product);

// The store product made of a WooCommerce product.
[[nodiscard]] ProductCreate woocommerceProductCreate(const WooCommerceProduct& product, const QString& storeId);

// The state of the WooCommerce wizard.
class WooCommerceImportProvider final : public ImportProvider {
    Q_OBJECT
public:
    using ImportProvider::ImportProvider;

    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<Wording>& importError() const { return m_importError; }
    [[nodiscard]] bool useExactPath() const { return m_useExactPath; }
    [[nodiscard]] const std::vector<WooCommerceProduct>& products() const { return m_products; }
    [[nodiscard]] std::vector<WooCommerceProduct> selectedProducts() const;

    void updateUrl(const QString& url);
    void setUseExactPath(bool useExactPath);
    QCoro::Task<> fetchProducts(QString url);
    void selectAllProducts();
    // Throws the first failure again after keeping its text in importError.
    QCoro::Task<> importProducts(QString storeId);

private:
    static QString idOf(const WooCommerceProduct& product);
    static QString nameOf(const WooCommerceProduct& product);

    std::optional<QString> m_url;
    std::optional<QString> m_error;
    std::optional<Wording> m_importError;
    bool m_useExactPath = false;
    std::vector<WooCommerceProduct> m_products;
};

}  // namespace selvo::ui::import
