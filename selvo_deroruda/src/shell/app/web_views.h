#pragma once

// The web views (the code editors' pages, the sign-in windows) live in
// web_views.so beside the application library, with the web engine they link:
// loading it costs more than the rest of the start, so the application loads it
// at the first editor or sign-in, or in idle time after the first frame.

#include "selvo_deroruda/src/kit/core/platform/web_auth_session.h"

#include <QPointer>

#include <memory>

namespace selvo::code_editor {
class MonacoPage;
}

namespace selvo::ui {

// What web_views.so hands over (`selvo_web_views`).
struct WebViewsModule {
    void (*prepare)();  // before the first web view: the sandbox settled
    std::unique_ptr<code_editor::MonacoPage> (*makePage)();
    void (*warmPages)();
    WebAuthSession* (*newAuthSession)(QObject* parent);
};
using WebViewsEntry = const WebViewsModule* (*)();

// The module, loaded and prepared at the first call; null when it cannot be
// loaded (said once in the log).
const WebViewsModule* webViews();

// The code editors' pages come from the module, loaded at the first editor.
void installLazyWebMonacoPages();
// Loads the module and keeps an editor page loaded ahead (idle time).
void warmWebViews();

// The sign-in of the module, loaded at the first sign-in.
class LazyWebAuthSession final : public WebAuthSession {
    Q_OBJECT
public:
    using WebAuthSession::WebAuthSession;
    QCoro::Task<QUrl> authenticate(QWidget* context, QUrl start, QString callbackScheme) override;

private:
    QPointer<WebAuthSession> m_session;
};

}  // namespace selvo::ui
