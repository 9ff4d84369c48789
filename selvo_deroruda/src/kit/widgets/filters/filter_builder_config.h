#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_model.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

// One allowed value of a select or multi-select field.
struct FilterFieldOption final {
    QString value;  // put into the condition
    Wording label;  // shown, in the language shown then
};

// One filterable field of a list screen.
struct FilterFieldConfig final {
    QString key;    // the field name sent in the query
    Wording label;  // shown in the field menu, in the language shown then
    Glyph icon;
    FilterFieldType type = FilterFieldType::text;
    std::optional<std::vector<FilterFieldOption>> options;

    [[nodiscard]] bool hasOptions() const { return options && !options->empty(); }
};

// What a screen gives the filter builder.
struct FilterBuilderConfig final {
    std::vector<FilterFieldConfig> fields;  // in menu order
    int maxDepth = 0;                       // nesting limit of groups; 0: none

    // The first field with this key, or none.
    [[nodiscard]] const FilterFieldConfig* getField(const std::optional<std::string>& key) const;
};

// The operations a condition on `field` may use, in menu order; none (or an
// unknown key) gets the seven general ones.
[[nodiscard]] const std::vector<braxo::QueryOperation>& availableOperations(const FilterFieldConfig* field);

}  // namespace selvo::ui
