#pragma once

// The request bodies of the categories page.

#include "selvo/categories/category.h"

#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui::store_settings {

struct CategoryInputs {
    QString name;         // sent as typed
    QString description;  // empty: none
    std::optional<QString> photoUrl;
    JsonMap metadata;  // a new category's
};

[[nodiscard]] CategoryCreate categoryCreate(const QString& storeId, const CategoryInputs& inputs);
// The category's own parent and what the panel changed from `category` (the
// copy it opened with), no metadata; a description or picture it had and that
// was cleared is named in setToNull so the server drops it too.
[[nodiscard]] CategoryUpdate categoryUpdate(const Category& category, const CategoryInputs& inputs);
// `category` (as the panel opened it) with its name, description or picture as
// `held` (the server's now) has it where the inputs and `held` both changed it,
// to different values: the base of the next save, which then sends them; none
// when nothing was changed on both sides.
[[nodiscard]] std::optional<Category> categoryToldOver(const Category& category, const CategoryInputs& inputs,
                                                       const Category& held);
// A new list entry's metadata (categories, branches, contacts): an 8-character
// collision-resistant "id".
[[nodiscard]] JsonMap newEntryMetadata();
// Pictures are read only from http and https addresses.
[[nodiscard]] bool isCategoryPictureUrl(const std::optional<std::string>& url);

}  // namespace selvo::ui::store_settings
