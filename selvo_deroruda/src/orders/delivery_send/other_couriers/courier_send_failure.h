#pragma once

// The failures of a courier send, sorted by kind once for every dialog of this
// folder: a refused order update, a readable field-error answer, any other HTTP
// failure, a hand-over outcome of the guard, anything else.

#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/ecomanager/ecomanager_service.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(courierSendLog)

namespace selvo::ui {

enum class SendFailureKind {
    validation,  // the order update recording the hand-over was refused
    fields,      // an answer read as field errors
    http,        // any other failure of the HTTP call
    handover,    // the guard: unknown outcome, created but not recorded, in progress, already sent
    other,
};

struct SendFailure final {
    SendFailureKind kind = SendFailureKind::other;
    std::vector<std::string> messages;           // validation: the violations' messages
    std::optional<LaravelValidationError> fields;  // fields
    // http: the server's or the transport's words; handover: the text for the log; other:
    // the courier's words of a refusal. None when it said nothing the merchant can read.
    std::optional<std::string> message;
    std::optional<HandoverOutcome> outcome;      // handover; none for "already sent"
    std::optional<std::string> tracking;         // handover: the parcel the courier gave
    Wording handoverText;                        // handover: what to tell, in the language it shows in
    bool changed = false;                        // handover: the order changed meanwhile, nothing was sent
    // Created at the courier (the order may lack its record): report it as sent.
    [[nodiscard]] bool created() const { return outcome == HandoverOutcome::sentNotRecorded; }
};

[[nodiscard]] SendFailure sortSendFailure(const std::exception_ptr& failure);

[[nodiscard]] inline QString courierText(const std::string& text) { return QString::fromStdString(text); }

// `separator`-joined texts.
[[nodiscard]] std::string joinTexts(const std::vector<std::string>& texts, const char* separator);

}  // namespace selvo::ui
