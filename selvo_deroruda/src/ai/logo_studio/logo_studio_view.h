#pragma once

#include "selvo_deroruda/src/ai/logo_studio/logo_calls.h"

class QWidget;

namespace selvo::ui::logo_studio {

class LogoStudioWizardView;

// The page of /tools/logoStudio: an app bar (back pops, the title, the
// dashboard's actions) over the logo studio wizard.
[[nodiscard]] QWidget* createLogoStudioView(LogoCallsRef calls, QWidget* parent);

// The wizard of a page made by createLogoStudioView.
[[nodiscard]] LogoStudioWizardView* logoStudioWizardOf(QWidget* page);

}  // namespace selvo::ui::logo_studio
