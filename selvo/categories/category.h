#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// A node of a store's category tree; answers may embed the parent and the children.
// Reading refuses trees nested deeper than 64 levels.
struct Category final {
    static constexpr std::string_view typeName = "Category";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    std::string storeId;
    std::optional<std::string> parentId;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> photoUrl;
    JsonMap metadata;
    Box<Category> parent;
    std::optional<List<Category>> children;  // null when the answer has no list

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &Category::id, model::required);
        v("createdAt", &Category::createdAt, model::required);
        v("updatedAt", &Category::updatedAt, model::required);
        v("storeId", &Category::storeId, model::required);
        v("parentId", &Category::parentId);
        v("name", &Category::name, model::required);
        v("description", &Category::description);
        v("photoUrl", &Category::photoUrl);
        v("metadata", &Category::metadata);
        v("parent", &Category::parent);
        v("children", &Category::children);
    }

    [[nodiscard]] static Category fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Category&) const = default;
    template <class F>
    [[nodiscard]] Category copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

struct CategoryCreate final {
    static constexpr std::string_view typeName = "CategoryCreate";

    std::string storeId;
    std::optional<std::string> parentId;
    std::string name;
    std::optional<std::string> description;  // null for an empty description
    std::optional<std::string> photoUrl;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("storeId", &CategoryCreate::storeId);
        v("parentId", &CategoryCreate::parentId);
        v("name", &CategoryCreate::name);
        v("description", &CategoryCreate::description);
        v("photoUrl", &CategoryCreate::photoUrl);
        v("metadata", &CategoryCreate::metadata);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const CategoryCreate&) const = default;
};

struct CategoryUpdate final {
    static constexpr std::string_view typeName = "CategoryUpdate";

    std::optional<std::string> parentId;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> photoUrl;
    std::optional<JsonMap> metadata;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("parentId", &CategoryUpdate::parentId);
        v("name", &CategoryUpdate::name);
        v("description", &CategoryUpdate::description);
        v("photoUrl", &CategoryUpdate::photoUrl);
        v("metadata", &CategoryUpdate::metadata);
        v("setToNull", &CategoryUpdate::setToNull, model::notWritten);
    }

    // The editor's update: an emptied description is cleared on the server (sent as
    // null through setToNull) rather than left unchanged.
    [[nodiscard]] static CategoryUpdate fromEditor(std::string name, std::string description,
                                                   std::optional<std::string> photoUrl, JsonMap metadata);

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const CategoryUpdate&) const = default;
};

// The listed category a create with this metadata made (its "id" matched),
// or none: a create whose answer was lost is looked for before it is sent again.
[[nodiscard]] std::optional<Category> landedCategory(const std::vector<Category>& listed, const JsonMap& sentMetadata);

}  // namespace selvo
