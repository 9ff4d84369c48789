#pragma once

#include "selvo_deroruda/src/kit/core/platform/web_auth_session.h"

namespace selvo::ui {

// The desktop's sign-in: a window "Authenticate" (1280 × 720) with a web view
// that ends at the first address of the callback scheme, caught inside the
// window only; closing the window cancels. One window per sign-in, parented
// to nothing, so it outlives a form closed meanwhile.
class WebViewAuthSession final : public WebAuthSession {
    Q_OBJECT
public:
    using WebAuthSession::WebAuthSession;
    QCoro::Task<QUrl> authenticate(QWidget* context, QUrl start, QString callbackScheme) override;
};

// The schemes the sign-in windows catch; the web engine needs them before its
// first profile exists (the library does it when it is loaded).
[[nodiscard]] QStringList webAuthSchemes();

}  // namespace selvo::ui
