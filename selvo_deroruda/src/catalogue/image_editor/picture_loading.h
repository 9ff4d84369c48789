#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>

class QObject;

namespace selvo::ui::image_editor {

// The picture at `url` through the image cache above `context`; throws
// std::runtime_error when it cannot be fetched or decoded.
QCoro::Task<QImage> loadNetworkPicture(const QObject* context, QString url);

}  // namespace selvo::ui::image_editor
