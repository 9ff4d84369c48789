#include "selvo_deroruda/src/kit/core/change_follow.h"

namespace selvo::ui {

void ChangeFollow::follow(std::vector<ChangeFilter> filters, Handler handler)
{
    leave();
    if (filters.empty() || !handler)
        return;
    m_filters = filters;
    m_listening = changeNotices().listen(std::move(filters), std::move(handler));
}

}  // namespace selvo::ui
