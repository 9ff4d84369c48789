// The host program: opens the main window, loads the application library from
// data/ beside it and runs the event loop until the window closes. On Windows
// it is the library selvo_host.dll that selvo.exe (loader.cpp) runs.
#include "runner/desktop_entry.h"
#include "runner/engine_window.h"
#include "runner/entry_arguments.h"
#include "runner/single_instance.h"
#include "runner/start_failure.h"
#include "runner/update_rollback.h"
#include "selvo_deroruda/src/shell/app/engine_host.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibrary>
#include <QScopeGuard>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#ifdef SELVO_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <latch>
#endif
#ifdef _WIN32
#include "runner/load_failure.h"

#include <windows.h>
#endif

namespace {

struct HostState {
    selvo::runner::EngineWindow* window = nullptr;
    QElapsedTimer sinceStart;
    bool trace = false;
    bool exitAfterFirstFrame = false;  // start-up measurements end at the first frame
};

// The whole run: everything it made is gone when it returns.
int runHost(int argc, char** argv)
{
    HostState state;
    state.sinceStart.start();
    state.trace = qEnvironmentVariableIsSet("SELVO_STARTUP_TRACE");
    state.exitAfterFirstFrame = qEnvironmentVariableIsSet("SELVO_EXIT_AFTER_FIRST_FRAME");
    std::optional<QApplication> toolkit;  // outlives the thread below
#ifdef SELVO_FONTCONFIG
    // fontconfig reads its configuration and font lists while the toolkit
    // starts, then the toolkit's font database is filled from them while the
    // application library loads and the application starts: the database's
    // lock holds its first font use until then. Filled before the
    // application registers its own fonts, the database takes them in at
    // once, where registered first they make the filling dearer.
    std::latch toolkitStarted(1);
    std::jthread fontconfigStart([&toolkitStarted, &state] {  // joined on every way out
        FcInit();
        toolkitStarted.wait();
        if (QCoreApplication::instance())
            (void)QFontDatabase::families();
        if (state.trace)
            std::printf("[runner] fonts after %lld ms\n", state.sinceStart.elapsed());
    });
#endif
    const auto mark = [&state](const char* what) {
        if (state.trace)
            std::printf("[runner] %s after %lld ms\n", what, state.sinceStart.elapsed());
    };
    // The embedded web views (code editor, sign-in) share GL contexts with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Before the toolkit starts: the preferences' folder is named from them.
    QApplication::setApplicationName(QStringLiteral("selvo"));
    QApplication::setOrganizationName(QStringLiteral("selvo"));
#ifdef _WIN32
    // The toolkit's own box for a missing platform plugin is in English and
    // names none of it: the merchant is told in the application's language.
    if (const auto plugin = selvo::runner::findMissingPlatformPlugin(argc, argv)) {
        const std::wstring path = QDir::toNativeSeparators(plugin->path).toStdWString();
        DWORD error = ERROR_MOD_NOT_FOUND;
        if (HMODULE again = plugin->present ? LoadLibraryW(path.c_str()) : nullptr)
            FreeLibrary(again);
        else if (plugin->present)
            error = GetLastError();
        selvo::runner::reportLoadFailure(path, QDir::toNativeSeparators(plugin->shown).toStdWString(), error,
                                         selvo::runner::startFailureLanguage());
        return 1;
    }
    mark("platform plugin");
#endif
    {
#ifdef SELVO_FONTCONFIG
        const auto started = qScopeGuard([&toolkitStarted] { toolkitStarted.count_down(); });
#endif
        toolkit.emplace(argc, argv);
    }
    QApplication& application = *toolkit;
    mark("toolkit");

    const QList<QByteArray> arguments = selvo::runner::entryArguments(QApplication::arguments());
    QStringList links;
    for (const QByteArray& argument : arguments)
        if (argument.contains(':'))
            links << QString::fromUtf8(argument);

    selvo::runner::SingleInstance instance(selvo::runner::SingleInstance::defaultName());
    if (qEnvironmentVariableIsSet("SELVO_MULTI_INSTANCE"))
        instance.listen();
    else if (instance.start(links) == selvo::runner::SingleInstance::Start::handedOver)
        return 0;  // the running program took the links
    mark("instance");
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        selvo::runner::registerLinkScheme(QApplication::applicationFilePath());

    selvo::runner::EngineWindow window;
    state.window = &window;
    window.open(QStringLiteral("selvo"), QPoint(10, 10), QSize(1280, 720));
    mark("window");

#ifdef _WIN32
    const QString libraryName = QStringLiteral("data/app.dll");
#else
    const QString libraryName = QStringLiteral("data/app.so");
#endif
    const QString libraryPath = QDir(QApplication::applicationDirPath()).filePath(libraryName);
    std::optional<QLibrary> library(std::in_place, libraryPath);
    auto entry = reinterpret_cast<SelvoAppMain>(library->resolve("selvo_app_main"));
    if (!entry) {
        // An update whose library does not load gives way to the files it
        // replaced. The toolkit keeps a failed library's state while a
        // QLibrary names it: the second try starts from a new one.
        const QString error = library->errorString();
        if (!selvo::runner::restorePreviousInstall(QApplication::applicationDirPath()).isEmpty()) {
            std::fprintf(stderr, "selvo: the updated application did not load (%s); the previous one is back\n",
                         qPrintable(error));
            library.emplace(libraryPath);  // the failed one goes first
            entry = reinterpret_cast<SelvoAppMain>(library->resolve("selvo_app_main"));
        }
    }
    if (!entry) {
#ifdef _WIN32
        // Started from the Start menu there is no console: the merchant is
        // told in a box, with the library that is missing.
        const std::wstring path = QDir::toNativeSeparators(libraryPath).toStdWString();
        library.reset();
        HMODULE again = LoadLibraryW(path.c_str());
        const DWORD error = again ? DWORD(ERROR_PROC_NOT_FOUND) : GetLastError();
        if (again)
            FreeLibrary(again);
        selvo::runner::reportLoadFailure(path, QDir::toNativeSeparators(libraryName).toStdWString(), error,
                                         selvo::runner::startFailureLanguage());
#else
        // Started from the desktop's menu no one reads the standard error.
        const selvo::runner::FailureLanguage language = selvo::runner::startFailureLanguage();
        selvo::runner::LoadFailure failure;
        if (!QFileInfo::exists(libraryPath))
            failure.missing = QFileInfo(libraryPath).fileName().toStdWString();
        const QString said = QString::fromStdWString(selvo::runner::loadFailureMessage(
            failure, libraryName.toStdWString(), language, library->errorString().toStdWString()));
        std::fprintf(stderr, "%s\n", said.toUtf8().constData());
        std::fflush(stderr);
        // Where nothing is shown, no one could close the box.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            selvo::runner::showStartFailure(said, language);
#endif
        return 1;
    }

    mark("library");
    std::vector<const char*> argv8;
    for (const QByteArray& argument : arguments)
        argv8.push_back(argument.constData());
    SelvoEngineHost host{int(argv8.size()), argv8.data(), &window, &state,
                         [](void* context) {
                             auto* s = static_cast<HostState*>(context);
                             s->window->show();
                             if (s->trace)
                                 std::printf("[runner] first frame after %lld ms\n", s->sinceStart.elapsed());
                             std::fflush(stdout);
                             if (s->exitAfterFirstFrame)
                                 std::_Exit(0);
                         },
                         [](void*, int code) { QCoreApplication::exit(code); },
                         nullptr, nullptr};
    if (entry(&host) != 0)
        return 1;
    QObject::connect(&instance, &selvo::runner::SingleInstance::linkReceived, &window, [&host](const QString& link) {
        if (host.deliverLink)
            host.deliverLink(host.appContext, link.toUtf8().constData());
    });
    // Started again from the Start menu or by a link: the merchant looks for this window.
    QObject::connect(&instance, &selvo::runner::SingleInstance::startedAgain, &window,
                     &selvo::runner::EngineWindow::bringToFront);
    return application.exec();
}

}  // namespace

#ifdef _WIN32
extern "C" __declspec(dllexport) int selvo_host_main(int argc, char** argv)
{
    return runHost(argc, argv);
}
#else
int main(int argc, char** argv)
{
    return runHost(argc, argv);
}
#endif
