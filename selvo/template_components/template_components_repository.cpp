#include "selvo/template_components/template_components_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::TemplateComponent, selvo::TemplateComponentCreate,
                                      selvo::TemplateComponentUpdate>;
