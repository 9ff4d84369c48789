#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_stations.h"

#include <algorithm>

namespace selvo::ui {

namespace {

struct StationRow {
    const char* key;
    const char* code;
    const char* name;
};

constexpr StationRow kNoestStationRows[] = {
    {"01A", "1A", "Adrar"},
    {"02A", "2A", "Chlef"},
    {"03A", "3A", "Laghouat"},
    {"03B", "3B", "Laghouat (Aflou)"},
    {"04A", "4A", "Oum El Bouaghi (Ain Mlila)"},
    {"05A", "5A", "Batna"},
    {"05B", "5B", "Batna (Barika)"},
    {"06A", "6A", "Bejaïa"},
    {"06B", "6B", "Bejaïa (Akbou)"},
    {"07A", "7A", "Biskra"},
    {"08A", "8A", "Béchar"},
    {"09A", "9A", "Blida"},
    {"09B", "9B", "Blida « Boufarik »"},
    {"10A", "10A", "Bouira"},
    {"11A", "11A", "Tamanrasset"},
    {"12A", "12A", "Tébessa"},
    {"13A", "13A", "Tlemcen"},
    {"13B", "13B", "Tlemcen (Maghnia)"},
    {"14A", "14A", "Tiaret"},
    {"15A", "15A", "Tizi Ouzou"},
    {"15B", "15B", "Tizi Ouzou (Azazga)"},
    {"16A", "16A", "Alger « Bir mourad Rais »"},
    {"16B", "16B", "Alger « Bab Ezzouar »"},
    {"16C", "16C", "Alger « Chéraga »"},
    {"16D", "16D", "Alger « Reghaia »"},
    {"16E", "16E", "Alger « Centre - Sacré-Cœur »"},
    {"16F", "16F", "Alger « Baba Hassen »"},
    {"16G", "16G", "Alger « Baraki »"},
    {"17A", "17A", "Djelfa"},
    {"18A", "18A", "Jijel"},
    {"19A", "19A", "Sétif"},
    {"19B", "19B", "Sétif (El Eulma)"},
    {"19C", "19C", "Sétif (Ain Oulmene)"},
    {"19RE", "19RE", "Sétif (Guidjel)"},
    {"20A", "20A", "Saïda"},
    {"21A", "21A", "Skikda"},
    {"22A", "22A", "Sidi bel abbès"},
    {"23A", "23A", "Annaba"},
    {"24A", "24A", "Guelma"},
    {"25A", "25A", "Constantine (Zouaghi)"},
    {"25B", "25B", "Constantine (Ali Mendjeli)"},
    {"25C", "25C", "Constantine"},
    {"26A", "26A", "Médéa"},
    {"27A", "27A", "Mostaganem"},
    {"28A", "28A", "M'sila"},
    {"28B", "28B", "M'sila (Bousaada)"},
    {"29A", "29A", "Mascara (Mohammadia)"},
    {"29B", "29B", "Mascara (Ville)"},
    {"30A", "30A", "Ouargla"},
    {"31A", "31A", "Oran (Maraval)"},
    {"31B", "31B", "Oran (Bir El Djir)"},
    {"31C", "31C", "Oran (Gambita)"},
    {"32A", "32A", "El Bayadh"},
    {"33A", "33A", "Illizi"},
    {"34A", "34A", "Bordj Bou Arreridj"},
    {"35A", "35A", "Boumerdès"},
    {"35B", "35B", "Boumerdès (Ouled Moussa)"},
    {"36A", "36A", "El Taref"},
    {"37A", "37A", "Tindouf"},
    {"38A", "38A", "Tissemsilt"},
    {"39A", "39A", "El Oued"},
    {"40A", "40A", "Khenchela"},
    {"41A", "41A", "Souk ahres"},
    {"42A", "42A", "Tipaza"},
    {"43A", "43A", "Mila"},
    {"43B", "43B", "Mila (Chelghoum El aid)"},
    {"44A", "44A", "Ain Defla"},
    {"44B", "44B", "Ain Defla (Khemis miliana)"},
    {"45A", "45A", "Naâma (Mécheria)"},
    {"46A", "46A", "Aïn Témouchent"},
    {"47A", "47A", "Ghardaïa"},
    {"48A", "48A", "Relizane"},
    {"49A", "49A", "Timimoun"},
    {"51A", "51A", "Ouled Djellal"},
    {"52A", "52A", "BENI ABBES"},
    {"53A", "53A", "In Salah"},
    {"55A", "55A", "Touggourt"},
    {"58A", "58A", "El Meniaa"},
};

std::int64_t stationWilaya(const std::string& key)
{
    std::string digits;
    std::copy_if(key.begin(), key.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits.empty() ? -1 : std::stoll(digits);
}

}  // namespace

const std::vector<NoestStation>& noestStations()
{
    static const std::vector<NoestStation> stations = [] {
        std::vector<NoestStation> out;
        for (const auto& row : kNoestStationRows)
            out.push_back({row.key, row.code, row.name, std::string("Bureau Noest ") + row.name});
        return out;
    }();
    return stations;
}

std::vector<NoestStation> getNoestStationsByState(std::int64_t wilayaId)
{
    std::vector<NoestStation> out;
    for (const auto& station : noestStations())
        if (stationWilaya(station.key) == wilayaId)
            out.push_back(station);
    return out;
}

std::optional<std::string> defaultNoestStation(std::int64_t wilayaId)
{
    const auto stations = getNoestStationsByState(wilayaId);
    return stations.empty() ? std::nullopt : std::optional(stations.front().code);
}

}  // namespace selvo::ui
