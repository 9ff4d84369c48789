#include "selvo/delivery/delivery_errors.h"

namespace selvo {

namespace {

std::string alreadySentLine(const std::string& courier, const std::string& orderId, const std::optional<std::string>& tracking)
{
    std::string line = "Order " + orderId + " is already sent to " + courier;
    if (tracking)
        line += " (tracking: " + *tracking + ")";
    return line;
}

std::string yalidineRefusalLine(YalidineRefusalKind kind, const std::string& said)
{
    switch (kind) {
    case YalidineRefusalKind::said:
        break;
    case YalidineRefusalKind::parcelNotCreated:
        return said.empty() ? std::string("Failed to create parcel") : said;
    case YalidineRefusalKind::validation:
        return said.empty() ? std::string("Validation error") : "Validation error: " + said;
    }
    return said;
}

}  // namespace

DeliveryLinkChanged::DeliveryLinkChanged(const std::string& orderId)
    : DeliveryStateError("The delivery link of order " + orderId + " changed meanwhile: it was left as it is")
{
}

DeliveryNotLinked::DeliveryNotLinked(std::string courier, const std::string& line)
    : DeliveryStateError(line), m_courier(std::move(courier))
{
}

DeliveryOrderChanged::DeliveryOrderChanged(std::string orderId)
    : DeliveryStateError("Order " + orderId + " changed meanwhile: nothing was sent"), m_orderId(std::move(orderId))
{
}

DeliveryAlreadySent::DeliveryAlreadySent(std::string courier, std::string orderId, std::optional<std::string> tracking)
    : DeliveryStateError(alreadySentLine(courier, orderId, tracking)), m_courier(std::move(courier)),
      m_orderId(std::move(orderId)), m_tracking(std::move(tracking))
{
}

YalidineApiException::YalidineApiException(std::string message, std::optional<std::string> orderId,
                                           YalidineRefusalKind kind)
    : DeliveryRefusal(yalidineRefusalLine(kind, message)), m_kind(kind), m_said(std::move(message)),
      m_message(yalidineRefusalLine(kind, m_said)), m_orderId(std::move(orderId))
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
