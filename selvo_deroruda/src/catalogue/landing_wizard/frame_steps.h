#pragma once

// The steps the frame builds itself (type, configuration, both template
// grids) and the page creations its main button runs.

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_context.h"

#include <functional>
#include <vector>

class QWidget;

namespace selvo::ui {
struct LandingPageImageTemplate;
}

namespace selvo::ui::landing_wizard {

struct WizardTypeOption final {
    ProductLandingPageWizardType type;
    QString title;
    QString subtitle;
    char32_t icon;
};

// The five kinds offered, in card order, with the texts of `context`'s window.
[[nodiscard]] std::vector<WizardTypeOption> getWizardTypeOptions(const QObject* context);
// Entrance of card `index` for the eased value `curve` (0..1) of the 2 s run.
[[nodiscard]] double typeCardEntranceProgress(double curve, int index);

[[nodiscard]] QWidget* buildWizardTypeStep(WizardContext& wizard,
                                           std::function<void(ProductLandingPageWizardType)> onChanged,
                                           QWidget* parent);
[[nodiscard]] QWidget* buildConfigStep(WizardContext& wizard, QWidget* parent);
// The 16 built-in templates (kind `image`).
[[nodiscard]] QWidget* buildTemplateGridStep(WizardContext& wizard, QWidget* parent);
// The store's server templates (kind `template`); pages on `scrollArea`'s scroll.
[[nodiscard]] QWidget* buildApiTemplateGridStep(WizardContext& wizard, QWidget* parent);

// "Template <n>" for an unnamed card of the grid (n from 1); the panel shows it empty.
[[nodiscard]] QString builtInTemplateCardName(const LandingPageImageTemplate& entry, int position, bool inPanel);
// Columns of the template grids for an available width (2 to 6).
[[nodiscard]] int templateGridColumns(int width);

// The creations of the main button.
void createEmptyPage(WizardContext& wizard);
void createFromTemplatePage(WizardContext& wizard);
void createImageLandingPage(WizardContext& wizard);

}  // namespace selvo::ui::landing_wizard
