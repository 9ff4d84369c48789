#pragma once

// The Noest stop-desk offices, a fixed table grouped by wilaya.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

struct NoestStation final {
    std::string key;   // "16A": the wilaya on two digits and the office's letters
    std::string code;  // what Noest receives as station_code: "16A", "1A"
    std::string name;
    std::string address;
};

[[nodiscard]] const std::vector<NoestStation>& noestStations();
// The offices whose key, without its non-digits, reads as `wilayaId`, in table order.
[[nodiscard]] std::vector<NoestStation> getNoestStationsByState(std::int64_t wilayaId);
[[nodiscard]] std::optional<std::string> defaultNoestStation(std::int64_t wilayaId);

}  // namespace selvo::ui
