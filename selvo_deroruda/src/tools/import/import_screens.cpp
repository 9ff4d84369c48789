#include "selvo_deroruda/src/tools/import/import_screens.h"

#include "selvo_deroruda/src/tools/import/foorweb_view.h"
#include "selvo_deroruda/src/tools/import/import_tools_page.h"
#include "selvo_deroruda/src/tools/import/lightfunnels_view.h"
#include "selvo_deroruda/src/tools/import/storeino_view.h"
#include "selvo_deroruda/src/tools/import/woocommerce_view.h"
#include "selvo_deroruda/src/tools/import/youcan_view.h"

namespace selvo::ui::import {

QWidget* createImportToolsPage(const QString& location, QWidget* parent)
{
    return new ImportToolsPage(location, parent);
}

QWidget* createYouCanImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent)
{
    return new YouCanImportPage(storeId, std::move(calls), parent);
}

QWidget* createWooCommerceImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent)
{
    return new WooCommerceImportPage(storeId, std::move(calls), parent);
}

QWidget* createStoreinoImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent)
{
    return new StoreinoImportPage(storeId, std::move(calls), parent);
}

QWidget* createFoorwebImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent)
{
    return new FoorwebImportPage(storeId, std::move(calls), parent);
}

QWidget* createLightfunnelsImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent)
{
    return new LightfunnelsImportPage(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::import
