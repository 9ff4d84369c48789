#include "selvo_deroruda/src/tools/import/storeino_view.h"

#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/tools/import/source_steps.h"
#include "selvo_deroruda/src/tools/import/storeino_import.h"

#include <cmath>

namespace selvo::ui::import {

namespace {

QString dinars(double value, const QString& dinar)
{
    return QString::number(qint64(wholePart(value))) + QLatin1Char(' ') + dinar;
}

std::vector<ProductTile> storeinoTiles(const StoreinoImportProvider& provider, const QString& dinar)
{
    std::vector<ProductTile> tiles;
    for (const StoreinoProduct& product : provider.products()) {
        ProductTile tile;
        tile.id = QString::fromStdString(product.id);
        tile.name = QString::fromStdString(product.name);
        if (!product.images.empty())
            tile.pictureUrl = QString::fromStdString(product.images.front().src);
        const double sale = product.price ? product.price->salePrice : 0;
        tile.price = dinars(sale, dinar);
        if (product.price && product.price->comparePrice > sale)
            tile.comparePrice = dinars(product.price->comparePrice, dinar);
        tile.selected = provider.isSelected(tile.id);
        if (provider.isImported(tile.id))
            tile.layer = ProductTile::Layer::imported;
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

}  // namespace

StoreinoImportPage::StoreinoImportPage(QString storeId, ImportCallsRef calls, QWidget* parent)
    : StoreinoImportPage(std::move(storeId), new StoreinoImportProvider(std::move(calls)), parent)
{
}

StoreinoImportPage::StoreinoImportPage(QString storeId, StoreinoImportProvider* provider, QWidget* parent)
    : PreviousNextImportPage(provider, parent), m_provider(provider)
{
    setObjectName(QStringLiteral("storeinoImportPage"));
    StoreinoImportProvider* p = provider;
    start(linkWizardFlow(this,
                         linkSourceOf(p, storeId, QStringLiteral("Storeino"), QStringLiteral("https://example.storeino.com"),
                                      [this, p] { return storeinoTiles(*p, dinarSymbol(RootScope::translationsOf(this))); }),
                         [this] { return RootScope::translationsOf(this).app().general().import().importFromStoreino(); }));
}

}  // namespace selvo::ui::import
