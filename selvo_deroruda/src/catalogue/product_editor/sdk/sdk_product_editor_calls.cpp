// The product editor's requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_calls.h"

#include "selvo/categories/category_repository.h"
#include "selvo/products/product_repository.h"
#include "selvo/selvo.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

ProductEditorCallsRef sdkProductEditorCalls()
{
    auto calls = std::make_shared<ProductEditorCalls>();
    calls->findProduct = [](QString id) { return sv.products.find(std::move(id)); };
    calls->createProduct = [](ProductCreate body) { return sv.products.create(std::move(body)); };
    calls->updateProduct = [](ProductUpdate update, QString id) { return sv.products.update(std::move(update), std::move(id)); };
    calls->listCategories = [](QString storeId) {
        return sv.categories.list(std::nullopt, std::nullopt, Json::object({{"store_id", storeId.toStdString()}}));
    };
    calls->createCategory = [](CategoryCreate body) { return sv.categories.create(std::move(body)); };
    calls->shippingMethods = sdkShippingCalls();
    calls->shippingPrices = sdkShippingPricesCalls();
    return calls;
}

}  // namespace selvo::ui
