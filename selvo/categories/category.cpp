#include "selvo/categories/category.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Category Category::fromJson(simdjson::dom::element element) { return model::readModel<Category>(element); }
Json Category::toJson() const { return Json(model::writeModel(*this)); }
std::string Category::toString() const { return model::textForm(*this); }
std::size_t Category::hash() const { return model::hashModel(*this); }

Json CategoryCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string CategoryCreate::toString() const { return model::textForm(*this); }
std::size_t CategoryCreate::hash() const { return model::hashModel(*this); }

CategoryUpdate CategoryUpdate::fromEditor(std::string name, std::string description,
                                          std::optional<std::string> photoUrl, JsonMap metadata)
{
    CategoryUpdate update{.name = std::move(name), .photoUrl = std::move(photoUrl), .metadata = std::move(metadata)};
    if (description.empty())
        update.setToNull.emplace_back("description");
    else
        update.description = std::move(description);
    return update;
}

Json CategoryUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string CategoryUpdate::toString() const { return model::textForm(*this); }
std::size_t CategoryUpdate::hash() const { return model::hashModel(*this); }

std::optional<Category> landedCategory(const std::vector<Category>& listed, const JsonMap& sentMetadata)
{
    const auto entryId = [](const JsonMap& metadata) -> std::optional<std::string> {
        const OrderedJson& object = *metadata;
        const auto id = object.is_object() ? object.find("id") : object.end();
        if (id == object.end() || !id->is_string() || id->get<std::string>().empty())
            return std::nullopt;
        return id->get<std::string>();
    };
    const std::optional<std::string> sent = entryId(sentMetadata);
    if (!sent)
        return std::nullopt;
    for (const Category& category : listed)
        if (entryId(category.metadata) == sent)
            return category;
    return std::nullopt;
}

}  // namespace selvo
