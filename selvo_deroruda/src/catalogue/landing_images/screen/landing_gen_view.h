#pragma once

#include "selvo_deroruda/src/catalogue/landing_images/landing_image_calls.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_rules.h"

class QWidget;

namespace selvo::ui::landing_images {

// Mobile below 500 of the body's width, tablet below 960, desktop from 960.
enum class LandingLayout { mobile, tablet, desktop };
[[nodiscard]] LandingLayout landingLayoutFor(int bodyWidth);
// A tap opens the preview panel on a screen wider than this, the sheet otherwise.
inline constexpr int kLandingSheetUpTo = 600;

// The landing-page image generator screen of /tools/imageLandingPageGen: app
// bar, composer in its drop zone, history and preview over a state of its own;
// its requests go through `calls`.
QWidget* createImageLandingPageGenView(LandingGenInputs inputs, LandingImageCallsRef calls, QWidget* parent = nullptr);

}  // namespace selvo::ui::landing_images
