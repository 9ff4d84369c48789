#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace selvo {

// A courier call made in a state that does not allow it: an order already with
// the courier, a missing tracking id (DeliveryNotLinked), a missing store id. The
// app words the kinds below from its tables; a plain one is the program's own fault.
class DeliveryStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An order whose courier link is no longer the one the caller read (removed,
// changed or made again meanwhile), left as it is. Its text is for the log; the app
// words it from its tables.
class DeliveryLinkChanged final : public DeliveryStateError {
public:
    explicit DeliveryLinkChanged(const std::string& orderId);
};

// An order that holds no parcel of the courier to act on (no tracking or parcel
// id). Its text is for the log; the app words it from its tables.
class DeliveryNotLinked final : public DeliveryStateError {
public:
    // `courier` as it is shown (its own name).
    DeliveryNotLinked(std::string courier, const std::string& line);

    [[nodiscard]] const std::string& courier() const { return m_courier; }

private:
    std::string m_courier;
};

// An order changed meanwhile in what its parcel carries (its customer, address,
// lines or amounts), or cancelled, since the copy a send was made from: nothing
// was sent. Its text is for the log; the app words it from its tables.
class DeliveryOrderChanged final : public DeliveryStateError {
public:
    explicit DeliveryOrderChanged(std::string orderId);

    [[nodiscard]] const std::string& orderId() const { return m_orderId; }

private:
    std::string m_orderId;
};

// An order the courier holds already. Its text is for the log ("Order <id> is
// already sent to <courier>[ (tracking: <id>)]"); the app words it from its tables.
class DeliveryAlreadySent final : public DeliveryStateError {
public:
    // `courier` as it is shown (its own name); `tracking` the parcel id when the courier shows one.
    DeliveryAlreadySent(std::string courier, std::string orderId, std::optional<std::string> tracking = std::nullopt);

    [[nodiscard]] const std::string& courier() const { return m_courier; }
    [[nodiscard]] const std::string& orderId() const { return m_orderId; }
    [[nodiscard]] const std::optional<std::string>& tracking() const { return m_tracking; }

private:
    std::string m_courier;
    std::string m_orderId;
    std::optional<std::string> m_tracking;
};

// Bad arguments of a courier call (empty or unequal bulk lists).
class DeliveryArgumentError final : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The courier said no: nothing was created. Derived errors carry the courier's
// own wording; the hand-over guard clears its journal entry for them.
class DeliveryRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a Yalidine refusal says: Yalidine's own words, or, when it gave none (or
// only the field messages of a validation), the kind the app words.
enum class YalidineRefusalKind {
    said,              // message: Yalidine's words
    parcelNotCreated,  // "Failed to create parcel"
    validation,        // "Validation error", followed by message when it holds the field messages
};

// Yalidine's refusal, with the order it concerns when known.
class YalidineApiException final : public DeliveryRefusal {
public:
    explicit YalidineApiException(std::string message, std::optional<std::string> orderId = std::nullopt,
                                  YalidineRefusalKind kind = YalidineRefusalKind::said);

    [[nodiscard]] YalidineRefusalKind kind() const { return m_kind; }
    // Yalidine's words; for the log, the kind's English text (with them) when it gave none of its own.
    [[nodiscard]] const std::string& message() const { return m_message; }
    // What Yalidine itself said: its words, or a validation's field messages; empty when nothing.
    [[nodiscard]] const std::string& said() const { return m_said; }
    [[nodiscard]] const std::optional<std::string>& orderId() const { return m_orderId; }
    // "YalidineApiException: <message>[ (order: <id>)]"
    [[nodiscard]] std::string toString() const;

private:
    YalidineRefusalKind m_kind;
    std::string m_said;
    std::string m_message;
    std::optional<std::string> m_orderId;
};

// A plain courier failure with a fixed message (Noest "Error!: ...", bulk sends).
class DeliveryError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What became of a hand-over that did not end as "sent and recorded".
enum class HandoverOutcome {
    sent,             // created at the courier and recorded on the order
    refused,          // the courier said no; nothing recorded
    sentNotRecorded,  // created at the courier, the order update failed: a retry records
    unknown,          // no readable answer: a parcel may exist; never resent on its own
    inProgress,       // the order is being handed over in this process right now
};

[[nodiscard]] const char* handoverOutcomeName(HandoverOutcome outcome);

// A hand-over that ended "sent but not recorded", "outcome unknown" or that
// met an order already being handed over.
class HandoverException final : public std::runtime_error {
public:
    HandoverException(HandoverOutcome outcome, std::string orderId, std::string message,
                      std::optional<std::string> tracking = std::nullopt);

    [[nodiscard]] HandoverOutcome outcome() const { return m_outcome; }
    [[nodiscard]] const std::string& orderId() const { return m_orderId; }
    // The courier's parcel identifier, when the courier gave one.
    [[nodiscard]] const std::optional<std::string>& tracking() const { return m_tracking; }

private:
    HandoverOutcome m_outcome;
    std::string m_orderId;
    std::optional<std::string> m_tracking;
};

}  // namespace selvo
