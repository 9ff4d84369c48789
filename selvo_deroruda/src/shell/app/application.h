#pragma once

#include "selvo_deroruda/src/shell/app/engine_host.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace selvo::ui {

class AppLinks;
class FirebaseNotifications;
class PreferencesStore;
class RootScope;
class RootView;
class Router;

// The merchant API base URL: the API origin followed by "/v1".
[[nodiscard]] QString getSelvoApiBaseUrl();

// The application's own start: installs the error sinks and runs the
// numbered start-up steps up to the mounted root view in `host->view`.
class Application final : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString preferencesFile;  // empty: the user's configuration folder
        QString apiBaseUrl;       // empty: getSelvoApiBaseUrl()
        QString templateHost;     // empty: the build's template service
        // How long the first screen waits for the SDK's start (the session
        // check, the remote configuration): a server that never answers left
        // the window unshown. The start runs on to its end either way.
        std::chrono::milliseconds serverWaitAtStart{1000};
        // The storage host the self-update's manifest and files come from
        // (ends with "/"); empty: the build's storage host.
        QString updateStorageBaseUrl;
    };

    Application(SelvoEngineHost* host, Options options, QObject* parent = nullptr);
    ~Application() override;

    // The guarded start-up body; failures are printed as error reports.
    QCoro::Task<> start();

    [[nodiscard]] RootScope* scope() const { return m_scope; }
    [[nodiscard]] Router* router() const { return m_router; }
    [[nodiscard]] RootView* rootView() const;
    [[nodiscard]] bool mounted() const { return rootView() != nullptr; }

    // The first link among the entry arguments (a "selvo:" callback or a web
    // link), which the root view handles as the start link.
    [[nodiscard]] static std::optional<QUrl> startLink(const QStringList& arguments);

private:
    QCoro::Task<> body();
    void mount();

    SelvoEngineHost* m_host;
    Options m_options;
    QStringList m_arguments;
    RootScope* m_scope = nullptr;
    PreferencesStore* m_preferences = nullptr;
    Router* m_router = nullptr;
    QPointer<RootView> m_rootView;
    QPointer<FirebaseNotifications> m_notifications;
};

// Routes toolkit errors (critical and fatal messages) to the error report.
void installErrorSinks();

}  // namespace selvo::ui
