#pragma once

// The order security form apart from its screen: the durations and their
// units, the one fill from the store's record, the checks run on Save and
// the two writes (the master switch alone, the whole rule set), each an edit
// of the record present when the write is sent.

#include "selvo/integrations/security_integration.h"
#include "selvo/integrations/store_integrations.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo::ui::security {

// In menu order.
enum class DurationUnit { seconds, minutes, hours, days };
inline constexpr std::array<DurationUnit, 4> kDurationUnits{DurationUnit::seconds, DurationUnit::minutes,
                                                           DurationUnit::hours, DurationUnit::days};
[[nodiscard]] std::int64_t inSeconds(DurationUnit unit);
// hours below 1, else the first of days, hours, minutes that divides the value, else seconds.
[[nodiscard]] DurationUnit fromSeconds(std::int64_t seconds);

// The largest number of seconds a rule may hold (the server keeps 32-bit values).
inline constexpr std::int64_t kMaxSeconds = 2147483647;

// The six windowed rules, in screen order, with their stored defaults.
enum class CooldownRule { frontend, ip, phone, fingerprint, ads, doubleSend };
inline constexpr std::array<CooldownRule, 6> kCooldownRules{CooldownRule::frontend, CooldownRule::ip,
                                                           CooldownRule::phone, CooldownRule::fingerprint,
                                                           CooldownRule::ads, CooldownRule::doubleSend};
[[nodiscard]] std::int64_t defaultSeconds(CooldownRule rule);

struct CooldownField final {
    bool active = false;
    QString text;
    DurationUnit unit = DurationUnit::hours;
    SecurityTreatment treatment = SecurityTreatment::block;
    bool operator==(const CooldownField&) const = default;
};

// Every value of the form, as the screen shows it.
struct SecurityForm final {
    bool securityActive = false;
    // In the order of kCooldownRules.
    std::array<CooldownField, 6> cooldowns{{{false, QStringLiteral("1"), DurationUnit::hours},
                                            {false, QStringLiteral("24"), DurationUnit::hours},
                                            {false, QStringLiteral("3"), DurationUnit::days},
                                            {false, QStringLiteral("1"), DurationUnit::hours},
                                            {false, QStringLiteral("7"), DurationUnit::days},
                                            {false, QStringLiteral("5"), DurationUnit::minutes}}};
    bool minTimeActive = false;
    QString minTimeText = QStringLiteral("10");
    SecurityTreatment minTimeTreatment = SecurityTreatment::block;
    bool countriesActive = false;
    bool countriesAllowMode = false;
    std::vector<QString> countryCodes;  // upper case, sorted
    SecurityTreatment countriesTreatment = SecurityTreatment::block;
    bool sourcesActive = false;
    bool sourcesBlockDirect = false;
    bool sourcesOnlyAds = false;
    SecurityTreatment sourcesTreatment = SecurityTreatment::block;

    [[nodiscard]] CooldownField& cooldown(CooldownRule rule) { return cooldowns[std::size_t(rule)]; }
    [[nodiscard]] const CooldownField& cooldown(CooldownRule rule) const { return cooldowns[std::size_t(rule)]; }
    bool operator==(const SecurityForm&) const = default;
};

// The form filled from the store's record (defaults where it has none).
[[nodiscard]] SecurityForm hydrateForm(const std::optional<SecurityIntegration>& record);

// The form over the record read again (`fresh`, as hydrateForm fills it): the
// master switch and each rule the form left as `filled` showed it take the
// record's; a rule changed here since stays as typed.
[[nodiscard]] SecurityForm formOver(const SecurityForm& filled, const SecurityForm& mine, SecurityForm fresh);

// Whether `mine` holds rules other than `filled` shows (the master switch saves on its own).
[[nodiscard]] bool rulesEdited(const SecurityForm& filled, const SecurityForm& mine);

// Codes trimmed, upper case, sorted, without repeats.
[[nodiscard]] std::vector<QString> normalizedCodes(const std::vector<QString>& codes);

// The trimmed text as whole seconds in `unit`; none when empty, not a whole
// number above 0, or beyond kMaxSeconds.
[[nodiscard]] std::optional<std::int64_t> durationInSeconds(const QString& text, DurationUnit unit);

// What a check finds wrong with an input; checks run only when enforced.
enum class DurationProblem { empty, notPositive, negative, tooLong };
[[nodiscard]] std::optional<DurationProblem> checkCooldown(const QString& text, DurationUnit unit, bool enforced);
[[nodiscard]] std::optional<DurationProblem> checkMinTime(const QString& text, bool enforced);

// The rules the protection save writes.
[[nodiscard]] SecurityOptions optionsFromForm(const SecurityForm& form);

// The master switch: the record present at send time (a new one when none)
// with `active` changed; options and metadata as they are.
void applySecurityToggle(StoreIntegrations& record, bool active);
// The rules a protection save starts from: the record's as the screen filled
// (or last saved) and the form's then.
struct SecurityRulesBase final {
    std::optional<SecurityOptions> stored;
    SecurityOptions shown;
};
// The base a protection save starts from once the form takes the record read
// again (`fresh`): a rule the form changed (`mine` differs from what `was`
// showed) keeps the base it was changed from, so a teammate's write of it
// meanwhile still reads as theirs; every other rule takes `fresh`.
[[nodiscard]] SecurityRulesBase rebasedRules(const SecurityRulesBase& was, const SecurityOptions& mine,
                                             SecurityRulesBase fresh);
// The protection save: the record present at send time with the form's rules
// `options`, rule by rule, except a rule written elsewhere since `base.stored`
// that the form left as it showed it, which stays; `active` and metadata as
// they are (`formActive` for a new record). A rule changed here and written
// elsewhere to another value keeps theirs and is answered by its key ("ip"),
// unless `overTheirs` (the form was told of the record as it stands).
std::set<std::string> applySecurityOptions(StoreIntegrations& record, const SecurityRulesBase& base,
                                           const SecurityOptions& options, bool formActive, bool overTheirs = false);

}  // namespace selvo::ui::security
