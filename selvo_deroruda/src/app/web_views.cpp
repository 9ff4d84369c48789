#include "selvo_deroruda/src/app/web_views.h"

#include "selvo_deroruda/src/code_editor/monaco_bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <dlfcn.h>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcWebViews, "selvo.webViews")

// The folder of this library: web_views.so sits beside it.
QString libraryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Stays loaded for the process; held here so that it stays reachable.
QLibrary* loadedLibrary = nullptr;

const WebViewsModule* loadModule()
{
    const QString path = QDir(libraryFolder()).filePath(QStringLiteral("web_views.so"));
    auto* library = new QLibrary(path);
    auto entry = reinterpret_cast<WebViewsEntry>(library->resolve("selvo_web_views"));
    if (!entry) {
        qCWarning(lcWebViews).noquote() << "web views not loaded:" << library->errorString();
        delete library;
        return nullptr;
    }
    loadedLibrary = library;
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
