#include "selvo/reference/currency_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Currency, selvo::CurrencyCreate, selvo::CurrencyUpdate>;
