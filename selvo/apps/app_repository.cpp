#include "selvo/apps/app_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::App, selvo::AppCreate, selvo::AppUpdate>;
