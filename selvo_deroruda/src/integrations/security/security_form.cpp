#include "selvo_deroruda/src/integrations/security/security_form.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <string_view>

namespace selvo::ui::security {

std::int64_t inSeconds(DurationUnit unit)
{
    switch (unit) {
    case DurationUnit::seconds:
        return 1;
    case DurationUnit::minutes:
        return 60;
    case DurationUnit::hours:
        return 3600;
    case DurationUnit::days:
        return 86400;
    }
    return 1;
}

DurationUnit fromSeconds(std::int64_t seconds)
{
    if (seconds < 1)
        return DurationUnit::hours;
    for (DurationUnit unit : {DurationUnit::days, DurationUnit::hours, DurationUnit::minutes})
        if (seconds % inSeconds(unit) == 0)
            return unit;
    return DurationUnit::seconds;
}

std::int64_t defaultSeconds(CooldownRule rule)
{
    switch (rule) {
    case CooldownRule::frontend:
        return 3600;
    case CooldownRule::ip:
        return 86400;
    case CooldownRule::phone:
        return 259200;
    case CooldownRule::fingerprint:
        return 3600;
    case CooldownRule::ads:
        return 604800;
    case CooldownRule::doubleSend:
        return 300;
    }
    return 3600;
}

namespace {

const std::optional<SecurityOption>& storedOption(const std::optional<SecurityOptions>& options, CooldownRule rule)
{
    static const std::optional<SecurityOption> none;
    if (!options)
        return none;
    switch (rule) {
    case CooldownRule::frontend:
        return options->frontend;
    case CooldownRule::ip:
        return options->ip;
    case CooldownRule::phone:
        return options->phone;
    case CooldownRule::fingerprint:
        return options->fingerprint;
    case CooldownRule::ads:
        return options->ads;
    case CooldownRule::doubleSend:
        return options->doubleSend;
    }
    return none;
}

std::optional<SecurityOption>& optionSlot(SecurityOptions& options, CooldownRule rule)
{
    switch (rule) {
    case CooldownRule::frontend:
        return options.frontend;
    case CooldownRule::ip:
        return options.ip;
    case CooldownRule::phone:
        return options.phone;
    case CooldownRule::fingerprint:
        return options.fingerprint;
    case CooldownRule::ads:
        return options.ads;
    case CooldownRule::doubleSend:
        return options.doubleSend;
    }
    return options.ip;
}

std::vector<QString> codesOf(const List<std::string>& list)
{
    std::vector<QString> codes;
    for (const std::string& code : list)
        codes.push_back(QString::fromStdString(code));
    return normalizedCodes(codes);
}

bool holds(const std::optional<List<std::string>>& list, const char* value)
{
    return list && std::find(list->begin(), list->end(), std::string(value)) != list->end();
}

List<std::string> listOf(const std::vector<QString>& codes)
{
    std::vector<std::string> out;
    for (const QString& code : codes)
        out.push_back(code.toStdString());
    return List<std::string>(std::move(out));
}

// The trimmed text as a whole number of at most 18 digits (digits only).
std::optional<std::int64_t> wholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 18)
        return std::nullopt;
    for (QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return trimmed.toLongLong();
}

}  // namespace

