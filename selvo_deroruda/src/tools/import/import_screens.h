#pragma once

#include "selvo_deroruda/src/tools/import/import_calls.h"

#include <QString>

class QWidget;

namespace selvo::ui::import {

// The route pages of the import tools.
[[nodiscard]] QWidget* createImportToolsPage(const QString& location, QWidget* parent);
[[nodiscard]] QWidget* createYouCanImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent);
[[nodiscard]] QWidget* createWooCommerceImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent);
[[nodiscard]] QWidget* createStoreinoImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent);
[[nodiscard]] QWidget* createFoorwebImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent);
[[nodiscard]] QWidget* createLightfunnelsImportPage(const QString& storeId, ImportCallsRef calls, QWidget* parent);

}  // namespace selvo::ui::import
