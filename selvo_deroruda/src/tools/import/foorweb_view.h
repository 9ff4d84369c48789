#pragma once

#include "selvo_deroruda/src/tools/import/import_calls.h"

#include "selvo_deroruda/src/tools/import/previous_next_wizard.h"

namespace selvo::ui::import {

class FoorwebImportProvider;

// The Foorweb wizard of /stores/:storeId/tools/import/foorweb: the shop's
// link, the choice of products, the run. The page owns a fresh state.
class FoorwebImportPage final : public PreviousNextImportPage {
    Q_OBJECT
public:
    FoorwebImportPage(QString storeId, ImportCallsRef calls, QWidget* parent = nullptr);
    [[nodiscard]] FoorwebImportProvider* provider() const { return m_provider; }

private:
    FoorwebImportPage(QString storeId, FoorwebImportProvider* provider, QWidget* parent);
    FoorwebImportProvider* m_provider;
};

}  // namespace selvo::ui::import