std::vector<QString> normalizedCodes(const std::vector<QString>& codes)
{
    std::vector<QString> out;
    for (const QString& code : codes) {
        const QString normal = code.toUpper().trimmed();
        if (!normal.isEmpty())
            out.push_back(normal);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

SecurityForm hydrateForm(const std::optional<SecurityIntegration>& record)
{
    SecurityForm form;
    const std::optional<SecurityOptions> options = record ? record->options : std::nullopt;
    form.securityActive = record && record->active;
    for (CooldownRule rule : kCooldownRules) {
        const std::optional<SecurityOption>& stored = storedOption(options, rule);
        CooldownField& field = form.cooldown(rule);
        field.active = stored && stored->active;
        field.treatment = stored ? stored->treatment : SecurityTreatment::block;
        const std::int64_t seconds = stored && stored->ttl ? *stored->ttl : defaultSeconds(rule);
        field.unit = fromSeconds(seconds);
        field.text = seconds > 0 ? QString::number(seconds / inSeconds(field.unit)) : QStringLiteral("0");
    }
    if (options && options->minTimeInPage) {
        form.minTimeActive = options->minTimeInPage->active;
        form.minTimeTreatment = options->minTimeInPage->treatment;
        form.minTimeText = QString::number(options->minTimeInPage->duration);
    }
    if (options && options->sources) {
        const SecuritySourcesOption& sources = *options->sources;
        form.sourcesActive = sources.active;
        form.sourcesTreatment = sources.treatment;
        form.sourcesBlockDirect = std::find(sources.blocked.begin(), sources.blocked.end(), std::string("direct")) !=
                                  sources.blocked.end();
        form.sourcesOnlyAds = holds(sources.allowed, "ads");
        if (!sources.blocked.empty() || (sources.allowed && !sources.allowed->empty()))
            form.sourcesActive = true;
    }
    if (options && options->countries) {
        const SecurityCountriesOption& countries = *options->countries;
        form.countriesActive = countries.active;
        form.countriesTreatment = countries.treatment;
        form.countriesAllowMode = countries.allowed && !countries.allowed->empty();
        form.countryCodes = codesOf(form.countriesAllowMode ? *countries.allowed : countries.blocked);
    }
    return form;
}

SecurityForm formOver(const SecurityForm& filled, const SecurityForm& mine, SecurityForm fresh)
{
    const auto keepChanged = [&](auto part) {
        if (!(part(mine) == part(filled)))
            part(fresh) = part(mine);
    };
    keepChanged([](auto& f) { return std::tie(f.securityActive); });
    for (std::size_t i = 0; i < kCooldownRules.size(); ++i)
        keepChanged([i](auto& f) { return std::tie(f.cooldowns[i]); });
    keepChanged([](auto& f) { return std::tie(f.minTimeActive, f.minTimeText, f.minTimeTreatment); });
    keepChanged([](auto& f) { return std::tie(f.countriesActive, f.countriesAllowMode, f.countryCodes, f.countriesTreatment); });
    keepChanged([](auto& f) { return std::tie(f.sourcesActive, f.sourcesBlockDirect, f.sourcesOnlyAds, f.sourcesTreatment); });
    return fresh;
}

std::optional<std::int64_t> durationInSeconds(const QString& text, DurationUnit unit)
{
    const std::optional<std::int64_t> number = wholeNumber(text);
    if (!number || *number <= 0 || *number > kMaxSeconds / inSeconds(unit))
        return std::nullopt;
    return *number * inSeconds(unit);
}

std::optional<DurationProblem> checkCooldown(const QString& text, DurationUnit unit, bool enforced)
{
    if (!enforced)
        return std::nullopt;
    if (text.trimmed().isEmpty())
        return DurationProblem::empty;
    const QString trimmed = text.trimmed();
    const bool digits = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        return DurationProblem::notPositive;
    const std::optional<std::int64_t> number = wholeNumber(trimmed);
    if (!number)
        return DurationProblem::tooLong;  // more digits than any allowed value
    if (*number < 1)
        return DurationProblem::notPositive;
    if (*number > kMaxSeconds / inSeconds(unit))
        return DurationProblem::tooLong;
    return std::nullopt;
}

std::optional<DurationProblem> checkMinTime(const QString& text, bool enforced)
{
    if (!enforced)
        return std::nullopt;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return DurationProblem::empty;
    const bool digits = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        return DurationProblem::negative;
    const std::optional<std::int64_t> number = wholeNumber(trimmed);
    if (!number || *number > kMaxSeconds)
        return DurationProblem::tooLong;
    return std::nullopt;
}

SecurityOptions optionsFromForm(const SecurityForm& form)
{
    SecurityOptions options;
    for (CooldownRule rule : kCooldownRules) {
        const CooldownField& field = form.cooldown(rule);
        optionSlot(options, rule) =
            SecurityOption{.active = field.active,
                           .ttl = durationInSeconds(field.text, field.unit).value_or(defaultSeconds(rule)),
                           .treatment = field.treatment};
    }
    const std::optional<std::int64_t> minTime = wholeNumber(form.minTimeText);
    options.minTimeInPage = SecurityMinTimeOption{
        .active = form.minTimeActive,
        .duration = minTime && *minTime <= kMaxSeconds ? *minTime : 10,
        .treatment = form.minTimeTreatment};
    SecurityCountriesOption countries{.active = form.countriesActive, .treatment = form.countriesTreatment};
    if (form.countriesAllowMode) {
        if (!form.countryCodes.empty())
            countries.allowed = listOf(form.countryCodes);
    } else {
        countries.blocked = listOf(form.countryCodes);
    }
    options.countries = countries;
    const bool sourcesOn = form.sourcesActive && (form.sourcesBlockDirect || form.sourcesOnlyAds);
    SecuritySourcesOption sources{.active = sourcesOn, .treatment = form.sourcesTreatment};
    if (sourcesOn && form.sourcesOnlyAds)
        sources.allowed = List<std::string>{"ads"};
    if (sourcesOn && form.sourcesBlockDirect)
        sources.blocked = List<std::string>{"direct"};
    options.sources = sources;
    return options;
}

void applySecurityToggle(StoreIntegrations& record, bool active)
{
    SecurityIntegration security = record.security.value_or(SecurityIntegration{.active = active});
    security.active = active;
    record.security = std::move(security);
}

namespace {

struct TakeRule {
    SecurityOptions& out;
    const SecurityOptions& stored;
    const SecurityOptions& shown;
    const SecurityOptions& mine;
    bool overTheirs;
    std::set<std::string>& both;

    template <class F, class... Options>
    void operator()(std::string_view key, F SecurityOptions::*rule, Options...)
    {
        if (mine.*rule == shown.*rule && !(out.*rule == stored.*rule))
            return;  // written elsewhere, left here
        if (!overTheirs && !(mine.*rule == shown.*rule) && !(out.*rule == stored.*rule) && !(out.*rule == mine.*rule)) {
            both.insert(std::string(key));
            return;
        }
        out.*rule = mine.*rule;
    }
};

}  // namespace

namespace {

struct KeepChangedRule {
    SecurityRulesBase& fresh;
    const SecurityRulesBase& was;
    const SecurityOptions& mine;

    template <class F, class... Options>
    void operator()(std::string_view, F SecurityOptions::*rule, Options...)
    {
        if (!(mine.*rule == was.shown.*rule)) {
            (*fresh.stored).*rule = (*was.stored).*rule;
            fresh.shown.*rule = was.shown.*rule;
        }
    }
};

}  // namespace

SecurityRulesBase rebasedRules(const SecurityRulesBase& was, const SecurityOptions& mine, SecurityRulesBase fresh)
{
    if (!was.stored || !fresh.stored)
        return fresh;
    KeepChangedRule keep{fresh, was, mine};
    SecurityOptions::fields(keep);
    return fresh;
}

std::set<std::string> applySecurityOptions(StoreIntegrations& record, const SecurityRulesBase& base,
                                           const SecurityOptions& options, bool formActive, bool overTheirs)
{
    std::set<std::string> both;
    SecurityIntegration security = record.security.value_or(SecurityIntegration{.active = formActive});
    if (security.options && base.stored) {
        SecurityOptions merged = *security.options;
        TakeRule take{merged, *base.stored, base.shown, options, overTheirs, both};
        SecurityOptions::fields(take);
        security.options = std::move(merged);
    } else {
        security.options = options;
    }
    record.security = std::move(security);
    return both;
}

bool rulesEdited(const SecurityForm& filled, const SecurityForm& mine)
{
    SecurityForm rules = mine;
    rules.securityActive = filled.securityActive;
    return rules != filled;
}

}  // namespace selvo::ui::security
