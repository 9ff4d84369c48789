#include "selvo/products/product_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Product, selvo::ProductCreate, selvo::ProductUpdate>;

namespace selvo {

ProductRepository::ProductRepository(HttpClient& client) : ResourceRepository(client, QStringLiteral("products")) { }

}  // namespace selvo
