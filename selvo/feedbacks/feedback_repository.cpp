#include "selvo/feedbacks/feedback_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Feedback, selvo::FeedbackCreate, selvo::FeedbackUpdate>;
