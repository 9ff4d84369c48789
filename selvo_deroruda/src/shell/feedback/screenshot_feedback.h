#pragma once

#include "selvo_deroruda/src/shell/feedback/feedback_calls.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"
#include "selvo_deroruda/src/kit/core/platform/feedback_entry.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace selvo::ui {

// Wraps the application's routed screens: on request it takes a picture of
// them and opens the feedback form, which sends a ticket with the picture
// and any added files.
class ScreenshotFeedbackWrapper final : public QWidget {
    Q_OBJECT
public:
    enum class Status { idle, capturing, captured, formOpen };

    // Over the SDK's calls.
    explicit ScreenshotFeedbackWrapper(QWidget* child, QWidget* parent = nullptr);
    ScreenshotFeedbackWrapper(QWidget* child, FeedbackCallsRef calls, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] Status status() const { return m_status; }
    // The media picker of the form's "Add files" (the media library's when unset).
    void setMediaPicker(MediaPickFunction picker) { m_picker = std::move(picker); }
    [[nodiscard]] const MediaPickFunction& mediaPicker() const { return m_picker; }

    // The wrapped area as PNG at two image pixels per logical pixel; none on failure.
    [[nodiscard]] std::optional<QByteArray> captureNow() const;
    // Capture (after 100 ms, so a closing menu is gone), then the form above `context`.
    QCoro::Task<> showFeedbackDialog(QWidget* context);
    // Sends one feedback; throws when the ticket was not created (the form stays open).
    QCoro::Task<> handleFeedbackSubmission(QString feedbackText, QStringList attachments,
                                           std::optional<QByteArray> screenshot);

    // The nearest wrapper above `widget`, if any.
    [[nodiscard]] static ScreenshotFeedbackWrapper* of(const QWidget* widget);

signals:
    void statusChanged(Status status);

private:
    void setStatus(Status status);
    QCoro::Task<std::optional<QString>> uploadScreenshot(QByteArray bytes);

    // A send whose answer was lost: what it sent, looked for before it goes again.
    struct LostFeedback {
        QString text;
        QStringList attachments;
        std::optional<QByteArray> screenshot;
        FeedbackCreate body;
        [[nodiscard]] bool sameContent(const LostFeedback& other) const
        {
            return text == other.text && attachments == other.attachments && screenshot == other.screenshot;
        }
    };

    QWidget* m_child;
    FeedbackCallsRef m_calls;
    std::shared_ptr<LostWrite<LostFeedback>> m_lost = std::make_shared<LostWrite<LostFeedback>>();
    Status m_status = Status::idle;
    MediaPickFunction m_picker;
};

namespace ScreenshotFeedbackHelper {
// Opens the feedback form of the wrapper above `context`; fails when there is none.
QCoro::Task<> showFeedbackDialog(QWidget* context);
}  // namespace ScreenshotFeedbackHelper

// The profile menu's way to the form: runs the helper and logs a failure.
class ScreenshotFeedbackEntry final : public FeedbackEntry {
    Q_OBJECT
public:
    using FeedbackEntry::FeedbackEntry;
    void open(QWidget* context) override;
};

// Encodes a picture as PNG (a light compression level, so large captures stay quick).
[[nodiscard]] QByteArray encodeFeedbackPng(const QImage& image);

}  // namespace selvo::ui
