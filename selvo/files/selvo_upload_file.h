#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace selvo {

// A file handed to an upload: its name (with the extension), size and content.
struct SelvoUploadFile final {
    QString name;
    qint64 size = 0;
    QByteArray bytes;

    bool operator==(const SelvoUploadFile&) const = default;
};

// Receives the bytes sent so far and the total of an upload.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

}  // namespace selvo
