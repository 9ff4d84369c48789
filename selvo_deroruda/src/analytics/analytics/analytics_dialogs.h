#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QColor>
#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui::analytics {

// One row of a choice dialog: a leading glyph (or a colour dot), a title and
// a subtitle (none when empty).
struct ChoiceRow final {
    QString glyph;
    QColor glyphColor;
    Wording title;
    Wording subtitle;
    bool dot = false;  // a 16-pixel dot in glyphColor in place of the glyph
};

// A centred dialog of `height` pixels listing the rows, with a Cancel button;
// the chosen row's index, or nothing when cancelled or dismissed. Its title
// and rows read their texts again on a language switch while it shows.
QCoro::Task<std::optional<int>> showChoiceDialog(QWidget* context, Wording title, int height, std::vector<ChoiceRow> rows);

}  // namespace selvo::ui::analytics
