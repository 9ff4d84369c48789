#include "selvo_deroruda/src/shell/auth/auth_bloc.h"

#include "selvo_deroruda/src/shell/auth/auth_messages.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include "selvo/core/closed_events.h"
#include "selvo/core/http_client.h"
#include "selvo/core/stream.h"
#include "selvo/users/user_repository.h"

#include <QLoggingCategory>
#include <nlohmann/json.hpp>

#include <functional>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcAuth, "selvo.ui.auth")

AuthStatePtr failedWith(const AuthFailureText& text) { return AuthState::error(text.logged, text.shown); }

using Operation = std::function<QCoro::Task<>()>;

QCoro::Task<> deleteTokenQuietly(QPointer<PushMessaging> push)
{
    if (!push)
        co_return;
    try {
        co_await push->deleteToken();
    } catch (const std::exception& error) {
        qCInfo(lcAuth).noquote() << "Push token deletion failed:" << error.what();
    }
}

QCoro::Task<> signOutQuietly(AuthCallsRef calls)
{
    try {
        co_await calls->signout();
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << "Sign-out after a refused session failed:" << error.what();
    }
}

std::optional<int> statusOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpException& error) {
        return error.statusCode();
    } catch (...) {
        return std::nullopt;
    }
}

// Whether the account signs in (the session then held); any failure says no.
QCoro::Task<bool> signsIn(AuthCallsRef calls, QString email, QString password)
{
    try {
        auto signing = calls->signin(email, password);
        co_await std::move(signing);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

}  // namespace

// The handlers; each emits its busy state first and its result after, and
// stops touching the holder once it is gone.
struct AuthBloc::Handlers {
    enum class Flavour { plain, token, authCode, signup };

    static QCoro::Task<AuthStatePtr> signin(QPointer<AuthBloc> self, Operation operation, Flavour flavour)
    {
        self->emitState(AuthState::loading(true));
        std::exception_ptr failure;
        try {
            co_await operation();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return AuthStatePtr();
        self->emitState(AuthState::loading(false));
        if (!failure) {
            if (flavour == Flavour::token)
                qCInfo(lcAuth) << "Token sign-in succeeded";
            co_return self->signedIn();
        }
        try {
            std::rethrow_exception(failure);
        } catch (const SelvoValidationException& error) {
            if (flavour == Flavour::token)
                qCInfo(lcAuth).noquote() << "Token sign-in refused:" << error.what();
            auto state = AuthState::validationError(error);
            self->emitState(state);
            co_return state;
        } catch (...) {
        }
        if (statusOf(failure) == 401) {
            // The code exchange carries no credentials, so its 401 says nothing
            // about a session held meanwhile: that one stays.
            if (!(flavour == Flavour::authCode && self->m_calls->session()))
                co_return self->unauthorized();
        }
        const auto table = flavour == Flavour::signup  ? AuthMessageTable::signup
                         : flavour == Flavour::token ? AuthMessageTable::token
                                                     : AuthMessageTable::auth;
        const AuthFailureText text = authFailureText(failure, table);
        if (flavour == Flavour::token)
            qCInfo(lcAuth).noquote() << "Token sign-in failed:" << text.logged;
        auto state = failedWith(text);
        self->emitState(state);
        co_return state;
    }

    // A sign-up whose answer was lost may have made the account: a sign-in with
    // it tells, at once and before the next try, so a retry never meets
    // "already taken" for the merchant's own new account.
    static QCoro::Task<> signup(QPointer<AuthBloc> self, AuthCallsRef calls, AuthSignup form)
    {
        if (self && self->m_signupMayHaveLanded == form.email) {
            auto looking = signsIn(calls, form.email, form.password);
            if (co_await std::move(looking)) {
                if (self)
                    self->m_signupMayHaveLanded.reset();
                co_return;
            }
        }
        std::exception_ptr failure;
        try {
            auto sending = calls->signup(form);
            co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
        const bool unknown = mayHaveLanded(failure);
        if (self)
            self->m_signupMayHaveLanded = unknown ? std::optional<QString>(form.email) : std::nullopt;
        if (!failure)
            co_return;
        if (unknown) {
            qCInfo(lcAuth) << "Sign-up got no answer; looking for the account it may have made";
            auto looking = signsIn(calls, form.email, form.password);
            if (co_await std::move(looking)) {
                if (self)
                    self->m_signupMayHaveLanded.reset();
                co_return;
            }
        }
        std::rethrow_exception(failure);
    }

    static QCoro::Task<AuthStatePtr> check(QPointer<AuthBloc> self)
    {
        self->emitState(AuthState::loading(true));
        std::exception_ptr failure;
        try {
            co_await self->m_calls->refreshMe();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return AuthStatePtr();
        self->emitState(AuthState::loading(false));
        if (!failure)
            co_return self->signedIn();
        try {
            std::rethrow_exception(failure);
        } catch (const HttpException& error) {
            if (error.statusCode() == 401)
                co_return self->unauthorized();
            self->emitState(failedWith(sessionFailureText(SessionFailure::checkRefused)));
            self->emitState(AuthState::unauthenticated());
            co_return AuthState::unauthenticated();
        } catch (const NetworkException& error) {
            if (const auto session = self->m_calls->session()) {
                self->m_offline = true;
                auto state = AuthState::session(session, true);
                self->emitState(state);
                self->setCurrentUser(session->user);
                qCInfo(lcAuth).noquote() << "User continuing with cached data due to network error:"
                                         << QString::fromStdString(error.message());
                co_return state;
            }
            auto state = failedWith(sessionFailureText(SessionFailure::offlineWithoutSession));
            self->emitState(state);
            co_return state;
        } catch (...) {
        }
        self->emitState(failedWith(sessionFailureText(SessionFailure::checkFailed)));
        self->emitState(AuthState::unauthenticated());
        co_return AuthState::unauthenticated();
    }

    static QCoro::Task<AuthStatePtr> retry(QPointer<AuthBloc> self)
    {
        self->m_offline = false;
        self->emitState(AuthState::session(self->m_calls->session(), false));
        QCoro::Task<AuthStatePtr> checking = check(self);
        AuthStatePtr result = co_await checking;
        co_return result;
    }

    static QCoro::Task<AuthStatePtr> clear(QPointer<AuthBloc> self)
    {
        auto cleared = AuthState::initial();
        self->emitState(cleared);
        co_return cleared;
    }

    static QCoro::Task<AuthStatePtr> signout(QPointer<AuthBloc> self)
    {
        ++self->m_signingOut;
        self->emitState(AuthState::loading(true));
        bool failed = false;
        try {
            co_await self->m_calls->signout();
        } catch (const std::exception& error) {
            qCWarning(lcAuth).noquote() << "Sign-out failed:" << error.what();
            failed = true;
        }
        if (!self)
            co_return AuthStatePtr();
        // The session's own mirror comes on a later turn: still the merchant's sign-out.
        QMetaObject::invokeMethod(self.data(), [self] { if (self) --self->m_signingOut; }, Qt::QueuedConnection);
        if (failed) {
            self->emitState(AuthState::loading(false));
            auto state = failedWith(sessionFailureText(SessionFailure::signOutFailed));
            self->emitState(state);
            co_return state;
        }
        self->setCurrentUser(std::nullopt);
        self->emitState(AuthState::loading(false));
        self->emitState(AuthState::unauthenticated());
        co_return AuthState::unauthenticated();
    }
};

AuthCallsRef authCallsOf(const AuthBloc* holder)
{
    return holder ? holder->calls() : sdkAuthCalls();
}

AuthBloc::AuthBloc(PushMessaging* push, QObject* parent) : AuthBloc(sdkAuthCalls(), push, parent) {}

AuthBloc::AuthBloc(AuthCallsRef calls, PushMessaging* push, QObject* parent)
    : QObject(parent)
    , m_calls(std::move(calls))
    , m_push(push)
{
    const auto session = m_calls->session();
    if (session) {
        m_state = AuthState::session(session, false);
        m_currentUser = session->user;
    } else {
        m_state = AuthState::initial();
        deleteTokenQuietly(m_push);
    }
    // The SDK publishes while it changes the session; the mirror answers on a
    // later turn of the event loop, after the handler that caused it.
    m_mirror = std::make_unique<StreamSubscription>(
        m_calls->followSession([self = QPointer<AuthBloc>(this)](const std::optional<AuthResponse>& value) {
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self.data(), [self, value] {
                    if (self)
                        self->mirror(value);
                },
                Qt::QueuedConnection);
        }));
}

AuthBloc::~AuthBloc() = default;

AuthBloc* AuthBloc::of(const QObject* object)
{
    auto* scope = RootScope::of(object);
    return scope ? scope->holder<AuthBloc>() : nullptr;
}

PushMessaging* AuthBloc::push() const { return m_push.data(); }

void AuthBloc::add(AuthEvent event)
{
    run(std::move(event));
}

QCoro::Task<AuthStatePtr> AuthBloc::run(AuthEvent event)
{
    // Each handler's task is made in a statement of its own: arguments built
    // inside a co_await expression are not safe with this compiler.
    QCoro::Task<AuthStatePtr> task = start(std::move(event));
    AuthStatePtr result = co_await task;
    co_return result;
}

QCoro::Task<AuthStatePtr> AuthBloc::start(AuthEvent event)
{
    QPointer<AuthBloc> self(this);
    using F = Handlers::Flavour;
    const auto signin = [self](Operation operation, F flavour = F::plain) {
        return Handlers::signin(self, std::move(operation), flavour);
    };
    const AuthCallsRef calls = m_calls;
    return std::visit(
        selvo::Overloaded{
            [&](AuthSignin& e) { return signin([calls, e] { return calls->signin(e.email, e.password); }); },
            [&](AuthSigninWithToken& e) {
                qCInfo(lcAuth) << "Token sign-in started";
                return signin([calls, t = e.token] { return calls->signinWithToken(t); }, F::token);
            },
            [&](AuthSigninWithAuthCode& e) {
                return signin([calls, c = e.authCode] { return calls->signinWithAuthCode(c); }, F::authCode);
            },
            [&](AuthSigninWithFacebook& e) {
                qCInfo(lcAuth) << "Facebook sign-in started";
                return signin([calls, c = e.code] { return calls->signinWithFacebook(c); });
            },
            [&](AuthSigninWithGitHub& e) { return signin([calls, c = e.code] { return calls->signinWithGitHub(c); }); },
            [&](AuthSignup& e) { return signin([self, calls, e] { return Handlers::signup(self, calls, e); }, F::signup); },
            [&](AuthSignout&) { return Handlers::signout(self); },
            [&](AuthCheck&) { return Handlers::check(self); },
            [&](AuthRetry&) { return Handlers::retry(self); },
            [&](AuthClear&) { return Handlers::clear(self); },
        },
        event);
}

void AuthBloc::close()
{
    m_closed = true;
    m_mirror.reset();
}

void AuthBloc::emitState(AuthStatePtr state)
{
    if (!state || state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged(m_state);
}

void AuthBloc::setCurrentUser(std::optional<User> user)
{
    if (user == m_currentUser)
        return;
    if (user)
        m_sessionEnded = false;
    else if (m_signingOut == 0)
        m_sessionEnded = true;  // gone without the merchant signing out
    m_currentUser = std::move(user);
    emit currentUserChanged();
}

AuthStatePtr AuthBloc::signedIn()
{
    m_offline = false;
    const auto session = m_calls->session();
    auto state = AuthState::session(session, false);
    emitState(state);
    setCurrentUser(session ? std::optional<User>(session->user) : std::nullopt);
    return state;
}

void AuthBloc::mirror(const std::optional<AuthResponse>& session)
{
    if (m_closed)
        return;
    emitState(AuthState::session(session, m_offline));
    // The latest session, not the one this delivery carries: deliveries lag.
    const auto latest = m_calls->session();
    setCurrentUser(latest ? std::optional<User>(latest->user) : std::nullopt);
}

AuthStatePtr AuthBloc::unauthorized()
{
    setCurrentUser(std::nullopt);
    signOutQuietly(m_calls);
    emitState(AuthState::unauthenticated());
    return AuthState::unauthenticated();
}

}  // namespace selvo::ui
