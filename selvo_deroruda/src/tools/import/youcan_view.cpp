#include "selvo_deroruda/src/tools/import/youcan_view.h"

#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"
#include "selvo_deroruda/src/tools/import/import_steps.h"
#include "selvo_deroruda/src/tools/import/store_url_step.h"
#include "selvo_deroruda/src/tools/import/youcan_import.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

namespace selvo::ui::import {

namespace {

std::vector<ProductTile> youcanTiles(const YouCanImportProvider& provider, const QString& currency, bool review)
{
    std::vector<ProductTile> tiles;
    for (const YouCanProduct& product : provider.products()) {
        ProductTile tile;
        tile.id = QString::fromStdString(product.id);
        tile.name = QString::fromStdString(product.name);
        tile.description = QString::fromStdString(review ? htmlToPlainText(product.description.value_or(std::string()))
                                                         : product.meta.description);
        tile.pictureUrl = QString::fromStdString(product.thumbnail);
        tile.price = priceText(product.price, currency);
        if (product.compareAtPrice && (review || product.compareAtPrice->toDouble() > product.price.toDouble()))
            tile.comparePrice = priceText(*product.compareAtPrice, currency);
        tile.selected = provider.isSelected(tile.id);
        if (!review && provider.isImporting() && tile.selected)
            tile.layer = provider.isImported(tile.id) ? ProductTile::Layer::imported : ProductTile::Layer::importing;
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

QString youcanImportFailure(const i18n::Translations& t, const QString& failure)
{
    return t.g().labelled(t.app().general().import().anErrorOccurredDuringImport(), failure);
}

}  // namespace

YouCanImportPage::YouCanImportPage(QString storeId, ImportCallsRef calls, QWidget* parent)
    : YouCanImportPage(std::move(storeId), new YouCanImportProvider(std::move(calls)), parent)
{
}

YouCanImportPage::YouCanImportPage(QString storeId, YouCanImportProvider* provider, QWidget* parent)
    : PrimaryActionImportPage(std::move(storeId), provider, parent), m_provider(provider)
{
    setObjectName(QStringLiteral("youcanImportPage"));
    YouCanImportProvider* p = provider;
    auto texts = [this]() -> const auto& { return RootScope::translationsOf(this).app().general(); };
    start(PrimaryActionFlow{
        .title = [texts] { return texts().import().importFromYouCan(); },
        .makeStep = [this, p](int step) -> QWidget* {
            if (step == 0)
                return new StoreUrlStep(StoreUrlSource{.provider = p,
                                                       .error = [p] { return shownFetchError(*p); },
                                                       .updateUrl = [p](const QString& url) { p->updateUrl(url); },
                                                       .title = importText(&i18n::TranslationsAppGeneralImportAr::importFromYouCanStore),
                                                       .sample = QStringLiteral("https://my-shop.youcan.shop"),
                                                       .exampleCard = true},
                                        this);
            if (step == 1)
                return new ProductSelectionStep(p, [this, p] { return youcanTiles(*p, importTexts(this).dirham(), false); }, this);
            if (step == 2)
                return new ImportConfirmationStep(
                    ReviewSource{.isLoading = [p] { return p->isLoading(); },
                                 .error = [p] { return shownFetchError(*p); },
                                 .tiles = [this, p] { return youcanTiles(*p, dinarSymbol(RootScope::translationsOf(this)), true); },
                                 .isImporting = [p] { return p->isImporting(); },
                                 .importError = [p] { return p->importError(); },
                                 .toggle = [p](const QString& id) { p->toggleProductSelection(id); },
                                 .provider = p},
                    this);
            return nullptr;
        },
        .refreshStep =
            [](QWidget* step) {
                if (auto* first = qobject_cast<StoreUrlStep*>(step))
                    first->refresh();
                else if (auto* selection = qobject_cast<ProductSelectionStep*>(step))
                    selection->refresh();
                else if (auto* review = qobject_cast<ImportConfirmationStep*>(step))
                    review->refresh();
            },
        .url = [p] { return p->url(); },
        .fetchedCount = [p] { return int(p->products().size()); },
        .selectedCount = [p] { return int(p->selectedProducts().size()); },
        .selectAll = [p] { p->selectAllProducts(); },
        .fetch = [p](QString url) { return p->fetchProducts(std::move(url)); },
        .runImport = [p](QString storeId) { return p->importProducts(std::move(storeId)); },
        // The number first in every language.
        .confirmLabel = [texts](int selected) {
            return QString::number(selected) + QLatin1Char(' ') + texts().import().confirmSelection();
        },
        .confirmQuestion = [](const i18n::Translations& t, int selected) {
            const auto& general = t.app().general();
            return general.import().confirmImport() + QLatin1Char(' ') + QString::number(selected) + QLatin1Char(' ') +
                   general.import().product() + QStringLiteral("؟");
        },
        .successText = [](const i18n::Translations& t, int imported) {
            const auto& general = t.app().general();
            return general.import().successfullyImported() + QLatin1Char(' ') + QString::number(imported) +
                   QLatin1Char(' ') + general.import().product() + QLatin1Char(' ') +
                   general.operationSuccessful().toLower();
        },
        .importFailureText = youcanImportFailure,
        .fetchThrew = [this](const Wording& failure) {
            showSnackBar(this, [failure](const i18n::Translations& t) { return youcanImportFailure(t, failure.in(t)); },
                         SnackBarOptions{.backgroundColor = RootScope::themeOf(this).colors.error});
        }});
}

}  // namespace selvo::ui::import
