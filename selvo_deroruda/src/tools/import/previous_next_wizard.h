#pragma once

#include "selvo_deroruda/src/tools/import/import_widgets.h"

#include <functional>

class QPushButton;

namespace selvo::ui::import {

class ImportProvider;

// What a source gives the wizard with Previous and Next.
struct PreviousNextFlow {
    std::function<QString()> title;
    std::function<QWidget*(int step)> makeStep;    // nullptr past the last step
    std::function<void(QWidget* step)> refreshStep;  // after the state changed
    std::function<int()> fetchedCount;
    std::function<int()> selectedCount;
};

// The wizard with Previous and Next (Storeino, Foorweb): the address step calls
// nextStep() after a fetch that found products; Next moves on once something is
// selected, Previous goes back. No bar on the first step until products were
// fetched.
class PreviousNextImportPage : public ImportWizardFrame {
    Q_OBJECT
public:
    [[nodiscard]] int step() const { return m_step; }
    void nextStep();
    void previousStep();

protected:
    // Takes `provider` as a child.
    PreviousNextImportPage(ImportProvider* provider, QWidget* parent);
    // Call once from the source page's constructor: shows step 0.
    void start(PreviousNextFlow flow);

    void changeEvent(QEvent* event) override;

private:
    void setStep(int step);
    void refresh();

    ImportProvider* m_provider;
    PreviousNextFlow m_flow;
    int m_step = 0;
    QPushButton* m_previous;
    QPushButton* m_next;
};

}  // namespace selvo::ui::import
