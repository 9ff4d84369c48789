#include "selvo/delivery/delivery_log.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"

namespace selvo {

Q_LOGGING_CATEGORY(deliveryLog, "selvo.delivery")

std::string describeDeliveryError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        if (e.kind() == HttpException::Kind::Timeout)
            return "time-out";
        if (e.kind() == HttpException::Kind::Transport)
            return "transport failure";
        return "HTTP " + std::to_string(e.statusCode().value_or(0));
    } catch (const SelvoValidationException& e) {
        return "validation error (" + std::to_string(e.errors().size()) + " violations)";
    } catch (const DeliveryStateError& e) {
        return e.what();
    } catch (const DeliveryArgumentError& e) {
        return e.what();
    } catch (const HandoverException& e) {
        return std::string("hand-over ") + handoverOutcomeName(e.outcome());
    } catch (const DeliveryRefusal&) {
        return "refused by the courier";
    } catch (const std::exception&) {
        return "error";
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace selvo
