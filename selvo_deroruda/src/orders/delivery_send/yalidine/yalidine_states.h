#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui {

// One wilaya as Yalidine names it.
struct YalidineState final {
    int id = 0;
    int isDeliverable = 1;
    QString name;  // Latin, with its accents
    int zone = 2;
    bool operator==(const YalidineState&) const = default;
};

// Yalidine's wilayas 1 to 48, built once.
[[nodiscard]] const std::vector<YalidineState>& yalidineStates();
[[nodiscard]] std::optional<YalidineState> getYalidineStateById(int id);

// The Latin name Yalidine is sent for a wilaya number: the table's for 1 to 48,
// the built-in Latin list's for 49 to 58; nothing otherwise.
[[nodiscard]] std::optional<QString> yalidineWilayaName(int id);

// Digits only, left-padded with "0" to two characters ("9" gives "09", "" gives "00").
[[nodiscard]] QString normalizedStateCode(const QString& text);
// The wilaya number of a code made of digits only; nothing for any other text.
[[nodiscard]] std::optional<int> wilayaNumber(const QString& code);

}  // namespace selvo::ui
