#include "selvo/categories/category_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Category, selvo::CategoryCreate, selvo::CategoryUpdate>;
