#pragma once

#include "selvo/integrations/custom_field.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace selvo::ui::integrations {

// The add dialog (`adding`, with the switches' subtitles and the pattern's
// example) or the edit dialog of one custom field, pre-filled from `base`;
// Save checks the inputs and completes with `base` changed by them, Cancel
// with none.
QCoro::Task<std::optional<CustomField>> showCustomFieldDialog(QWidget* context, CustomField base, bool adding);

}  // namespace selvo::ui::integrations
