#pragma once

#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_flow.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class QPushButton;

namespace selvo::ui {

class Animation;
class SelvoWizardBottomBar;
class TypedFieldEdits;

namespace landing_wizard {

// The full-window wizard that makes a product landing page: a kind, its
// steps, then a creation that opens the editor or hands the page to a host.
class ProductLandingPageWizardView final : public QWidget, public WizardContext {
    Q_OBJECT
public:
    struct Options {
        std::optional<Product> product;  // preset: the configuration step is left out
        std::function<void(const ProductLandingPage&)> onCreated;
        std::function<void()> onClose;  // absent: the close button pops the route
        // The store the page is made in (the route's); empty: the holder's current one.
        QString storeId;
    };

    ProductLandingPageWizardView(LandingWizardCallsRef calls, Options options, QWidget* parent = nullptr);
    ~ProductLandingPageWizardView() override;

    // WizardContext
    [[nodiscard]] WizardState& state() override { return m_state; }
    [[nodiscard]] const LandingWizardCalls& calls() const override { return *m_calls; }
    void rebuild(bool stepView = false) override;
    [[nodiscard]] QWidget* widget() override { return this; }
    [[nodiscard]] ProductLandingPageWizardStepId currentStepId() const override;
    void goToNextStep() override;
    void goToStep(ProductLandingPageWizardStepId step) override;
    [[nodiscard]] std::optional<QString> currentStoreId() const override;
    void pushProductLandingPageEditor(const ProductLandingPage& page, bool prefill) override;
    bool handOverCreatedPage(const ProductLandingPage& page) override;
    void popWizardRoute() override;

    [[nodiscard]] std::vector<ProductLandingPageWizardStepId> flow() const;
    [[nodiscard]] bool hasPresetProduct() const { return m_options.product.has_value(); }
    void goToPreviousStep();
    void onWizardTypeChanged(ProductLandingPageWizardType type);
    void onPrimaryAction();
    [[nodiscard]] bool isGenerating() const;
    // The DZD price of the next generation: on `confirm` only.
    [[nodiscard]] std::optional<double> nextPrimaryEstimatedPriceDzd() const;
    [[nodiscard]] SelvoWizardBottomBar* bottomBar() const { return m_bottomBar; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget* stepView() const { return m_stepContent; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyFirstFrameModelDefaults();
    void scheduleTemplatesController();
    void rebuildStep(bool transition);
    [[nodiscard]] QWidget* buildStepContent();
    void renderBars();
    void close();

    LandingWizardCallsRef m_calls;
    Options m_options;
    WizardState m_state;
    std::unique_ptr<ImageLandingGeneration> m_imageGeneration;
    std::unique_ptr<AiLandingGeneration> m_aiGeneration;
    bool m_started = false;
    QPointer<TypedFieldEdits> m_edits;  // the route's wizard only: a host asks for its own page
    QScrollArea* m_scroll = nullptr;
    QWidget* m_stepHolder = nullptr;
    QVBoxLayout* m_stepLayout = nullptr;
    QPointer<QWidget> m_stepContent;
    QWidget* m_topBar = nullptr;
    QPushButton* m_close = nullptr;
    SelvoWizardBottomBar* m_bottomBar = nullptr;
    Animation* m_transition = nullptr;
    QPointer<QWidget> m_transitionPicture;
};

}  // namespace landing_wizard
}  // namespace selvo::ui
