#include "selvo/store_templates/store_templates_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::StoreTemplate, selvo::StoreTemplateCreate, selvo::StoreTemplateUpdate>;
