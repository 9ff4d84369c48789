#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace selvo::ui {

class Route;

// The frame shared by the confirmation and success dialogs: 24 px of padding,
// the title row, the message and, when buttons are given, a 24 px gap and the
// buttons aligned to the end, the last one pressed by Enter. Opens on the
// nearest overlay; a barrier tap or Escape closes it.
Route* showIconDialog(QWidget* context, QWidget* titleRow, QWidget* message, QList<QWidget*> buttons = {});

// Asks the merchant to confirm one action; returns at once. The filled button
// (labelled `label`, default "Confirm") closes the dialog and then calls
// onConfirm; Cancel, the barrier and Escape call nothing.
Route* showConfirmDialog(QWidget* context, QWidget* message, std::function<void()> onConfirm,
                         const QString& label = {});
Route* showConfirmDialog(QWidget* context, const QString& message, std::function<void()> onConfirm,
                         const QString& label = {});

// Asks a yes/no question in a dialog; true only for the confirming button.
QCoro::Task<bool> askToConfirm(QWidget* context, QString title, QString message, QString cancelLabel,
                               QString confirmLabel, bool destructive = false);

// The same frame titled "Done" (in every language), without buttons.
Route* showSuccessAlertDialog(QWidget* context, QWidget* message);
Route* showSuccessAlertDialog(QWidget* context, const QString& message);

// A row of an icon, a 16 px gap and a title in the medium headline style, both
// in `color`.
QWidget* makeTitleRow(const Glyph& glyph, const QString& title, const QColor& color, const QString& objectName);

}  // namespace selvo::ui
