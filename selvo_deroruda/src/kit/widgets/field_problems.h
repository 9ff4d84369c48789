#pragma once

#include <functional>

class QWidget;

namespace selvo::ui {

// Runs a form's check; when it fails, brings its first problem into view and
// focuses it, so a Save pressed at the bottom of a long form shows what
// stopped it. The first problem, in reading order, is a field marked invalid
// (setFieldInvalid) or the field of a message the check showed (a label in
// the theme's error colour that it brought up, or that its last failure
// showed and still shows): the control nearest above that message. Answers
// the check.
bool checkShowingFirstProblem(QWidget* form, const std::function<bool()>& check);

// Marks `field` as showing a problem (the theme draws it in the error colour).
void setFieldInvalid(QWidget* field, bool invalid);

// Scrolls `field` (and `message`, when given) into view in every scroll area
// around it and gives it the focus.
void revealField(QWidget* field, QWidget* message = nullptr);

}  // namespace selvo::ui
