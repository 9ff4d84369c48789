#pragma once

#include "selvo_deroruda/src/tools/import/import_calls.h"

#include "selvo_deroruda/src/tools/import/primary_action_wizard.h"

namespace selvo::ui::import {

class YouCanImportProvider;

// The YouCan wizard of /stores/:storeId/tools/import/youcan: the shop's
// address, the choice of products with per-card progress, then the review.
// The page owns a fresh state for its lifetime.
class YouCanImportPage final : public PrimaryActionImportPage {
    Q_OBJECT
public:
    YouCanImportPage(QString storeId, ImportCallsRef calls, QWidget* parent = nullptr);
    [[nodiscard]] YouCanImportProvider* provider() const { return m_provider; }

private:
    YouCanImportPage(QString storeId, YouCanImportProvider* provider, QWidget* parent);
    YouCanImportProvider* m_provider;
};

}  // namespace selvo::ui::import
