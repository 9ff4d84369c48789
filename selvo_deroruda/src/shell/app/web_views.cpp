#include "selvo_deroruda/src/shell/app/web_views.h"

#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/kit/core/platform/lazy_library.h"

#include <QLoggingCategory>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcWebViews, "selvo.webViews")

const WebViewsModule* loadModule()
{
    auto entry = reinterpret_cast<WebViewsEntry>(
        lazyLibraryEntry(QStringLiteral("web_views"), "selvo_web_views", lcWebViews()));
    if (!entry)
        return nullptr;
    const WebViewsModule* module = entry();
    module->prepare();
    return module;
}

}  // namespace

const WebViewsModule* webViews()
{
    static const WebViewsModule* module = loadModule();
    return module;
}

void installLazyWebMonacoPages()
{
    code_editor::NativeMonacoBridge::setPageFactory([]() -> std::unique_ptr<code_editor::MonacoPage> {
        const WebViewsModule* module = webViews();
        return module ? module->makePage() : nullptr;
    });
}

void warmWebViews()
{
    if (const WebViewsModule* module = webViews())
        module->warmPages();
}

QCoro::Task<QUrl> LazyWebAuthSession::authenticate(QWidget* context, QUrl start, QString callbackScheme)
{
    if (!m_session) {
        const WebViewsModule* module = webViews();
        if (!module)
            throw std::runtime_error("no sign-in window: the web views are not installed");
        m_session = module->newAuthSession(this);
    }
    co_return co_await m_session->authenticate(context, std::move(start), std::move(callbackScheme));
}

}  // namespace selvo::ui
