#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_states.h"

#include "selvo_deroruda/src/kit/core/places/algeria_places.h"

#include <array>

namespace selvo::ui {

namespace {

int yalidineZoneOf(int id)
{
    switch (id) {
    case 9: case 16: case 35:
        return 1;
    case 3: case 7: case 12: case 17: case 30: case 39: case 47:
        return 3;
    case 1: case 8: case 11: case 32: case 33: case 37: case 45:
        return 4;
    default:
        return 2;
    }
}

}  // namespace

const std::vector<YalidineState>& yalidineStates()
{
    static const std::vector<YalidineState> table = [] {
        static constexpr std::array<const char*, 48> names = {
            "Adrar", "Chlef", "Laghouat", "Oum El Bouaghi", "Batna", "Béjaïa", "Biskra", "Béchar", "Blida", "Bouira",
            "Tamanrasset", "Tébessa", "Tlemcen", "Tiaret", "Tizi Ouzou", "Alger", "Djelfa", "Jijel", "Sétif", "Saïda",
            "Skikda", "Sidi Bel Abbès", "Annaba", "Guelma", "Constantine", "Médéa", "Mostaganem", "M'Sila", "Mascara",
            "Ouargla", "Oran", "El Bayadh", "Illizi", "Bordj Bou Arreridj", "Boumerdès", "El Tarf", "Tindouf",
            "Tissemsilt", "El Oued", "Khenchela", "Souk Ahras", "Tipaza", "Mila", "Aïn Defla", "Naâma",
            "Aïn Témouchent", "Ghardaïa", "Relizane"};
        std::vector<YalidineState> rows;
        rows.reserve(names.size());
        for (int i = 0; i < int(names.size()); ++i)
            rows.push_back(YalidineState{i + 1, 1, QString::fromUtf8(names[std::size_t(i)]), yalidineZoneOf(i + 1)});
        return rows;
    }();
    return table;
}

std::optional<YalidineState> getYalidineStateById(int id)
{
    for (const YalidineState& row : yalidineStates())
        if (row.id == id)
            return row;
    return std::nullopt;
}

std::optional<QString> yalidineWilayaName(int id)
{
    if (auto row = getYalidineStateById(id))
        return row->name;
    const QList<StateRecord> latin = getAllStates(AlgeriaScript::latin);
    if (id >= 1 && id <= latin.size())
        return latin[id - 1].name;
    return std::nullopt;
}

QString normalizedStateCode(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    while (digits.size() < 2)
        digits.prepend(QLatin1Char('0'));
    return digits;
}

std::optional<int> wilayaNumber(const QString& code)
{
    if (code.isEmpty() || code.size() > 4)
        return std::nullopt;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return code.toInt();
}

}  // namespace selvo::ui
