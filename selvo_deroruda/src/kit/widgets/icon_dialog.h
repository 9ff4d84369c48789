#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace selvo::ui {

class Route;

// What Enter presses in an icon dialog: its last button wherever the focus is,
// or only the button the user put the focus on (a destructive answer).
enum class DialogEnter { pressesLast, pressesFocused };

// The frame shared by the confirmation and success dialogs: 24 px of padding,
// the title row, the message and, when buttons are given, a 24 px gap and the
// buttons aligned to the end, the last one pressed by Enter unless `enter`
// says otherwise. Opens on the nearest overlay; a barrier tap or Escape closes it.
Route* showIconDialog(QWidget* context, QWidget* titleRow, QWidget* message, QList<QWidget*> buttons = {},
                      DialogEnter enter = DialogEnter::pressesLast);

// The row of buttons under a dialog's message, aligned to the end and wrapped
// onto more rows where the window is too narrow for them side by side (the one
// showIconDialog lays; a message that shows its own buttons once it loaded).
QWidget* dialogButtonBar(const QList<QWidget*>& buttons);

// Asks the merchant to confirm one action; returns at once. The filled button
// (labelled `label`, default "Confirm") closes the dialog and then calls
// onConfirm; Cancel, the barrier and Escape call nothing. Its texts follow a
// language change while it is open (a message given as a widget shows its own).
Route* showConfirmDialog(QWidget* context, QWidget* message, std::function<void()> onConfirm,
                         const Wording& label = {});
Route* showConfirmDialog(QWidget* context, const Wording& message, std::function<void()> onConfirm,
                         const Wording& label = {});

// Asks a yes/no question in a dialog; true only for the confirming button.
// Its texts follow a language change while it is open. A destructive one
// answers Enter only on the button the focus was put on.
QCoro::Task<bool> askToConfirm(QWidget* context, Wording title, Wording message, Wording cancelLabel,
                               Wording confirmLabel, bool destructive = false);

// The same frame titled "Done" (in every language), without buttons.
Route* showSuccessAlertDialog(QWidget* context, QWidget* message);
Route* showSuccessAlertDialog(QWidget* context, const Wording& message);

// A row of an icon, a 16 px gap and a title in the medium headline style, both
// in `color`; the title follows a language change.
QWidget* makeTitleRow(const Glyph& glyph, const Wording& title, const QColor& color, const QString& objectName);
// A dialog's message: wrapped, following a language change.
QLabel* makeDialogMessage(const Wording& text, const QString& objectName = QStringLiteral("dialogMessage"));

}  // namespace selvo::ui
