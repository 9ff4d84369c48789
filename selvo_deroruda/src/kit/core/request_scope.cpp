#include "selvo_deroruda/src/kit/core/request_scope.h"

namespace selvo::ui {

bool ScopedRequest::current() const
{
    const std::shared_ptr<const Latest> latest = m_scope.lock();
    return latest && latest->number == m_number && !m_token.isCancelled();
}

bool ScopedRequest::overtaken() const
{
    return !m_scope.expired() && !current();
}

RequestScope::~RequestScope()
{
    // Dead before the cancel, so an answer resumed by it finds itself stale.
    m_latest.reset();
    m_token.cancel();
}

ScopedRequest RequestScope::start()
{
    m_token.cancel();
    m_token = CancelToken();
    return ScopedRequest(m_latest, ++m_latest->number, m_token);
}

void RequestScope::cancel()
{
    ++m_latest->number;
    m_token.cancel();
}

}  // namespace selvo::ui
