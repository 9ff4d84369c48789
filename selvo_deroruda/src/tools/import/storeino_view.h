#pragma once

#include "selvo_deroruda/src/tools/import/import_calls.h"

#include "selvo_deroruda/src/tools/import/previous_next_wizard.h"

namespace selvo::ui::import {

class StoreinoImportProvider;

// The Storeino wizard of /stores/:storeId/tools/import/storeino: the shop's
// link, the choice of products, the run. The page owns a fresh state.
class StoreinoImportPage final : public PreviousNextImportPage {
    Q_OBJECT
public:
    StoreinoImportPage(QString storeId, ImportCallsRef calls, QWidget* parent = nullptr);
    [[nodiscard]] StoreinoImportProvider* provider() const { return m_provider; }

private:
    StoreinoImportPage(QString storeId, StoreinoImportProvider* provider, QWidget* parent);
    StoreinoImportProvider* m_provider;
};

}  // namespace selvo::ui::import
