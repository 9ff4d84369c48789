#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

class QAction;
class QLineEdit;
class QWidget;

namespace selvo::ui {

// The tips of the eye: what a press does, shown and hidden.
struct RevealTips {
    Wording show;  // empty: "Show"
    Wording hide;  // empty: "Hide"
};

// A key, token or password input: hidden as typed, kept out of input-method
// predictions, read left to right in every language, with an eye at its end
// that shows it while the merchant asks.
// The eye is `<line's name>Reveal`, its button `<line's name>RevealButton`, a
// Tab stop right after the field; its tip follows the language `textsFrom` shows.
QAction* maskWithReveal(QLineEdit* line, const QWidget* textsFrom, RevealTips tips = {});

}  // namespace selvo::ui
