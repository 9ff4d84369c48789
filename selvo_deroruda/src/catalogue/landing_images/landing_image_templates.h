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

// The first template named exactly `name` (no trimming, no case folding), or null.
[[nodiscard]] const LandingPageImageTemplate* landingPageImageTemplateNamed(const QString& name);

// The templates of a data file: a JSON list of objects with the four texts and
// "previewImagePath", a path below `storageBase`. Throws JsonReadError when a
// record lacks a text.
[[nodiscard]] std::vector<LandingPageImageTemplate> readLandingPageImageTemplates(std::string_view text,
                                                                                const QString& storageBase);

}  // namespace selvo::ui
