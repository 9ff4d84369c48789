#pragma once

#include "selvo/stores/store.h"

class QWidget;

namespace selvo::ui::integrations {

// The status rules panel of the store's Meta or TikTok pixel: the header with
// its save, the rules editor (on while the integration is), and a save that
// writes the freshest pixel record of the store with only its rules replaced.
// Nothing opens when the store has no such pixel.
void showMetaPixelStatusRulesPanel(QWidget* context, const Store& store);
void showTiktokPixelStatusRulesPanel(QWidget* context, const Store& store);

}  // namespace selvo::ui::integrations
