#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

class QWidget;

namespace selvo::ui::media {

// A dialog titled `title` over `body` with text buttons; the index of the
// button pressed, or -1 when dismissed. The last button is filled, in the
// error colour when `destructive`.
QCoro::Task<int> askWithButtons(QWidget* context, QString title, QWidget* body, QStringList buttons,
                                bool destructive, QString objectName);

// The delete question of the media screens: true only for "Delete".
QCoro::Task<bool> askDeleteConfirmation(QWidget* context, QWidget* body);

}  // namespace selvo::ui::media
