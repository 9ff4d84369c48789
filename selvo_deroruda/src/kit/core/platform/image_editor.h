#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui {

// Opens a stored picture in the image editor and reports the finished picture
// as PNG bytes (nothing when the user closed the editor). Registered in the
// root scope as holder<ImageEditor>(); until the editor itself is built the
// scope holds none and `of()` gives UnavailableImageEditor, which fails.
class ImageEditor : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> aiAspectRatio;
        QString storeId;
        // The editor's "choose an image" action: the address of the chosen
        // picture, which the editor adds as a layer; nothing when cancelled.
        // Empty: the media library's own picker.
        std::function<QCoro::Task<std::optional<QString>>(QWidget* editor, std::optional<QString> initialPath)>
            pickImage;
    };
    using QObject::QObject;
    virtual QCoro::Task<std::optional<QByteArray>> edit(QWidget* context, QString url, Options options) = 0;
    // The same on a picture given as encoded bytes (PNG, JPEG).
    virtual QCoro::Task<std::optional<QByteArray>> editBytes(QWidget* context, QByteArray bytes, Options options) = 0;

    [[nodiscard]] static ImageEditor* of(const QObject* object);
};

class UnavailableImageEditor final : public ImageEditor {
    Q_OBJECT
public:
    using ImageEditor::ImageEditor;
    QCoro::Task<std::optional<QByteArray>> edit(QWidget* context, QString url, Options options) override;
    QCoro::Task<std::optional<QByteArray>> editBytes(QWidget* context, QByteArray bytes, Options options) override;
};

// Answers from a queue (nothing when empty) and records the addresses opened
// and the options of the last opening.
class FakeImageEditor final : public ImageEditor {
    Q_OBJECT
public:
    using ImageEditor::ImageEditor;
    QCoro::Task<std::optional<QByteArray>> edit(QWidget* context, QString url, Options options) override;
    QCoro::Task<std::optional<QByteArray>> editBytes(QWidget* context, QByteArray bytes, Options options) override;

    std::deque<std::optional<QByteArray>> answers;
    QStringList opened;
    QList<QByteArray> openedBytes;
    Options lastOptions;
};

}  // namespace selvo::ui
