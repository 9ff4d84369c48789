#pragma once

// The pure rules of the ZR Express screens: the typed key and tenant checks,
// the credentials read from a pasted integration JSON, and the key mask.

#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui::integrations {

struct ZrCredentials final {
    QString apiKey;
    QString tenantId;
    bool operator==(const ZrCredentials&) const = default;
};

struct ZrTexts final {
    QString apiKeyRequired;    // "API key is required"
    QString apiKeyShort;       // "You can get it from API settings"
    QString tenantRequired;    // "Tenant ID is required"
    QString tenantInvalid;     // "Tenant ID must be a valid UUID"
    QString jsonEmpty;         // "Please paste the JSON payload"
    QString jsonInvalid;       // "JSON format is invalid"
    QString secretMissing;     // "secretKey is missing in the JSON payload"
    QString tenantMissing;     // "tenantId is missing in the JSON payload"
};

// The texts in the context's language.
[[nodiscard]] ZrTexts zrTexts(const QWidget* context);

// Trimmed: empty, else fewer than 20 characters.
[[nodiscard]] std::optional<QString> validateZrApiKey(const QString& text, const ZrTexts& texts);
// Trimmed: empty, else a UUID of version 1 to 5.
[[nodiscard]] std::optional<QString> validateZrTenantId(const QString& text, const ZrTexts& texts);

struct ZrJsonReading final {
    std::optional<ZrCredentials> credentials;
    std::optional<QString> error;  // what shows under the JSON field
};
// The top-level "secretKey" and "tenantId" of a JSON object, each in its text
// form and trimmed. A decoding failure is logged by its category and byte
// offset only, never with the pasted text.
[[nodiscard]] ZrJsonReading readZrexpressJson(const QString& text, const ZrTexts& texts);

// A key over 10 characters as its first 6, "..." and its last 4; else whole.
[[nodiscard]] QString maskZrApiKey(const QString& key);

}  // namespace selvo::ui::integrations
