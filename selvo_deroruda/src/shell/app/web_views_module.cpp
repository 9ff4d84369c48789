// web_views.so: the web engine's views, loaded by the application library
// when first needed (web_views.h).
#include "selvo_deroruda/src/shell/app/web_views.h"
#include "selvo_deroruda/src/storefront/code_editor/web/web_monaco_page.h"
#include "selvo_deroruda/src/shell/web_auth/web_view_auth_session.h"

extern "C" Q_DECL_EXPORT const selvo::ui::WebViewsModule* selvo_web_views()
{
    using namespace selvo;
    static const ui::WebViewsModule module{
        .prepare = [] { code_editor::prepareWebEngineSandbox(); },
        .makePage = &code_editor::makeWebMonacoPage,
        .warmPages = &code_editor::warmWebMonacoPages,
        .newAuthSession = [](QObject* parent) -> ui::WebAuthSession* { return new ui::WebViewAuthSession(parent); },
    };
    return &module;
}
