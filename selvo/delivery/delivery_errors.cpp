#include "selvo/delivery/delivery_errors.h"

namespace selvo {

YalidineApiException::YalidineApiException(std::string message, std::optional<std::string> orderId)
    : DeliveryRefusal(message), m_message(std::move(message)), m_orderId(std::move(orderId))
{
}

std::string YalidineApiException::toString() const
{
    std::string text = "YalidineApiException: " + m_message;
    if (m_orderId)
        text += " (order: " + *m_orderId + ")";
    return text;
}

const char* handoverOutcomeName(HandoverOutcome outcome)
{
    switch (outcome) {
    case HandoverOutcome::sent:
        return "sent";
    case HandoverOutcome::refused:
        return "refused";
    case HandoverOutcome::sentNotRecorded:
        return "sent_not_recorded";
    case HandoverOutcome::unknown:
        return "outcome_unknown";
    case HandoverOutcome::inProgress:
        return "in_progress";
    }
    return "unknown";
}

HandoverException::HandoverException(HandoverOutcome outcome, std::string orderId, std::string message,
                                     std::optional<std::string> tracking)
    : std::runtime_error(std::move(message)), m_outcome(outcome), m_orderId(std::move(orderId)),
      m_tracking(std::move(tracking))
{
}

}  // namespace selvo
