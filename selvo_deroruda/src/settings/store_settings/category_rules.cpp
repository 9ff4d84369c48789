#include "selvo_deroruda/src/settings/store_settings/category_rules.h"

#include "selvo/core/model/both_changed.h"

#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include <QUrl>

namespace selvo::ui::store_settings {

namespace {

std::optional<std::string> described(const QString& description)
{
    return description.isEmpty() ? std::nullopt : std::optional(description.toStdString());
}

std::optional<std::string> photo(const CategoryInputs& inputs)
{
    return inputs.photoUrl ? std::optional(inputs.photoUrl->toStdString()) : std::nullopt;
}

}  // namespace

CategoryCreate categoryCreate(const QString& storeId, const CategoryInputs& inputs)
{
    return CategoryCreate{.storeId = storeId.toStdString(),
                          .parentId = std::nullopt,
                          .name = inputs.name.toStdString(),
                          .description = described(inputs.description),
                          .photoUrl = photo(inputs),
                          .metadata = inputs.metadata};
}

CategoryUpdate categoryUpdate(const Category& category, const CategoryInputs& inputs)
{
    // Neither the metadata nor the parent is the panel's to edit: both stay as
    // the server has them (a move made elsewhere while the panel was open too).
    CategoryUpdate update{.name = inputs.name.toStdString(),
                          .description = described(inputs.description),
                          .photoUrl = photo(inputs)};
    if (!update.description && category.description)
        update.setToNull.emplace_back("description");
    if (!update.photoUrl && category.photoUrl)
        update.setToNull.emplace_back("photoUrl");
    // What the panel left as it opened stays as the server has it now.
    if (update.name == category.name)
        update.name.reset();
    if (update.description && update.description == category.description)
        update.description.reset();
    if (update.photoUrl && update.photoUrl == category.photoUrl)
        update.photoUrl.reset();
    return update;
}

std::optional<Category> categoryToldOver(const Category& category, const CategoryInputs& inputs, const Category& held)
{
    using selvo::model::changedOnBoth;
    Category base = category;
    bool told = false;
    const auto take = [&told](auto& into, const auto& typed, const auto& now) {
        if (changedOnBoth(into, typed, now)) {
            into = now;
            told = true;
        }
    };
    take(base.name, inputs.name.toStdString(), held.name);
    take(base.description, described(inputs.description), held.description);
    take(base.photoUrl, photo(inputs), held.photoUrl);
    return told ? std::optional(base) : std::nullopt;
}

JsonMap newEntryMetadata()
{
    return JsonMap{{"id", Json(createCuid2().substr(0, 8))}};
}

bool isCategoryPictureUrl(const std::optional<std::string>& url)
{
    if (!url || url->empty())
        return false;
    const QUrl address(QString::fromStdString(*url));
    return address.isValid() && (address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"))
           && !address.host().isEmpty();
}

}  // namespace selvo::ui::store_settings
