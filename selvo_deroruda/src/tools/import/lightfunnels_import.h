#pragma once

#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/models/lightfunnels_product.h"

namespace selvo::ui::import {

// Fetches one Lightfunnels product by its page link.
class LightfunnelsService final {
public:
    // Trimmed, one trailing "/" dropped.
    [[nodiscard]] static QString extractProductUrl(const QString& url);
    // Throws SelvoError "Failed to fetch product: …" on any failure.
    [[nodiscard]] static QCoro::Task<LightfunnelsProduct> fetchProductByUrl(ImportCallsRef calls, QString url);
};

// The store product made of a Lightfunnels product.
[[nodiscard]] ProductCreate lightfunnelsProductCreate(const LightfunnelsProduct& product, const QString& storeId);
// Whether a value of an option names a colour, and its 0xAARRGGBB value.
[[nodiscard]] bool lightfunnelsIsColorValue(const std::string& value);
[[nodiscard]] std::optional<std::int64_t> lightfunnelsColorValue(const LightfunnelsProductOption& option,
                                                                 const std::string& value);
// The non-blank lines of a links field, trimmed and without one trailing "/",
// at most kMaxLinks of them.
[[nodiscard]] QStringList lightfunnelsLinks(const QString& text);

// The state of the Lightfunnels wizard.
class LightfunnelsImportProvider final : public ImportProvider {
    Q_OBJECT
public:
    using ImportProvider::ImportProvider;

    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }
    [[nodiscard]] const std::vector<LightfunnelsProduct>& products() const { return m_products; }
    // The selected products in list order, each id once.
    [[nodiscard]] std::vector<LightfunnelsProduct> selectedProducts() const;

    void updateUrl(const QString& text);
    QCoro::Task<> fetchProduct(QString urls);
    // Throws the first failure.
    QCoro::Task<> importProduct(QString storeId);

private:
    std::optional<QString> m_url;
    std::vector<LightfunnelsProduct> m_products;
};

}  // namespace selvo::ui::import
