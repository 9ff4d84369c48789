#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace selvo::ui {

// Small dialogs of the resource list over the nearest overlay; each completes
// with nothing when dismissed (barrier, Escape) or when `context` goes.

// Two buttons: `cancel` answers false, `confirm` true (in the error colours
// when `destructive`).
QCoro::Task<std::optional<bool>> askResourceConfirm(QWidget* context, Wording title, Wording text, Wording cancel,
                                                    Wording confirm, bool destructive);
// One text field with a hint; Apply answers its text (Cancel: nothing).
QCoro::Task<std::optional<QString>> askResourceText(QWidget* context, QString title, QString hint);
// One choice among `choices` (`current` marked); answers its index.
QCoro::Task<std::optional<int>> askResourceChoice(QWidget* context, QString title, QStringList choices,
                                                  std::optional<int> current, std::optional<QString> cancel = {});

}  // namespace selvo::ui
