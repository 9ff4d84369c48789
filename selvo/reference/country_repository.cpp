#include "selvo/reference/country_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Country, selvo::CountryCreate, selvo::CountryUpdate>;
