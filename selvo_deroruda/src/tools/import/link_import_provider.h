#pragma once

#include "selvo/products/product_create.h"
#include "selvo_deroruda/src/tools/import/import_core.h"

#include <QPointer>

#include <functional>

namespace selvo::ui::import {

// The state of a wizard over a shop link (Storeino, Foorweb): the address as
// typed, one fetch at a time that never throws, the selection and the run.
// A run's count and failure stay until the next run.
template <class Product>
class LinkImportProvider : public ImportProvider {
public:
    using Fetch = QCoro::Task<std::vector<Product>> (*)(QString url);
    using Build = ProductCreate (*)(const Product& product, const QString& storeId);

    LinkImportProvider(Fetch fetch, Build build, QObject* parent) : ImportProvider(parent), m_fetch(fetch), m_build(build)
    {
    }

    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& importError() const { return m_importError; }
    [[nodiscard]] const std::vector<Product>& products() const { return m_products; }
    [[nodiscard]] std::vector<Product> selectedProducts() const { return selectedOf(m_products, idOf); }

    void updateUrl(const QString& url)
    {
        m_url = url;
        m_error.reset();
        notify();
    }

    // `onSuccess` runs after a fetch that found products.
    QCoro::Task<> fetchProducts(QString url, std::function<void()> onSuccess)
    {
        if (isLoading())
            co_return;
        setLoading(true);
        m_error.reset();
        notify();
        QPointer<LinkImportProvider> guard(this);
        std::optional<std::vector<Product>> fetched;
        std::optional<QString> failure;
        try {
            auto fetch = m_fetch(url);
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

    void selectAllProducts()
    {
        if (!m_fetched)
            return;
        QStringList ids;
        for (const Product& product : m_products)
            ids.append(idOf(product));
        selectIds(ids);
        notify();
    }

    // Throws the first failure again after keeping its text in importError.
    QCoro::Task<> importProducts(QString storeId)
    {
        std::vector<RunItem> items;
        for (const Product& product : selectedProducts())
            items.push_back({idOf(product), QString::fromStdString(product.name),
                             [build = m_build, product, storeId] { return build(product, storeId); }});
        auto run = runWithMessages(storeId, std::move(items), &m_importError);
        co_await std::move(run);
    }

private:
    static QString idOf(const Product& product) { return QString::fromStdString(product.id); }

    Fetch m_fetch;
    Build m_build;
    std::optional<QString> m_url;
    std::optional<QString> m_error;
    std::optional<QString> m_importError;
    std::vector<Product> m_products;
    bool m_fetched = false;
};

}  // namespace selvo::ui::import
