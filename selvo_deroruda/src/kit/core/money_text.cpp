#include "selvo_deroruda/src/kit/core/money_text.h"

#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"

#include "selvo/stores/store_configs.h"

#include <QLocale>

#include <cmath>

namespace selvo::ui {

const QString& dinarSymbol(const i18n::Translations& texts)
{
    return texts.app().general().selectedCurrency().currencySymbol();
}

QString dinarsText(const QString& amount, const i18n::Translations& texts)
{
    return texts.app().general().selectedCurrency().amount(amount);
}

QString dinarsDigits(double amount, const i18n::Translations& texts)
{
    const double whole = std::round(amount);
    if (!std::isfinite(whole) || whole == 0)
        return QStringLiteral("0");
    return i18n::formattingLocale(texts.locale()).toString(whole, 'f', 0);
}

QString dinarsText(double amount, const i18n::Translations& texts)
{
    return dinarsText(dinarsDigits(amount, texts), texts);
}

QString dinarsDecimalDigits(double amount, const i18n::Translations& texts)
{
    const double cents = std::round(amount * 100);
    if (!std::isfinite(cents) || std::fmod(cents, 100) == 0)
        return dinarsDigits(amount, texts);
    return i18n::formattingLocale(texts.locale()).toString(cents / 100, 'f', QLocale::FloatingPointShortest);
}

QString currencyShown(const std::string& code, const i18n::Translations& texts)
{
    return code.empty() || code == "DZD" ? dinarSymbol(texts) : QString::fromStdString(code);
}

QString currencySymbolShown(const std::string& code, const std::string& symbol, const i18n::Translations& texts)
{
    if (code == "DZD")
        return dinarSymbol(texts);
    return QString::fromStdString(symbol.empty() ? code : symbol);
}

QString currencyNameShown(const std::string& code, const std::string& name, const i18n::Translations& texts)
{
    if (const QString* known = texts.app().general().currencyNames().textByKey(QString::fromStdString(code).toLower()))
        return *known;
    return QString::fromStdString(name.empty() ? code : name);
}

QString storeCurrencySymbol(const std::optional<StoreConfigs>& configs, const i18n::Translations& texts)
{
    const std::optional<StoreCurrencyConfig> currency = getCurrency(configs);
    return currency ? currencySymbolShown(currency->code, currency->symbol, texts) : QString();
}

}  // namespace selvo::ui
