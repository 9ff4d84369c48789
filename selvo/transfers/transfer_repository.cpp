#include "selvo/transfers/transfer_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Transfer, selvo::NoPayload, selvo::NoPayload>;
