#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/products/product.h"
#include "selvo/products/product_create.h"
#include "selvo/products/product_update.h"

namespace selvo {

// The products of the stores (resource products).
class ProductRepository final : public ResourceRepository<Product, ProductCreate, ProductUpdate> {
public:
    explicit ProductRepository(HttpClient& client);
};

}  // namespace selvo
