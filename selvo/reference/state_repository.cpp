#include "selvo/reference/state_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::State, selvo::StateCreate, selvo::StateUpdate>;
