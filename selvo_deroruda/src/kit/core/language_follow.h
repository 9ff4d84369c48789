#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// Calls `show` whenever `widget` is told the language changed.
void onLanguageChange(QWidget* widget, std::function<void()> show);
// Shows `widget`'s texts: calls `show` at once with the texts of `textsFrom`
// (the widget may not be placed yet), then with the widget's own texts on every
// language change. `show` sets texts only, never what the user typed.
void showInLanguage(QWidget* widget, const QWidget* textsFrom, std::function<void(const i18n::Translations&)> show);
// One text of a section of the texts, as a Wording:
// `sectionText(dialogOf, &Section::apiToken)`, `dialogOf` giving the section of the texts.
template <typename SectionOf, typename Section>
[[nodiscard]] Wording sectionText(SectionOf sectionOf, const QString& (Section::*text)() const)
{
    return [sectionOf, text](const i18n::Translations& texts) { return (sectionOf(texts).*text)(); };
}

// Lays `widget` out in `context`'s direction while it is built (before it is
// placed), yet leaves it to follow its window's direction on a language change.
void layOutInDirectionOf(QWidget* widget, const QWidget* context);

// Shows `text` on `label` so (a dialog's line, a field's caption).
void showWording(QLabel* label, Wording text, const QWidget* textsFrom = nullptr);
// Shows `text` on `button` so (a dialog's Cancel and its answer).
void showWording(QAbstractButton* button, Wording text, const QWidget* textsFrom = nullptr);
// Gives `widget` the tip `tip` so (an icon button's name).
void showTip(QWidget* widget, Wording tip, const QWidget* textsFrom = nullptr);
// Shows a check's message on `label` so, the label hidden when there is none.
// A label showing one message at a time: each call replaces the last.
void showCheckMessage(QLabel* label, std::optional<Wording> message, const QWidget* textsFrom = nullptr);

}  // namespace selvo::ui
