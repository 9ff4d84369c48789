#pragma once

// The AI settings form's decisions: what each model menu offers and shows,
// and the record a save sends.

#include "selvo/ai/ai_model.h"
#include "selvo/ai/models_catalog_config.h"
#include "selvo/integrations/ai_integration.h"

#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui::integrations {

struct ModelMenuItem final {
    QString id;
    QString name;
    QString description;
    bool checked = false;  // the item's id equals the current id exactly
    bool isNew = false;
    bool operator==(const ModelMenuItem&) const = default;
};
// A provider's submenu; the flat menu has one group without title.
struct ModelMenuGroup final {
    QString title;
    std::vector<ModelMenuItem> items;
    bool operator==(const ModelMenuGroup&) const = default;
};
// One value's control: a catalogue or flat menu with the entry its button
// shows, or a disabled input (no capable model).
struct ModelMenuPlan final {
    enum class Kind { catalogue, flat, disabled } kind = Kind::disabled;
    ModelMenuItem shown;
    std::vector<ModelMenuGroup> groups;
};

using CatalogRowTest = bool (*)(const ModelCatalogRow&);

// Providers in order, each with its capable rows in catalogue order (a
// provider without any gets no submenu; rows of unlisted providers are never
// offered); the button shows the row matching the current id canonically
// when it is capable, else the first capable row.
[[nodiscard]] ModelMenuPlan catalogueMenuPlan(const ModelsCatalogConfig& catalog, const QString& currentId,
                                              CatalogRowTest test);
// The fallback list in order; the button shows the model of the current id, else the first.
[[nodiscard]] ModelMenuPlan flatMenuPlan(const std::vector<AIModel>& models, const QString& currentId);

// What the form starts from: the record's values, or off with the form's defaults.
struct AiFormValues final {
    bool active = false;
    QString apiKey;
    QString textModel = QStringLiteral("gemini-flash-lite-latest");
    QString planningModel = QStringLiteral("gemini-flash-lite-latest");
    QString imageModel = QStringLiteral("gemini-3.1-flash-image-preview");
    bool operator==(const AiFormValues&) const = default;
};
[[nodiscard]] AiFormValues aiFormValues(const std::optional<AiIntegration>& record);

// The saved record, or none when the switch is on and the key is blank. The
// key is trimmed (an empty one is null while on, "" while off); model ids go
// as they are; metadata is empty.
[[nodiscard]] std::optional<AiIntegration> aiRecord(const AiFormValues& values);

}  // namespace selvo::ui::integrations
