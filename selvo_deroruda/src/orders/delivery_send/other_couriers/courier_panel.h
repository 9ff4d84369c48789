#pragma once

#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"

#include <QString>

class QWidget;

namespace selvo::ui {

// Opens a form frame laid out in place inside the standard side panel (a sheet on
// narrow windows), named for tests; its submit reads "Send" unless the options name it.
void openCourierFormPanel(QWidget* context, FormDialog::Options options, const QString& name, int width = 520);

// The texts of the failure snack bars of the Noest and Procolis sends.
// Read in the language of the moment each bar shows, and again on a switch.
struct CourierFailureTexts final {
    Wording error;    // "Error", followed by ": " and the violations
    Wording unknown;  // "Unknown error"
    Wording sent;     // the success text, for a parcel created but not recorded
};
// One snack bar at `where` (taken before the send: its panel or list, else
// their window once they went) for a failed send; a parcel created at the
// courier is reported as sent, with the guard's note that the order lacks its
// record.
void reportCourierFailure(const OutcomePlace& where, const SendFailure& failure, const CourierFailureTexts& texts);


}  // namespace selvo::ui

#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"

namespace selvo::i18n {
class TranslationsAppOrdersDialogsNoestAr;
}

namespace selvo::ui {

// The Noest form's texts, which the Zimou form shares.
[[nodiscard]] const i18n::TranslationsAppOrdersDialogsNoestAr& noestTexts(const i18n::Translations& t);

// At most `limit` characters; an empty text passes (an optional field).
[[nodiscard]] YalidineRule optionalMaxLength(const YalidineRules& rules, int limit);
// A field's words in each language: its label, its checks made with that
// language's rules, its hint.
using CourierChecks = std::function<std::vector<YalidineRule>(const YalidineRules&)>;
[[nodiscard]] YalidineWording courierWords(YalidineText label, CourierChecks checks = {}, YalidineText hint = {});
// Two widgets side by side from 500 pixels of window width up, else stacked.
[[nodiscard]] QWidget* courierPair(QWidget* first, QWidget* second, bool sideBySide);

}  // namespace selvo::ui
