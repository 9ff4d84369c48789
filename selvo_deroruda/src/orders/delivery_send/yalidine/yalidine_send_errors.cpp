#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_errors.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_default_request.h"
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

QString yalidineRefusalText(const YalidineApiException& refusal, const i18n::Translations& texts)
{
    const auto& h = texts.yalidine().handover();
    const QString said = QString::fromStdString(refusal.said());
    switch (refusal.kind()) {
    case YalidineRefusalKind::said:
        break;
    case YalidineRefusalKind::parcelNotCreated:
        return said.isEmpty() ? h.parcelNotCreated() : said;
    case YalidineRefusalKind::validation:
        return said.isEmpty() ? h.validationError() : h.validationErrorOf(said);
    }
    return said;
}

std::optional<Wording> yalidineRefusalWording(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const YalidineApiException& e) {
        if (e.kind() != YalidineRefusalKind::said)
            return Wording([e](const i18n::Translations& t) { return yalidineRefusalText(e, t); });
    } catch (...) {
    }
    return std::nullopt;
}

Wording yalidineRequestWording(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const YalidineRequestError& e) {
        if (e.kind() == YalidineRequestError::Kind::noCenters)
            return QString::fromUtf8(e.what());  // the options' text, in the language asked
        if (e.kind() == YalidineRequestError::Kind::notConnected)
            return [](const i18n::Translations& t) { return t.yalidine().bulkSend().yalidineIsNotConnectedToStore(); };
    } catch (...) {
    }
    return deliveryFailureWording(failure, QStringLiteral("\n"));
}

YalidineSendOutcome yalidineSendOutcome(const std::exception_ptr& failure, const i18n::Translations& texts)
{
    if (!failure)
        return {};
    const QString unexpected = texts.yalidine().dialog().unexpectedErrorOccurred();
    const auto& handover = texts.yalidine().handover();
    try {
        std::rethrow_exception(failure);
    } catch (const SelvoValidationException& e) {
        return {laravelErrorOfValidation(e), std::nullopt};
    } catch (const HttpException& e) {
        if (auto read = LaravelValidationError::fromHttpException(e))
            return {*read, std::nullopt};
        // The server's or the transport's words; a bare status line says nothing.
        return {std::nullopt, serverFailureText(failure, unexpected)};
    } catch (const YalidineApiException& e) {
        // Yalidine's own refusal stays readable in the open panel.
        return {LaravelValidationError(yalidineRefusalText(e, texts).toStdString(), {}), std::nullopt};
    } catch (const HandoverException& e) {
        const QString told = e.outcome() == HandoverOutcome::sentNotRecorded
                                 ? handover.sentNotRecorded(QString::fromStdString(e.tracking().value_or("")))
                             : e.outcome() == HandoverOutcome::inProgress ? handover.inProgress()
                                                                          : handover.outcomeUnknown();
        return {LaravelValidationError(told.toStdString(), {}), std::nullopt};
    } catch (const DeliveryStateError& e) {
        return {LaravelValidationError(deliveryStateText(e, texts).toStdString(), {}), std::nullopt};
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
