#pragma once

#include "selvo_deroruda/src/shared/media/uploader_cubit.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace selvo::ui {

// Gives a screen its own UploaderCubit: `builder` makes the content for each
// state (cross-faded into the last one), `onUploaded` runs once for every new
// uploaded state. Content below finds the cubit with Uploader::cubitOf.
class Uploader final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* parent, const UploaderState& state)>;
    using UploadedCallback = std::function<void(const QStringList& urls)>;

    Uploader(Builder builder, UploadedCallback onUploaded, QWidget* parent = nullptr);

    [[nodiscard]] UploaderCubit* cubit() const { return m_cubit; }
    [[nodiscard]] QWidget* content() const { return m_content; }
    // The cubit of the nearest Uploader above `widget`, if any.
    [[nodiscard]] static UploaderCubit* cubitOf(const QWidget* widget);

private:
    void render();

    Builder m_builder;
    UploadedCallback m_onUploaded;
    UploaderCubit* m_cubit;
    QPointer<QWidget> m_content;
};

}  // namespace selvo::ui
