#include "selvo/reference/city_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::City, selvo::CityCreate, selvo::CityUpdate>;
