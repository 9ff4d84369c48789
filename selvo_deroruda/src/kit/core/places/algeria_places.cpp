#include "selvo_deroruda/src/kit/core/places/algeria_places.h"

#include "selvo_deroruda/i18n/state_lookup.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/i18n/translation_table.h"

#include <iterator>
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
    static const std::unique_ptr<Translations> arabic = Translations::create(TranslationTable::embedded(AppLocale::ar));
    static const std::unique_ptr<Translations> latin = Translations::create(TranslationTable::embedded(AppLocale::en));
    return locale == AppLocale::ar ? *arabic : *latin;
}

// The wilaya table of the lookups, in code order. The Arabic names of 02 and
// 06 keep their one leading space; the translation list keeps its own forms.
struct WilayaRow {
    const char16_t* arabic;
    const char16_t* latin;
};
constexpr WilayaRow kWilayas[] = {
    {u"أدرار", u"Adrar"},
    {u" الشلف", u"Chlef"},
    {u"الأغواط", u"Laghouat"},
    {u"أم البواقي", u"Oum el bouaghi"},
    {u"باتنة", u"Batna"},
    {u" بجاية", u"Bejaia"},
    {u"بسكرة", u"Biskra"},
    {u"بشار", u"Bechar"},
    {u"البليدة", u"Blida"},
    {u"البويرة", u"Bouira"},
    {u"تمنراست", u"Tamanrasset"},
    {u"تبسة", u"Tebessa"},
    {u"تلمسان", u"Tlemcen"},
    {u"تيارت", u"Tiaret"},
    {u"تيزي وزو", u"Tizi ouzou"},
    {u"الجزائر", u"Alger"},
    {u"الجلفة", u"Djelfa"},
    {u"جيجل", u"Jijel"},
    {u"سطيف", u"Setif"},
    {u"سعيدة", u"Saida"},
    {u"سكيكدة", u"Skikda"},
    {u"سيدي بلعباس", u"Sidi bel abbes"},
    {u"عنابة", u"Annaba"},
    {u"قالمة", u"Guelma"},
    {u"قسنطينة", u"Constantine"},
    {u"المدية", u"Medea"},
    {u"مستغانم", u"Mostaganem"},
    {u"المسيلة", u"Msila"},
    {u"معسكر", u"Mascara"},
    {u"ورقلة", u"Ouargla"},
    {u"وهران", u"Oran"},
    {u"البيض", u"El bayadh"},
    {u"إليزي", u"Illizi"},
    {u"برج بوعريريج", u"Bordj bou arreridj"},
    {u"بومرداس", u"Boumerdes"},
    {u"الطارف", u"El tarf"},
    {u"تندوف", u"Tindouf"},
    {u"تيسمسيلت", u"Tissemsilt"},
    {u"الوادي", u"El oued"},
    {u"خنشلة", u"Khenchela"},
    {u"سوق أهراس", u"Souk ahras"},
    {u"تيبازة", u"Tipaza"},
    {u"ميلة", u"Mila"},
    {u"عين الدفلة", u"Ain defla"},
    {u"النعامة", u"Naama"},
    {u"عين تيموشنت", u"Ain temouchent"},
    {u"غرداية", u"Ghardaia"},
    {u"غليزان", u"Relizane"},
    {u"تيميمون", u"Timimoun"},
    {u"برج باجي مختار", u"Bordj badji mokhtar"},
    {u"أولاد جلال", u"Ouled djellal"},
    {u"بني عباس", u"Beni abbes"},
    {u"عين صالح", u"In salah"},
    {u"عين قزام", u"In guezzam"},
    {u"تقرت", u"Touggourt"},
    {u"جانت", u"Djanet"},
    {u"المغير", u"El meghaier"},
    {u"المنيعة", u"El menia"},
};

QString wilayaNameOf(int number, AlgeriaScript script)
{
    const WilayaRow& row = kWilayas[number - 1];
    return QString::fromUtf16(script == AlgeriaScript::arabic ? row.arabic : row.latin);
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
    QList<StateRecord> states;
    for (int i = 1; i <= int(std::size(kWilayas)); ++i)
        states.append(StateRecord{.code = padded(i), .name = wilayaNameOf(i, script)});
    return states;
}

QStringList wilayaNames(const i18n::Translations& t)
{
    return t.state().names();
}

std::optional<StateRecord> getStateByCode(const QString& code)
{
    const std::optional<int> number = decimal(code);
    if (!number || *number < 1 || *number > int(std::size(kWilayas)))
        return std::nullopt;
    return StateRecord{.code = code, .name = wilayaNameOf(*number, AlgeriaScript::arabic)};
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

QString localizedName(const std::string& name, const std::optional<OrderedMap<std::string>>& locales, const QString& language)
{
    if (!locales || locales->empty())
        return QString::fromStdString(name);
    if (const std::string* found = locales->find(language.toStdString()))
        return QString::fromStdString(*found);
    if (const std::string* english = locales->find("en"))
        return QString::fromStdString(*english);
    return QString::fromStdString(name);
}

}  // namespace selvo::ui
