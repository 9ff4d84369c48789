#pragma once

#include "selvo_deroruda/src/kit/core/utilities/csv_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {

// One in-memory file handed to the share layer.
struct SharedFile final {
    QByteArray bytes;
    QString mimeType;
    QString name;
};

// Hands a file and a text to the platform. Registered in the root scope as
// holder<SharePlugin>(); without one the desktop layer below is used.
class SharePlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Failures reach the caller.
    virtual QCoro::Task<> share(QWidget* context, std::optional<SharedFile> file, QString text) = 0;

    [[nodiscard]] static SharePlugin* of(const QObject* object);
};

// The desktop has no share sheet: the file is saved where the merchant
// chooses and the text goes on the clipboard.
class DesktopSharePlugin final : public SharePlugin {
    Q_OBJECT
public:
    // An empty chooser asks with the save-file dialog over the context's window.
    explicit DesktopSharePlugin(SavePathChooser chooser = {}, QObject* parent = nullptr);
    QCoro::Task<> share(QWidget* context, std::optional<SharedFile> file, QString text) override;

private:
    SavePathChooser m_chooser;
};

// Records what was shared (tests).
class RecordingSharePlugin final : public SharePlugin {
    Q_OBJECT
public:
    using SharePlugin::SharePlugin;
    QCoro::Task<> share(QWidget*, std::optional<SharedFile> file, QString text) override
    {
        shared.push_back({std::move(file), std::move(text)});
        co_return;
    }
    struct Entry {
        std::optional<SharedFile> file;
        QString text;
    };
    std::vector<Entry> shared;
};

}  // namespace selvo::ui
