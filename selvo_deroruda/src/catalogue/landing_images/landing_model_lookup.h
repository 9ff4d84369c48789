#pragma once

#include "selvo/ai/image_gen_caps.h"

#include <QString>

#include <optional>

class QObject;

namespace selvo::ui::landing_images {

// What the remote models catalogue above a view says about one image model.
struct LandingModelLookup final {
    std::optional<ModelCatalogRow> row;
    std::optional<ImageGenCaps> caps;  // none without a model id
    bool googleProvider = false;       // the row's provider is of kind google
};

[[nodiscard]] LandingModelLookup lookUpLandingModel(const QString& modelId, const QObject* context);

}  // namespace selvo::ui::landing_images
