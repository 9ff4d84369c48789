#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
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

namespace {

// A hand-over outcome of the guard, worded from the tables.
Wording handoverOutcomeText(HandoverOutcome outcome, const std::optional<std::string>& tracking)
{
    return [outcome, tracking = QString::fromStdString(tracking.value_or(""))](const i18n::Translations& t) {
        const auto& p = t.app().orders().dialogs().parcelSend();
        switch (outcome) {
        case HandoverOutcome::sentNotRecorded:
            return p.createdNotRecorded(tracking);
        case HandoverOutcome::inProgress:
            return p.beingSentNow();
        default:
            return p.outcomeUnknown();
        }
    };
}

}  // namespace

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
        sorted.handoverText = handoverOutcomeText(e.outcome(), e.tracking());
    } catch (const DeliveryStateError& e) {
        sorted.kind = SendFailureKind::handover;
        sorted.message = e.what();
        sorted.handoverText = deliveryStateWording(std::current_exception());
    } catch (const std::exception& e) {
        sorted.message = e.what();
    } catch (...) {
        sorted.message = "unknown failure";
    }
    return sorted;
}

}  // namespace selvo::ui
