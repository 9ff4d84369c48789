#pragma once

// The pure rules of the Ecotrack screens: the company address reduced to
// scheme and host, its check, and the money text of the finance blocks.

#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace selvo::ui::integrations {

// Trimmed, parsed strictly: scheme (https when none; a "scheme" holding a dot is
// a host) + "://" + host; port, user, path, query and fragment dropped.
[[nodiscard]] QString normalizeEcotrackUrl(const QString& text);

struct EcotrackHostTexts {
    QString empty;    // "Please enter a valid server URL"
    QString invalid;  // "Enter a valid URL"
};
// None when the address is usable: http or https with a host after normalising.
[[nodiscard]] std::optional<QString> validateEcotrackHost(const QString& text, const EcotrackHostTexts& texts);

struct EcotrackCompany final {
    QString name;     // shown as it stands in every language
    QString baseUrl;  // "https://" + the company's API host (a build setting)
};
// The companies of the wizard's grid, in display order.
[[nodiscard]] const std::vector<EcotrackCompany>& ecotrackCompanies();

// The company whose base URL equals the origin of `value` (scheme, host and a
// port other than the default), or `value` itself when it has no origin.
[[nodiscard]] std::optional<QString> findEcotrackCompanyName(const std::optional<QString>& value);

// "Fix URL" is offered: the text does not parse, or differs from its normalised form.
[[nodiscard]] bool shouldSuggestEcotrackFormat(const QString& text);

// A whole number (halves away from zero), no grouping, a space and the currency word.
[[nodiscard]] QString ecotrackAmountText(double value, const QString& currency);

// What follows "Failed to load finance data: " and "Sync failed: ": the server's
// messages when it gave any, a request that got no answer in the user's
// language, else `unexplained` (a bare status line or the SDK's own refusal).
[[nodiscard]] QString ecotrackFailureText(const std::exception_ptr& error, const QString& unexplained);

}  // namespace selvo::ui::integrations
