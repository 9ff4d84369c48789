#pragma once

// Checks and the saved record of the Clarity forms.

#include "selvo/integrations/clarity_integration.h"

#include <QString>

namespace selvo::ui::integrations {

// The setup wizard's form of a project id, trimmed first: 6 to 32 lower-case
// ASCII letters and digits.
[[nodiscard]] bool isClarityProjectId(const QString& value);
// What the settings form accepts, trimmed first: ASCII letters and digits only,
// since the id is written into the storefront script.
[[nodiscard]] bool isSafeClarityId(const QString& value);
// The record a form saves: both inputs trimmed, an empty key none, no metadata.
[[nodiscard]] ClarityIntegration clarityRecord(bool active, const QString& projectId, const QString& apiKey);

}  // namespace selvo::ui::integrations
