#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_errors.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_places.h"

#include <algorithm>

namespace selvo::ui {

LaravelValidationError laravelErrorOfValidation(const SelvoValidationException& e)
{
    LaravelValidationError::FieldErrors fields;
    for (const SelvoViolation& v : e.errors()) {
        if (!v.field)
            continue;
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == *v.field; });
        if (it != fields.end())
            it->second = {v.message};
        else
            fields.emplace_back(*v.field, std::vector<std::string>{v.message});
    }
    const std::string first = e.errors().empty() ? std::string(e.what()) : e.errors().front().message;
    return LaravelValidationError(first, std::move(fields));
}

YalidineSendOutcome yalidineSendOutcome(const std::exception_ptr& failure, const QString& unexpected)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const SelvoValidationException& e) {
        return {laravelErrorOfValidation(e), std::nullopt};
    } catch (const HttpException& e) {
        if (auto read = LaravelValidationError::fromHttpException(e))
            return {*read, std::nullopt};
        const QString own = QString::fromUtf8(e.what());
        return {std::nullopt, own.isEmpty() ? unexpected : own};
    } catch (const YalidineApiException& e) {
        // Yalidine's own refusal stays readable in the open panel.
        return {LaravelValidationError(e.message(), {}), std::nullopt};
    } catch (const HandoverException& e) {
        return {LaravelValidationError(e.what(), {}), std::nullopt};
    } catch (const DeliveryStateError& e) {
        return {LaravelValidationError(e.what(), {}), std::nullopt};
    } catch (const std::exception& e) {
        qCWarning(yalidineSendLog) << "Unexpected error:" << e.what();
    } catch (...) {
        qCWarning(yalidineSendLog) << "Unexpected error";
    }
    return {std::nullopt, unexpected};
}

SelvoValidationException inlineErrorForForm(const LaravelValidationError& error)
{
    std::vector<SelvoViolation> lines{SelvoViolation{error.message(), std::nullopt, std::nullopt}};
    for (const auto& [field, messages] : error.errors()) {
        std::string joined;
        for (const auto& m : messages)
            joined += (joined.empty() ? "" : ", ") + m;
        lines.push_back(SelvoViolation{"• " + joined, std::nullopt, field});
    }
    return SelvoValidationException(std::move(lines));
}

}  // namespace selvo::ui
