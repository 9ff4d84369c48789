#pragma once

#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace selvo::ui {

struct UploaderInitialState {
    bool operator==(const UploaderInitialState&) const = default;
};
struct UploaderUploadingState {
    double progress = 0;  // the fraction sent, not clamped
    std::optional<QStringList> urls;
    bool operator==(const UploaderUploadingState& other) const
    {
        // NaN progress (a total of 0) compares equal to itself, so it rebuilds once.
        const bool sameProgress = progress == other.progress || (progress != progress && other.progress != other.progress);
        return sameProgress && urls == other.urls;
    }
};
struct UploaderUploadedState {
    QStringList urls;
    int revision = 0;
    bool operator==(const UploaderUploadedState&) const = default;
};
struct UploaderErrorState {
    Wording message;  // read in the language shown
    int revision = 0;  // each failure its own state
    bool operator==(const UploaderErrorState& other) const { return revision == other.revision; }
};
using UploaderState = std::variant<UploaderInitialState, UploaderUploadingState, UploaderUploadedState,
                                   UploaderErrorState>;

// Runs one image upload at a time and publishes its progress as states;
// `stateChanged` fires only for a different state.
class UploaderCubit final : public QObject {
    Q_OBJECT
public:
    explicit UploaderCubit(QObject* parent = nullptr);
    ~UploaderCubit() override;

    [[nodiscard]] const UploaderState& state() const { return m_state; }

    // Lets the user pick one image (the chooser above `context`) and stores it.
    QCoro::Task<> upload(QWidget* context);
    QCoro::Task<> uploadImageByte(QByteArray bytes);
    void setUploaded(QStringList urls);
    void remove();
    // Aborts the upload under way (its later result is ignored) and goes idle.
    void cancel();
    // Aborts the upload under way and puts `previous` back as it was (no new
    // revision), for an edit whose upload was given up.
    void restore(UploaderState previous);
    [[nodiscard]] bool isUploading() const { return std::holds_alternative<UploaderUploadingState>(m_state); }

signals:
    void stateChanged(const UploaderState& state);

private:
    void emitState(UploaderState state);
    int nextRevision() { return ++m_revision; }
    // The progress of `request`'s upload, shown while it is current.
    std::function<void(qint64, qint64)> progressOf(const ScopedRequest& request);
    void finishAttempt(std::optional<QStringList> urls, std::optional<Wording> error);

    UploaderState m_state = UploaderInitialState{};
    int m_revision = 0;
    int m_failures = 0;
    RequestScope m_uploading;  // one upload at a time: a new one, cancel or restore aborts the last
};

}  // namespace selvo::ui
