#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"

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
            // The server's words or the transport's (set in the user's language); a
            // bare status line ("HTTP 500") says nothing to the merchant.
            if (const QString said = serverFailureText(failure, QString()); !said.isEmpty())
                sorted.message = said.toStdString();
        }
    } catch (const HandoverException& e) {
        sorted.kind = SendFailureKind::handover;
        sorted.outcome = e.outcome();
        sorted.message = e.what();
        sorted.tracking = e.tracking();
        sorted.handoverText = deliveryStateWording(std::current_exception());
    } catch (const DeliveryStateError& e) {
        sorted.kind = SendFailureKind::handover;
        sorted.message = e.what();
        sorted.changed = dynamic_cast<const DeliveryOrderChanged*>(&e) != nullptr;
        sorted.handoverText = deliveryStateWording(std::current_exception());
    } catch (const DeliveryRefusal& e) {
        sorted.message = e.what();  // the courier's own words
    } catch (...) {
        // The program's own failure: its text is for the log, the dialog words it.
    }
    return sorted;
}

}  // namespace selvo::ui
