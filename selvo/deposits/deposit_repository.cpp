#include "selvo/deposits/deposit_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Deposit, selvo::DepositCreate, selvo::DepositUpdate>;
