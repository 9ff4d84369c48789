#pragma once

#include "selvo/reference/city.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace selvo::ui {

// One commune of a wilaya as the Yalidine forms list it.
struct CommuneEntry final {
    QString id;            // Yalidine's 0-based index as text; the name when the city has none
    QString name;
    QStringList centerIds; // metadata "yalidine" -> "centerIds"
    std::optional<City> city;
    bool operator==(const CommuneEntry&) const = default;
};

// Lower-cased, trimmed, white-space runs made one space (the whole Unicode
// white-space set), then everything but a-z, 0-9, "_" and spaces removed.
[[nodiscard]] QString normalizeString(const QString& text);
[[nodiscard]] int levenshteinDistance(const QString& a, const QString& b);
// 0..1, symmetric. A side left with no letter or digit after normalising scores
// 0 (names in other scripts never match each other by accident).
[[nodiscard]] double calculateSimilarity(const QString& a, const QString& b);

// The position of the best commune for `name`: an exact id, an equal normalised
// name, else the best similarity of at least 0.5 (ties keep the earlier entry).
[[nodiscard]] std::optional<std::size_t> findBestMatchingCommune(const std::optional<QString>& name,
                                                                 const std::vector<CommuneEntry>& communes);
// The code "01".."58" of the wilaya for `name`, compared with the Latin names:
// an exact code, else the best similarity of at least 0.6.
[[nodiscard]] std::optional<QString> findBestMatchingState(const std::optional<QString>& name);

// A commune entry of a listed city.
[[nodiscard]] CommuneEntry communeEntryOf(const City& city);
// The centre ids under metadata "yalidine" -> "centerIds" as texts; throws
// std::invalid_argument when "yalidine" is a map whose "centerIds" is not a list.
[[nodiscard]] QStringList yalidineCenterIdsOf(const Json& metadata);

}  // namespace selvo::ui
