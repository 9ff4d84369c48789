#include "selvo_deroruda/src/kit/core/money_text.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"

namespace selvo::ui {

const QString& dinarSymbol(const i18n::Translations& texts)
{
    return texts.app().general().selectedCurrency().currencySymbol();
}

QString dinarsText(const QString& amount, const i18n::Translations& texts)
{
    return texts.app().general().selectedCurrency().amount(amount);
}

QString currencyShown(const std::string& code, const i18n::Translations& texts)
{
    return code.empty() || code == "DZD" ? dinarSymbol(texts) : QString::fromStdString(code);
}

}  // namespace selvo::ui
