#pragma once

#include "selvo_deroruda/src/tools/import/import_calls.h"

#include "selvo_deroruda/src/tools/import/primary_action_wizard.h"

namespace selvo::ui::import {

class WooCommerceImportProvider;

// The WooCommerce wizard of /stores/:storeId/tools/import/woocommerce: the
// shop's address (with the exact-path choice), the choice of products with
// per-tile progress, then the run's result. The page owns a fresh state.
class WooCommerceImportPage final : public PrimaryActionImportPage {
    Q_OBJECT
public:
    WooCommerceImportPage(QString storeId, ImportCallsRef calls, QWidget* parent = nullptr);
    [[nodiscard]] WooCommerceImportProvider* provider() const { return m_provider; }

private:
    WooCommerceImportPage(QString storeId, WooCommerceImportProvider* provider, QWidget* parent);
    WooCommerceImportProvider* m_provider;
};

}  // namespace selvo::ui::import
