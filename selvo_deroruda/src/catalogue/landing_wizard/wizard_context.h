#pragma once

#include "selvo_deroruda/src/catalogue/landing_wizard/landing_wizard_calls.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_state.h"

#include <optional>

class QWidget;

namespace selvo {
struct ProductLandingPage;
}

namespace selvo::ui::landing_wizard {

// What the wizard frame offers the code of its steps. The frame implements
// it; it outlives every step view and every run object it owns.
class WizardContext {
public:
    virtual ~WizardContext() = default;

    [[nodiscard]] virtual WizardState& state() = 0;
    // The requests the wizard was handed; they live as long as the frame.
    [[nodiscard]] virtual const LandingWizardCalls& calls() const = 0;
    // Refreshes the bottom bar and, when `stepView` is true, builds the
    // current step's view again (a step change always rebuilds it).
    virtual void rebuild(bool stepView = false) = 0;
    // The wizard widget: scope lookups (clock, stores, configuration,
    // navigation, snack bars) and lifetime guards (QPointer) go through it.
    [[nodiscard]] virtual QWidget* widget() = 0;

    [[nodiscard]] virtual ProductLandingPageWizardStepId currentStepId() const = 0;
    virtual void goToNextStep() = 0;
    // Moves straight to `step` when it is in the flow (the generate steps).
    virtual void goToStep(ProductLandingPageWizardStepId step) = 0;

    // The current store of the stores holder, or none.
    [[nodiscard]] virtual std::optional<QString> currentStoreId() const = 0;
    // Opens the landing page editor on `page` (route data carries it, so the
    // editor makes no page request); does nothing without a current store.
    virtual void pushProductLandingPageEditor(const ProductLandingPage& page, bool prefill) = 0;
    // A created page: hands it to the host's `onCreated` and answers true, or
    // answers false when the wizard has no host callback.
    virtual bool handOverCreatedPage(const ProductLandingPage& page) = 0;
    // Pops the wizard's own route.
    virtual void popWizardRoute() = 0;
};

}  // namespace selvo::ui::landing_wizard
