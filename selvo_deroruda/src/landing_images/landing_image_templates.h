#pragma once

#include "selvo/core/json.h"

#include <QString>

#include <vector>

namespace selvo::ui {

// One built-in design brief for the landing-page image generator.
struct LandingPageImageTemplate final {
    QString name;
    QString description;
    QString requirements;
    QString prompt;
    QString previewImageUrl;  // on the storage host

    // The five keys, as sent to the platform.
    [[nodiscard]] Json toJson() const;
};

// The sixteen built-in templates, in their fixed order.
[[nodiscard]] const std::vector<LandingPageImageTemplate>& landingPageImageTemplates();

}  // namespace selvo::ui
