#pragma once

#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_context.h"

#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

namespace selvo::ui::landing_wizard::testing {

// A wizard frame for step tests: a widget that holds the state, shows the
// step view it is given and records what the steps ask of the frame.
class FakeWizardContext final : public WizardContext {
public:
    explicit FakeWizardContext(QWidget* parent = nullptr) : m_widget(new QWidget(parent))
    {
        new QVBoxLayout(m_widget);
        m_document = new QTextDocument(m_widget);
        m_document->setDocumentLayout(new QPlainTextDocumentLayout(m_document));
        m_state.composerDocument = m_document;
    }

    WizardState& state() override { return m_state; }
    const LandingWizardCalls& calls() const override { return *handedCalls; }
    void rebuild(bool stepView) override
    {
        ++rebuilds;
        if (stepView && buildStep)
            show(buildStep(*this, m_widget));
    }
    QWidget* widget() override { return m_widget; }
    ProductLandingPageWizardStepId currentStepId() const override { return step; }
    void goToNextStep() override { ++nextSteps; }
    void goToStep(ProductLandingPageWizardStepId target) override
    {
        step = target;
        rebuild(true);
    }
    std::optional<QString> currentStoreId() const override { return storeId; }
    void pushProductLandingPageEditor(const ProductLandingPage& page, bool prefill) override
    {
        if (storeId)
            pushedEditors.push_back({page, prefill});
    }
    bool handOverCreatedPage(const ProductLandingPage& page) override
    {
        if (!hasHost)
            return false;
        handedOver.push_back(page);
        return true;
    }
    void popWizardRoute() override { ++pops; }

    // Shows `view` as the current step (replacing the one before).
    void show(QWidget* view)
    {
        delete m_view;
        m_view = view;
        if (view)
            m_widget->layout()->addWidget(view);
    }
    [[nodiscard]] QWidget* view() const { return m_view; }

    LandingWizardCallsRef handedCalls = sdkLandingWizardCalls();
    ProductLandingPageWizardStepId step = ProductLandingPageWizardStepId::wizardType;
    std::optional<QString> storeId = QStringLiteral("s1");
    bool hasHost = false;
    std::function<QWidget*(WizardContext&, QWidget*)> buildStep;
    int rebuilds = 0;
    int nextSteps = 0;
    int pops = 0;
    std::vector<std::pair<ProductLandingPage, bool>> pushedEditors;
    std::vector<ProductLandingPage> handedOver;

private:
    QWidget* m_widget;
    QWidget* m_view = nullptr;
    QTextDocument* m_document;
    WizardState m_state;
};

}  // namespace selvo::ui::landing_wizard::testing
