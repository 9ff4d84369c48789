#include "selvo_deroruda/src/core/places/algeria_places.h"

#include "selvo_deroruda/i18n/state_lookup.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/i18n/translation_table.h"

#include <memory>

namespace selvo::ui {

namespace {

using i18n::AppLocale;
using i18n::Translations;
using i18n::TranslationTable;

// The Arabic root gives the wilaya names, the English root the Latin names and
// the one commune table. Both are built once, on first use.
const Translations& root(AppLocale locale)
{
    static const std::unique_ptr<Translations> arabic =
        Translations::create(TranslationTable::parse(i18n::embeddedTable(AppLocale::ar), AppLocale::ar));
    static const std::unique_ptr<Translations> latin =
        Translations::create(TranslationTable::parse(i18n::embeddedTable(AppLocale::en), AppLocale::en));
    return locale == AppLocale::ar ? *arabic : *latin;
}

std::optional<int> decimal(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString padded(qsizetype position)
{
    return QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0'));
}

}  // namespace

QList<StateRecord> getAllStates(AlgeriaScript script)
{
    const QStringList names =
        root(script == AlgeriaScript::arabic ? AppLocale::ar : AppLocale::en).state().names();
    QList<StateRecord> states;
    for (qsizetype i = 0; i < names.size(); ++i)
        states.append(StateRecord{.code = padded(i + 1), .name = names[i]});
    return states;
}

std::optional<StateRecord> getStateByCode(const QString& code)
{
    const std::optional<int> number = decimal(code);
    const QStringList names = root(AppLocale::ar).state().names();
    if (!number || *number < 1 || *number > names.size())
        return std::nullopt;
    return StateRecord{.code = code, .name = i18n::wilayaName(root(AppLocale::ar).state(), QString::number(*number))};
}

QList<CityRecord> getCitiesByStateCode(const QString& code)
{
    const std::optional<int> number = decimal(code);
    const QList<QStringList> cities = root(AppLocale::en).state().cities();
    if (!number || *number < 1 || *number > cities.size())
        return {};
    QList<CityRecord> result;
    const QStringList& names = cities[*number - 1];
    for (qsizetype i = 0; i < names.size(); ++i)
        result.append(CityRecord{.code = padded(i + 1), .name = names[i], .stateCode = code});
    return result;
}

std::optional<CityRecord> getCityByCode(const QString& cityCode, const QString& stateCode, AlgeriaScript)
{
    const int city = decimal(cityCode).value_or(1);
    const int state = decimal(stateCode).value_or(1);
    if (city < 1 || state < 1)
        return std::nullopt;
    const std::optional<QString> name =
        i18n::communeName(root(AppLocale::en).state(), QString::number(state), QString::number(city));
    if (!name)
        return std::nullopt;
    return CityRecord{.code = cityCode, .name = *name, .stateCode = stateCode};
}

}  // namespace selvo::ui
