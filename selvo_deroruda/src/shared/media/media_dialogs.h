#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class QWidget;

namespace selvo::ui::media {

// A dialog titled `title` over `body` with text buttons; the index of the
// button pressed, or -1 when dismissed. The last button is filled, in the
// error colour when `destructive`. The title and the buttons follow the
// language while it is open.
QCoro::Task<int> askWithButtons(QWidget* context, Wording title, QWidget* body, QList<Wording> buttons,
                                bool destructive, QString objectName);

// The delete question of the media screens: true only for "Delete".
QCoro::Task<bool> askDeleteConfirmation(QWidget* context, QWidget* body);

}  // namespace selvo::ui::media
