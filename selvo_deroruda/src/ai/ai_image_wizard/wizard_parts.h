#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QString>

class QWidget;

namespace selvo::ui::wizard_parts {

[[nodiscard]] QWidget* heading(const QString& text, const QString& name = {});
[[nodiscard]] QWidget* bodyText(const QString& text, const QString& name = {});
// An icon at 44 px and, 12 px below it, the message, centred.
[[nodiscard]] QWidget* emptyState(const Glyph& icon, const QString& message, const QString& name);
// One skeleton card per grid column.
[[nodiscard]] QWidget* templateSkeletons(int columns);

}  // namespace selvo::ui::wizard_parts
