#pragma once

#include "selvo/core/model/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// A country's or a state's name as the server gives it: the one of `language`
// ("ar", "fr", "en") among `locales`, else the English one, else `name`.
[[nodiscard]] QString localizedName(const std::string& name, const std::optional<OrderedMap<std::string>>& locales,
                                    const QString& language);

enum class AlgeriaScript { arabic, latin };

struct StateRecord final {
    QString code;
    QString name;
    bool operator==(const StateRecord&) const = default;
};

// `code` is the commune's position from 1 in its wilaya's list ("01", "02", ...).
struct CityRecord final {
    QString code;
    QString name;
    QString stateCode;
    bool operator==(const CityRecord&) const = default;
};

// The 58 wilayas, "01" to "58", in code order.
[[nodiscard]] QList<StateRecord> getAllStates(AlgeriaScript script = AlgeriaScript::arabic);
// The 58 wilaya names of the translations of `t`, Arabic in Arabic, Latin
// otherwise, in code order: what the rates rows and their refusals name.
[[nodiscard]] QStringList wilayaNames(const i18n::Translations& t);
// The wilaya of a code read as a whole number 1 to 58, code kept as given, Arabic name.
[[nodiscard]] std::optional<StateRecord> getStateByCode(const QString& code);
// The communes of a wilaya, in list order (Latin names); empty for an unknown code.
[[nodiscard]] QList<CityRecord> getCitiesByStateCode(const QString& code);
// The commune at position `cityCode` of wilaya `stateCode`; a code that is not a
// number counts as 1. Codes are kept as given. `script` changes nothing: there is
// one commune list.
[[nodiscard]] std::optional<CityRecord> getCityByCode(const QString& cityCode, const QString& stateCode,
                                                      AlgeriaScript script = AlgeriaScript::arabic);

}  // namespace selvo::ui
