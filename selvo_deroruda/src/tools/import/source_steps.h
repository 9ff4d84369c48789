#pragma once

#include "selvo_deroruda/src/tools/import/previous_next_wizard.h"

#include <QCoroTask>

#include <optional>
#include <vector>

namespace selvo::ui::import {

struct ProductTile;

// What the Storeino and Foorweb steps read of and ask of their state.
struct LinkSource {
    ImportProvider* provider = nullptr;
    QString storeId;
    QString sourceName;  // "Storeino", "Foorweb"
    QString sample;      // the address field's hint
    std::function<std::optional<QString>()> url;
    std::function<std::optional<Wording>()> error;  // as the merchant reads it
    std::function<std::optional<Wording>()> importError;
    std::function<void(const QString&)> updateUrl;
    std::function<QCoro::Task<>(QString url, std::function<void()> onNext)> fetch;
    std::function<void()> selectAll;
    std::function<std::vector<ProductTile>()> tiles;  // every fetched product, badges set
    std::function<int()> fetchedCount;
    std::function<int()> selectedCount;
    std::function<QCoro::Task<>(QString storeId)> runImport;
};

// The link source of a LinkImportProvider.
template <class Provider>
[[nodiscard]] LinkSource linkSourceOf(Provider* p, QString storeId, QString sourceName, QString sample,
                                      std::function<std::vector<ProductTile>()> tiles)
{
    return LinkSource{.provider = p,
                      .storeId = std::move(storeId),
                      .sourceName = std::move(sourceName),
                      .sample = std::move(sample),
                      .url = [p] { return p->url(); },
                      .error = [p] { return shownFetchError(*p); },
                      .importError = [p] { return p->importError(); },
                      .updateUrl = [p](const QString& url) { p->updateUrl(url); },
                      .fetch = [p](QString url, std::function<void()> onNext) {
                          return p->fetchProducts(std::move(url), std::move(onNext));
                      },
                      .selectAll = [p] { p->selectAllProducts(); },
                      .tiles = std::move(tiles),
                      .fetchedCount = [p] { return int(p->products().size()); },
                      .selectedCount = [p] { return int(p->selectedProducts().size()); },
                      .runImport = [p](QString id) { return p->importProducts(std::move(id)); }};
}

// The flow of a Previous and Next wizard over a shop link: the link step, the
// card grid with its badges, the confirmation that follows the run.
[[nodiscard]] PreviousNextFlow linkWizardFlow(PreviousNextImportPage* page, LinkSource source,
                                              std::function<QString()> title);

}  // namespace selvo::ui::import
