#pragma once

// Demo delivery fees of the stand-in's couriers, one row per wilaya (codes 1
// to 58): a stop-desk fee (none in the far south, where no desk opens) and a
// home fee that grows with the distance from Algiers.
#include <nlohmann/json.hpp>

namespace selvo::testing {

[[nodiscard]] inline int demoHomeFee(int wilaya)
{
    static const int farSouth[] = {1, 11, 33, 37, 49, 50, 52, 53, 54, 56, 57, 58};
    for (int code : farSouth)
        if (code == wilaya)
            return 1200;
    return wilaya == 16 ? 400 : 500 + (wilaya % 5) * 50;
}

[[nodiscard]] inline nlohmann::ordered_json demoDeskFee(int wilaya)
{
    const int home = demoHomeFee(wilaya);
    return home >= 1200 ? nlohmann::ordered_json() : nlohmann::ordered_json(home - 150);
}

// [[desk, home], ...] in wilaya order.
[[nodiscard]] inline nlohmann::ordered_json demoFeeRows()
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int wilaya = 1; wilaya <= 58; ++wilaya)
        rows.push_back(nlohmann::ordered_json::array({demoDeskFee(wilaya), demoHomeFee(wilaya)}));
    return rows;
}

}  // namespace selvo::testing
