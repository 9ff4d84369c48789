// The products list's requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/products/products_calls.h"

#include "selvo/categories/category_repository.h"
#include "selvo/products/product_repository.h"
#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

ProductsCallsRef sdkProductsCalls()
{
    auto calls = std::make_shared<ProductsCalls>();
    calls->listProducts = [](std::optional<int> page, int limit, Json query, QString storeId) {
        return sv.products.list(page, limit, std::move(query), std::move(storeId));
    };
    calls->listCategories = [](QString storeId) {
        return sv.categories.list(std::nullopt, std::nullopt, Json::object({{"store_id", Json(storeId.toStdString())}}));
    };
    calls->ordersReport = [](QString productId, QString storeId) {
        return sv.products.liteOrdersReport(std::move(productId), std::move(storeId));
    };
    calls->findProduct = [](QString id) { return sv.products.find(std::move(id)); };
    calls->updateProduct = [](ProductUpdate update, QString id) { return sv.products.update(std::move(update), std::move(id)); };
    calls->removeProduct = [](QString id) { return sv.products.remove(std::move(id)); };
    calls->createProduct = [](ProductCreate body) { return sv.products.create(std::move(body)); };
    calls->signedInUserId = [] { return signedInUserId(); };
    calls->listStores = [](QString userId) { return sv.stores.list(std::move(userId)); };
    calls->followCreated = [](std::function<void(const Product&)> created) {
        return sv.products.modelCreateStream().listen(std::move(created));
    };
    calls->followFound = [](std::function<void(const Product&)> found) {
        return sv.products.modelFindStream().listen(std::move(found));
    };
    return calls;
}

}  // namespace selvo::ui
