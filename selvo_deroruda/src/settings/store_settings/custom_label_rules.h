#pragma once

// The store's order labels (metadata "customOrderTags") and their writes.

#include "selvo/orders/custom_order_tag.h"
#include "selvo/stores/store_update.h"
#include "selvo_deroruda/src/settings/store_settings/entry_changes.h"

#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui::store_settings {

using LabelList = std::vector<CustomOrderTag>;

// The labels in stored order; none when the stored value is malformed (the
// screens then show nothing and write nothing, so it is never overwritten).
[[nodiscard]] std::optional<LabelList> labelsOf(const Store& store);

// A colour as lower-case hex without leading zeros (0xFF2196F3: "ff2196f3").
[[nodiscard]] QString colorText(ArgbColor color);
// 1 to 8 hex digits read as the colour; six digits give alpha 0.
[[nodiscard]] std::optional<ArgbColor> colorFromText(const QString& text);

inline constexpr ArgbColor kDefaultLabelColor = 0xFF2196F3;

// The writes: the whole metadata with the new label list.
[[nodiscard]] std::optional<StoreUpdate> addLabelWrite(const Store& store, const std::string& name, ArgbColor color);
// The edit and the delete throw EntryGone when the store holds no label of
// that name (renamed or deleted elsewhere meanwhile).
// Every label named as `opened` takes the name and the colour the dialog
// changed from `opened`, keeping the rest as the store has it (a colour set
// elsewhere while the dialog was open, its user and note). A colour set there
// to another one than the dialog's refuses (entryChangesOver: `opened` takes
// the stored colour, so the next save sends the dialog's).
[[nodiscard]] std::optional<StoreUpdate> editLabelWrite(const Store& store, CustomOrderTag& opened,
                                                        const std::string& name, ArgbColor color);
// The dialog's fields as a refusal over a teammate's change names them, with the stored values.
[[nodiscard]] std::vector<NamedValue> labelFieldNames(const CustomOrderTag& stored, const i18n::Translations& t);
// Every label named `name` goes.
[[nodiscard]] std::optional<StoreUpdate> deleteLabelWrite(const Store& store, const std::string& name);

}  // namespace selvo::ui::store_settings
