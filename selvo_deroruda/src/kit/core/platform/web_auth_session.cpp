#include "selvo_deroruda/src/kit/core/platform/web_auth_session.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

namespace {

class NoWebAuthSession final : public WebAuthSession {
public:
    QCoro::Task<QUrl> authenticate(QWidget*, QUrl, QString) override
    {
        throw std::runtime_error("No web view is available for signing in");
        co_return QUrl();
    }
};

}  // namespace

WebAuthSession* WebAuthSession::of(const QObject* object)
{
    if (auto* scope = RootScope::of(object))
        if (auto* session = scope->holder<WebAuthSession>())
            return session;
    static NoWebAuthSession fallback;
    return &fallback;
}

}  // namespace selvo::ui
