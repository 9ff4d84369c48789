#pragma once

#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"
#include "selvo_deroruda/src/shell/auth/passkey_authenticator.h"
#include "selvo_deroruda/src/shell/auth/tests/auth_test_env.h"
#include "selvo_deroruda/src/kit/core/platform/app_links.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace selvo::ui::testing {

using selvo::testing::runTask;

// A router stand-in: records where screens send it and, on refresh, applies
// the guest guard of /auth (a signed-in state leaves for `redirect` or "/").
class FakeNavigation final : public Navigation {
public:
    explicit FakeNavigation(QString location) : m_location(std::move(location)) {}

    void go(const QString& location, std::any = {}) override
    {
        gone.push_back(location);
        m_location = location;
        emit locationChanged(location);
    }
    void push(const QString& location, std::any = {}) override { pushed.push_back(location); }
    void pop() override { ++pops; }
    [[nodiscard]] bool canPop() const override { return false; }
    void refresh() override
    {
        ++refreshes;
        auto* bloc = bloc_.data();
        if (bloc && bloc->state()->signedIn() && m_location.startsWith(QLatin1String("/auth"))) {
            const QString redirect = QUrlQuery(QUrl(m_location).query()).queryItemValue(QStringLiteral("redirect"), QUrl::FullyDecoded);
            go(redirect.isEmpty() ? QStringLiteral("/") : redirect);
        }
    }
    [[nodiscard]] QString location() const override { return m_location; }

    QPointer<AuthBloc> bloc_;
    std::vector<QString> gone;
    std::vector<QString> pushed;
    int pops = 0;
    int refreshes = 0;

private:
    QString m_location;
};

class FakePush final : public PushMessaging {
public:
    QCoro::Task<std::optional<QString>> getToken() override { co_return std::nullopt; }
    QCoro::Task<> deleteToken() override
    {
        ++deletes;
        if (failDelete)
            throw std::runtime_error("push service unavailable");
        co_return;
    }
    int deletes = 0;
    bool failDelete = false;
};

// An authenticator answering as the test sets it.
class FakeAuthenticator final : public PasskeyAuthenticator {
public:
    QCoro::Task<bool> canAuthenticate() override { co_return supported; }
    QCoro::Task<PasskeyRegistrationResult> create(PasskeyRegistrationRequest request) override
    {
        registrations.push_back(request);
        if (failure)
            throw *failure;
        co_return PasskeyRegistrationResult{QStringLiteral("cred-1"), QStringLiteral("cred-1"),
                                            QStringLiteral("eyJjaGFsbGVuZ2UiOiJZMmhoYkd4bGJtZGxMWEpsWncifQ"),
                                            QStringLiteral("o2NmbXRkbm9uZQ")};
    }
    QCoro::Task<PasskeyAuthenticationResult> get(PasskeyAuthenticationRequest request) override
    {
        authentications.push_back(request);
        if (failure)
            throw *failure;
        co_return PasskeyAuthenticationResult{QStringLiteral("cred-1"), QStringLiteral("cred-1"), QStringLiteral("Y2Q"),
                                              QStringLiteral("YWQ"), QStringLiteral("c2ln"), QStringLiteral("dTE")};
    }

    bool supported = true;
    std::optional<PasskeyAuthenticatorError> failure;
    std::vector<PasskeyRegistrationRequest> registrations;
    std::vector<PasskeyAuthenticationRequest> authentications;
};

class AuthViewFixture : public KitFixture {
public:
    void SetUp() override
    {
        resetSession();
        KitFixture::SetUp();
    }
    void TearDown() override
    {
        KitFixture::TearDown();
        resetSession();
    }

    // A root view of the given language with the app-wide holders in its scope.
    void openScope(Language language = Language::en, int width = 900, int height = 900,
                   QString location = QStringLiteral("/auth"))
    {
        open(width, height, language);
        push = new FakePush;
        scope->addHolder<PushMessaging>(push);
        bloc = scope->addHolder(new AuthBloc(push));
        navigation = new FakeNavigation(std::move(location));
        navigation->bloc_ = bloc;
        scope->addHolder<Navigation>(navigation);
        launcher = new RecordingUrlLauncher;
        scope->addHolder<UrlLauncher>(launcher);
        links = scope->addHolder(new AppLinks);
        preferences = scope->addHolder(new PreferencesStore(dir.filePath(QStringLiteral("preferences.json"))));
        QObject::connect(bloc, &AuthBloc::stateChanged, [this](const AuthStatePtr& s) { states.push_back(s); });
    }
    void useAuthenticator(FakeAuthenticator* fake) { scope->addHolder<PasskeyAuthenticator>(fake); }

    // Shows `view` as the root view's page.
    QWidget* showPage(QWidget* view)
    {
        if (!window->layout()) {
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
        }
        window->layout()->addWidget(view);
        view->show();
        settle();
        return view;
    }
    QWidget* showAuth(AuthForm form) { return showPage(createAuthView(form, window.get())); }

    // Every text on screen, labels and buttons of the window and its overlays.
    [[nodiscard]] QStringList shownTexts() const
    {
        QStringList out;
        for (auto* label : window->findChildren<QLabel*>())
            if (label->isVisibleTo(window.get()) && !label->text().isEmpty())
                out << label->text();
        return out;
    }
    [[nodiscard]] bool showsText(const QString& text) const { return shownTexts().contains(text); }

    // Waits on the real event loop (network answers) while the clock stays.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return selvo::testing::waitUntil(condition, timeoutMs);
    }

    QTemporaryDir dir;
    FakePush* push = nullptr;
    AuthBloc* bloc = nullptr;
    FakeNavigation* navigation = nullptr;
    RecordingUrlLauncher* launcher = nullptr;
    AppLinks* links = nullptr;
    PreferencesStore* preferences = nullptr;
    std::vector<AuthStatePtr> states;
};

}  // namespace selvo::ui::testing
