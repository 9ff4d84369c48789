#pragma once

#include "selvo/feedbacks/feedback.h"
#include "selvo/feedbacks/feedback_create.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::feedback {

// The description's first failing rule, or none when it may be sent.
[[nodiscard]] std::optional<QString> descriptionError(const QString& text, const i18n::Translations& texts);
// The ticket's title: the first 50 characters (then "..."), line breaks as spaces.
[[nodiscard]] QString generateFeedbackTitle(const QString& text);
// Whether an attachment address names a picture (by its extension, any case).
[[nodiscard]] bool isImageAttachment(const QString& url);
// The part of an address after its last "/".
[[nodiscard]] QString lastPathPart(const QString& url);
// "platform", "timestamp" and "screen_size" (logical size after the zoom, "1280.0x720.0").
[[nodiscard]] Json deviceInfo(std::optional<QSizeF> screenSize, const QDateTime& now);

struct FeedbackSubmission {
    QString text;                          // trimmed description
    QStringList attachments;               // added files, in order
    std::optional<QString> screenshotUrl;  // the uploaded screenshot, if any
    std::optional<std::string> userId;
    Json deviceInfo;
    QDateTime now;
};
// The ticket sent to POST /feedbacks.
[[nodiscard]] FeedbackCreate feedbackCreateOf(const FeedbackSubmission& submission);
// The ticket among `listed` that `sent` made: the same details and submission time.
[[nodiscard]] std::optional<Feedback> ticketOf(const std::vector<Feedback>& listed, const FeedbackCreate& sent);

}  // namespace selvo::ui::feedback
