#include "selvo_deroruda/src/tools/import/foorweb_view.h"

#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/tools/import/foorweb_import.h"
#include "selvo_deroruda/src/tools/import/source_steps.h"

namespace selvo::ui::import {

namespace {

// Prices are shown exactly as the shop sent them.
std::vector<ProductTile> foorwebTiles(const FoorwebImportProvider& provider, const QString& dinar)
{
    std::vector<ProductTile> tiles;
    for (const FoorwebProduct& product : provider.products()) {
        ProductTile tile;
        tile.id = QString::fromStdString(product.id);
        tile.name = QString::fromStdString(product.name);
        tile.pictureUrl = QString::fromStdString(product.image);
        tile.price = QString::fromStdString(product.price) + QLatin1Char(' ') + dinar;
        if (product.oldPrice)
            tile.comparePrice = QString::fromStdString(*product.oldPrice) + QLatin1Char(' ') + dinar;
        tile.selected = provider.isSelected(tile.id);
        if (provider.isImported(tile.id))
            tile.layer = ProductTile::Layer::imported;
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

}  // namespace

FoorwebImportPage::FoorwebImportPage(QString storeId, ImportCallsRef calls, QWidget* parent)
    : FoorwebImportPage(std::move(storeId), new FoorwebImportProvider(std::move(calls)), parent)
{
}

FoorwebImportPage::FoorwebImportPage(QString storeId, FoorwebImportProvider* provider, QWidget* parent)
    : PreviousNextImportPage(provider, parent), m_provider(provider)
{
    setObjectName(QStringLiteral("foorwebImportPage"));
    FoorwebImportProvider* p = provider;
    start(linkWizardFlow(this,
                         linkSourceOf(p, storeId, QStringLiteral("Foorweb"), QStringLiteral("https://example.foorweb.com"),
                                      [this, p] { return foorwebTiles(*p, dinarSymbol(RootScope::translationsOf(this))); }),
                         [this] { return RootScope::translationsOf(this).app().general().import().importFromFoorweb(); }));
}

}  // namespace selvo::ui::import
