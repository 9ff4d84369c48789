#pragma once

#include <QCoroTask>
#include <QDate>
#include <QTime>

#include <optional>

class QWidget;

namespace selvo::ui {

// A modal calendar over the nearest overlay: the chosen day, or nothing when
// cancelled, dismissed or `context` is deleted. Days outside first..last
// cannot be chosen; an initial day outside them starts at the nearest allowed
// day.
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QDate initial, QDate first, QDate last);

// A modal hour-and-minute chooser over the nearest overlay: the chosen time
// (seconds 0), or nothing when cancelled, dismissed or `context` is deleted.
QCoro::Task<std::optional<QTime>> showTimePicker(QWidget* context, QTime initial);

}  // namespace selvo::ui
