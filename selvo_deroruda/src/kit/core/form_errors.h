#pragma once

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace selvo {
class HttpException;
}

namespace selvo::ui {

// What a form shows after a failed submit: the server's validation error as it
// came (an HTTP 422 answer with violations is read as one), or, for any other
// failure, a validation error holding the single generic message.
[[nodiscard]] SelvoValidationException validationErrorFrom(std::exception_ptr error, const QString& genericMessage);

[[nodiscard]] QStringList messagesOf(const SelvoValidationException& error);

// What a failed write shows: a 422's messages joined by line breaks, else `generic`.
[[nodiscard]] QString saveFailureText(const std::exception_ptr& error, const QString& generic);
// The same, but a request that got no answer says why in the transport's text
// (set in the user's language); an answer's bare status line ("HTTP 500") or
// another failure's English text gives `generic`.
[[nodiscard]] QString failureText(const std::exception_ptr& error, const QString& generic);
// The server's own words in an answer: its body's "message", or empty when it gives none.
[[nodiscard]] QString serverMessage(const HttpException& error);
// The same as failureText, but an answer whose body gives a "message" shows the server's own words.
[[nodiscard]] QString serverFailureText(const std::exception_ptr& error, const QString& generic);
// A failure worded by the code that met it (a text built around the server's
// words): failureWording, and so the form frames, read it as it is worded. A
// kind of failure its callers tell apart derives from it.
class WordedFailure : public std::exception {
public:
    explicit WordedFailure(Wording why) : m_why(std::move(why)) {}
    [[nodiscard]] const Wording& wording() const { return m_why; }
    [[nodiscard]] const char* what() const noexcept override { return "worded failure"; }

private:
    Wording m_why;
};

// What a merchant reads of a failure, in the language of the moment it is read:
// a WordedFailure's wording, else serverFailureText with "Something went wrong"
// for what says nothing to them (a status line, a program's own English text).
[[nodiscard]] Wording failureWording(const std::exception_ptr& error);

// A text of an AI action's failure result as the merchant reads it: the
// server's words, or none where the SDK wrote it itself (its fixed English for a
// failed request or check, a status line).
[[nodiscard]] std::optional<QString> actionServerWords(const std::optional<std::string>& text);
// The same, else `fallback`: the screen's own text for that failure.
[[nodiscard]] Wording actionFailureWording(const std::optional<std::string>& text, Wording fallback);

// Whether a failed write may have been carried out all the same: no answer came
// (no connection, a time-out), the server failed (5xx), or a success answer
// could not be read. A refusal (4xx) changed nothing.
[[nodiscard]] bool mayHaveLanded(const std::exception_ptr& failure);

}  // namespace selvo::ui
