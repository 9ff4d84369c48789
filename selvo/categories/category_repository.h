#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/categories/category.h"

namespace selvo {

// The category trees of the stores: create, list, update and delete.
class CategoryRepository final
    : public ModelCreateMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<Category, CategoryCreate, CategoryUpdate>>>>> {
public:
    explicit CategoryRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("categories")) {}
};

}  // namespace selvo
