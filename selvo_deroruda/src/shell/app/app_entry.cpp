// The exported entry of the application library.
#include "selvo_deroruda/src/shell/app/application.h"
#include "selvo_deroruda/src/shell/app/main_log.h"

#include <QCoreApplication>

extern "C" Q_DECL_EXPORT int selvo_app_main(SelvoEngineHost* host)
{
    using namespace selvo::ui;
    mainLog(0, QStringLiteral("main() 0 level"));
    installErrorSinks();
    if (!QCoreApplication::instance() || !host || !host->view)
        return 1;
    // SELVO_API_BASE_URL points a local run or a benchmark at another stand-in.
    Application::Options options;
    options.apiBaseUrl = qEnvironmentVariable("SELVO_API_BASE_URL");
    auto* application = new Application(host, options, QCoreApplication::instance());
    application->start();
    return 0;
}
