#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"

Q_LOGGING_CATEGORY(courierSendLog, "selvo.ui.courierSend")

namespace selvo::ui {

std::string joinTexts(const std::vector<std::string>& texts, const char* separator)
{
    std::string out;
    for (const auto& text : texts) {
        if (!out.empty())
            out += separator;
        out += text;
    }
    return out;
}

SendFailure sortSendFailure(const std::exception_ptr& failure)
{
    SendFailure sorted;
    try {
        std::rethrow_exception(failure);
    } catch (const SelvoValidationException& e) {
        sorted.kind = SendFailureKind::validation;
        for (const auto& violation : e.errors())
            sorted.messages.push_back(violation.message);
    } catch (const CourierFieldRefusal& e) {
        sorted.kind = SendFailureKind::fields;
        sorted.fields = e.error();
    } catch (const HttpException& e) {
        if (auto read = LaravelValidationError::fromHttpException(e)) {
            sorted.kind = SendFailureKind::fields;
            sorted.fields = std::move(read);
        } else {
            sorted.kind = SendFailureKind::http;
            if (*e.what())
                sorted.message = e.what();
        }
    } catch (const HandoverException& e) {
        sorted.kind = SendFailureKind::handover;
        sorted.outcome = e.outcome();
        sorted.message = e.what();
        sorted.tracking = e.tracking();
    } catch (const DeliveryStateError& e) {
        sorted.kind = SendFailureKind::handover;
        sorted.message = e.what();
    } catch (const std::exception& e) {
        sorted.message = e.what();
    } catch (...) {
        sorted.message = "unknown failure";
    }
    return sorted;
}

}  // namespace selvo::ui
