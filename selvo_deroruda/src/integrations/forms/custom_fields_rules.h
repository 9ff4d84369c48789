#pragma once

// The custom-fields editor's decisions: the kinds with their labels and
// icons, the next field's order, the typed counts, the checks of a field and
// the field a dialog builds.

#include "selvo/integrations/custom_field.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {
struct FieldRules;
}

namespace selvo::ui::integrations {

// The eleven kinds in menu order.
[[nodiscard]] const std::vector<CustomFieldType>& customFieldKinds();
// The kind's name in `texts`' language.
[[nodiscard]] QString customFieldKindLabel(CustomFieldType type, const i18n::Translations& texts);
// Date kinds share one icon, time kinds one, date-and-time kinds one.
[[nodiscard]] Glyph customFieldKindIcon(CustomFieldType type);

// One above the highest order in the list (0 for an empty list), so a field
// added after a delete never repeats an order.
[[nodiscard]] std::int64_t nextCustomFieldOrder(const List<CustomField>& fields);
// A count typed as a decimal integer; none when empty or anything else ("2.5", "abc").
[[nodiscard]] std::optional<std::int64_t> parseCustomFieldCount(const QString& text);
// The kind's label, then " • Required" when required and " • Multiple" when multiple.
[[nodiscard]] QString customFieldSubtitle(const CustomField& field, const i18n::Translations& texts);

// What the add and edit dialogs hold; hidden inputs keep their text.
struct CustomFieldInputs final {
    QString label;
    CustomFieldType type = CustomFieldType::text;
    bool required = false;
    bool multiple = false;
    QString minCount;
    QString maxCount;
    QString placeholder;
    QString helpText;
    QString regexPattern;
    bool operator==(const CustomFieldInputs&) const = default;
};
[[nodiscard]] CustomFieldInputs customFieldInputs(const CustomField& field);

inline constexpr int kCustomFieldLabelLimit = 64;

// The messages under the inputs; none everywhere when the field may be saved.
struct CustomFieldErrors final {
    std::optional<Wording> label;
    std::optional<Wording> count;    // under the maximum
    std::optional<Wording> pattern;
    [[nodiscard]] bool ok() const { return !label && !count && !pattern; }
};
// The name is required and at most 64 characters; while "multiple" is on a
// minimum may not exceed the maximum; a text kind's pattern must compile.
[[nodiscard]] CustomFieldErrors checkCustomField(const CustomFieldInputs& inputs, const FieldRules& rules);

// `base` with the inputs: the label as typed, counts parsed, empty texts as none;
// id, default value, order, active and metadata stay the base's.
[[nodiscard]] CustomField customFieldFromInputs(const CustomFieldInputs& inputs, CustomField base);

}  // namespace selvo::ui::integrations
