#pragma once

#include "selvo_deroruda/src/tools/import/catalogue_read.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/models/youcan_product.h"

namespace selvo::ui::import {

// Finds a YouCan shop's catalogue by its host name.
class YouCanService final {
public:
    // The host of the address; a bare host is read as https://<host>. None
    // when there is still no host.
    [[nodiscard]] static std::optional<QString> extractDomain(const QString& url);
    // Throws SelvoError "Failed to fetch products: …" on any failure (no host
    // included, in which case nothing is sent) but a product that does not
    // read: that one is skipped and named.
    [[nodiscard]] static QCoro::Task<Catalogue<YouCanProduct>> fetchProducts(ImportCallsRef calls, QString url);
};

// The store product made of a YouCan product.
[[nodiscard]] ProductCreate youcanProductCreate(const YouCanProduct& product, const QString& storeId);
// The colour of a preview such as "#1A2B3C", as 0xAARRGGBB; none unless six hex digits.
[[nodiscard]] std::optional<std::int64_t> youcanHexColor(const std::string& preview);

// The state of the YouCan wizard.
class YouCanImportProvider final : public ImportProvider {
    Q_OBJECT
public:
    using ImportProvider::ImportProvider;

    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<Wording>& importError() const { return m_importError; }
    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }
    [[nodiscard]] bool hasFetched() const { return m_products.has_value(); }
    [[nodiscard]] const std::vector<YouCanProduct>& products() const;
    [[nodiscard]] std::vector<YouCanProduct> selectedProducts() const;

    void updateUrl(const QString& url);
    QCoro::Task<> fetchProducts(QString url);
    void selectAllProducts();
    // Throws the first failure again after keeping its text in importError.
    QCoro::Task<> importProducts(QString storeId);

private:
    static QString idOf(const YouCanProduct& product);
    static QString nameOf(const YouCanProduct& product);

    std::optional<QString> m_error;
    std::optional<Wording> m_importError;
    std::optional<QString> m_url;
    std::optional<std::vector<YouCanProduct>> m_products;
};

}  // namespace selvo::ui::import
