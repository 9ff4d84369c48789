#pragma once

#include "selvo/products/product_create.h"
#include "selvo_deroruda/src/tools/import/catalogue_read.h"
#include "selvo_deroruda/src/tools/import/import_core.h"

#include <QPointer>

#include <functional>

namespace selvo::ui::import {

// The state of a wizard over a shop link (Storeino, Foorweb): the address as
// typed, one fetch at a time that never throws, the selection and the run.
// A run's count and failure stay until the next run or a fetch that finds a catalogue.
template <class Product>
class LinkImportProvider : public ImportProvider {
public:
    using Fetch = QCoro::Task<Catalogue<Product>> (*)(ImportCallsRef calls, QString url);
    using Build = ProductCreate (*)(const Product& product, const QString& storeId);

    LinkImportProvider(Fetch fetch, Build build, ImportCallsRef calls, QObject* parent)
        : ImportProvider(std::move(calls), parent), m_fetch(fetch), m_build(build)
    {
    }

    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<Wording>& importError() const { return m_importError; }
    [[nodiscard]] const std::vector<Product>& products() const { return m_products; }
    [[nodiscard]] std::vector<Product> selectedProducts() const { return selectedOf(m_products, idOf); }

    void updateUrl(const QString& url)
    {
        m_url = url;
        m_error.reset();
        forgetFoundNothing();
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
        auto fetch = fetchCatalogue<Product>([fetcher = m_fetch, calls = this->calls(), url] { return fetcher(calls, url); },
                                             [this](std::vector<Product> products) {
                                                 m_products = std::move(products);
                                                 m_fetched = true;
                                             },
                                             &m_error);
        const FetchEnd end = co_await std::move(fetch);
        if (end == FetchEnd::gone)
            co_return;
        if (end == FetchEnd::kept)
            m_importError.reset();  // the last run was of another catalogue
        const bool found = end == FetchEnd::kept && !m_products.empty();
        if (found && onSuccess)
            onSuccess();
        setLoading(false);
        notify();
    }

    void selectAllProducts()
    {
        if (m_fetched)
            selectAllOf(m_products, idOf);
    }

    // Throws the first failure again after keeping its text in importError.
    QCoro::Task<> importProducts(QString storeId)
    {
        auto run = runWithMessages(storeId, runItemsOf(selectedProducts(), idOf, nameOf, m_build, storeId), &m_importError);
        co_await std::move(run);
    }

private:
    static QString idOf(const Product& product) { return QString::fromStdString(product.id); }
    static QString nameOf(const Product& product) { return QString::fromStdString(product.name); }

    Fetch m_fetch;
    Build m_build;
    std::optional<QString> m_url;
    std::optional<QString> m_error;
    std::optional<Wording> m_importError;
    std::vector<Product> m_products;
    bool m_fetched = false;
};

}  // namespace selvo::ui::import
