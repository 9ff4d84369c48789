#pragma once

// The card's sizes and actions that its widget and its painting both use
// (component_card.cpp, card_painting.cpp only).

#include "selvo_deroruda/src/storefront/template_editor/component_card.h"

namespace selvo::ui::card_metrics {

// The kit's icon buttons are 38 × 38 circles; a compact card's are 32 × 32.
inline constexpr int kButtonSize = 38;
inline constexpr int kCompactButtonSize = 32;
inline constexpr int kMargin = 6;
inline constexpr int kHandleWidth = 30;

inline constexpr ComponentCard::Action kActions[] = {ComponentCard::Action::aiEdit, ComponentCard::Action::duplicate,
                                                     ComponentCard::Action::remove};

}  // namespace selvo::ui::card_metrics
