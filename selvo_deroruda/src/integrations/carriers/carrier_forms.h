#pragma once

// The form pieces of the carrier dialogs and panels: labelled fields with their
// rules, switch rows, the blue advice card, the URL rule, and the dialog opener.

#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QList>
#include <QString>

#include <vector>

class QLineEdit;
class QWidget;

namespace selvo::ui::integrations {

// A text the same in every language (a company's name).
inline QString fixedText(const char* text)
{
    return QString::fromUtf8(text);
}

// The texts the carriers' cards and dialogs share, of `texts`' language.
using CarrierTexts = i18n::TranslationsIntegrationsSimpleCarriersAr;
[[nodiscard]] const CarrierTexts& carrierTexts(const i18n::Translations& texts);
[[nodiscard]] const CarrierTexts& carrierTexts(const QWidget* context);
// One of them, read again on a language switch.
[[nodiscard]] Wording carrierWording(const QString& (CarrierTexts::*text)() const);

// The texts below follow a language change when given as functions of the texts.
struct CarrierFieldOptions {
    QString name;
    Wording label;
    Wording hint;
    QString text;
    std::vector<YalidineRule> rules;
    bool live = true;     // checks itself once edited
    bool masked = false;  // a secret: hidden, with an eye (<name>Reveal) that shows it
    bool leftToRight = false;  // an address or an id: reads left to right in every language (a secret does too)
    Wording note;         // a help line under the field
};
[[nodiscard]] YalidineTextField* carrierField(CarrierFieldOptions options, QWidget* parent = nullptr);
// A carrier field as a refusal over a teammate's change names it: `key` in the
// member, the field's label, and its value left out for a masked one.
[[nodiscard]] NamedField namedField(std::string key, const YalidineTextField* field);
[[nodiscard]] YalidineSwitchRow* carrierSwitch(const QString& name, Wording title, Wording subtitle, bool on,
                                               QWidget* parent = nullptr);
[[nodiscard]] QWidget* carrierAdvice(Wording text, QWidget* parent = nullptr);
[[nodiscard]] QWidget* carrierText(Wording text, const QString& name, QWidget* parent = nullptr);
// A column of the widgets, `spacing` apart.
[[nodiscard]] QWidget* carrierColumn(const QList<QWidget*>& children, int spacing = 16);

// The kit's URL rule with `message`.
// `trimmed`: the text is checked without its surrounding blanks.
[[nodiscard]] YalidineRule urlRule(Wording message, bool trimmed = false);

// The required rule with the validators' text of the context's language.
[[nodiscard]] YalidineRule requiredRule();
// An Ecotrack company's address: usable, or the connection wizard's message of why not.
[[nodiscard]] YalidineRule ecotrackHostRule();
[[nodiscard]] Wording urlMessage();

// The line edit of a one-line field.
[[nodiscard]] QLineEdit* lineOf(YalidineTextField* field);

// Checks every field; true when all pass (each shows its message).
bool checkFields(const QList<YalidineTextField*>& fields);

// Opens a form dialog named `name` on the root overlay.
FormDialog* openCarrierDialog(QWidget* context, FormDialog::Options options, const QString& name);

}  // namespace selvo::ui::integrations
