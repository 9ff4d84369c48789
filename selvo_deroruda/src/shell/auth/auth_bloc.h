#pragma once

#include "selvo_deroruda/src/shell/auth/auth_calls.h"
#include "selvo_deroruda/src/shell/auth/auth_event.h"
#include "selvo_deroruda/src/shell/auth/auth_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace selvo {
class StreamSubscription;
}

namespace selvo::ui {

class PushMessaging;

// The one app-wide holder of the merchant's session. Created once the SDK
// has started and registered with scope->addHolder(bloc). It takes the sign-in, sign-up,
// check and sign-out events, sends them through its calls and emits states;
// it also mirrors every change of its calls' session into a state.
// `currentUser()` always equals the user of the latest session.
class AuthBloc final : public QObject {
    Q_OBJECT
public:
    // Over the SDK's calls.
    explicit AuthBloc(PushMessaging* push /* may be null */, QObject* parent = nullptr);
    AuthBloc(AuthCallsRef calls, PushMessaging* push /* may be null */, QObject* parent = nullptr);
    ~AuthBloc() override;

    [[nodiscard]] static AuthBloc* of(const QObject* object);
    // What the holder and the ways in send through.
    [[nodiscard]] const AuthCallsRef& calls() const { return m_calls; }

    [[nodiscard]] const AuthStatePtr& state() const { return m_state; }
    [[nodiscard]] const std::optional<User>& currentUser() const { return m_currentUser; }
    [[nodiscard]] PushMessaging* push() const;
    // The last session went without the merchant signing out (the platform
    // refused it); false again once signed in. Set before currentUserChanged.
    [[nodiscard]] bool sessionEnded() const { return m_sessionEnded; }

    // Starts the event's handler; handlers of different events run
    // concurrently and are not queued behind each other.
    void add(AuthEvent event);
    // The same, finishing with the state the handler ended in.
    QCoro::Task<AuthStatePtr> run(AuthEvent event);

    // Ends the session mirror; later session changes emit nothing.
    void close();

signals:
    void stateChanged(const selvo::ui::AuthStatePtr& state);
    // Fires only when the user changes by value.
    void currentUserChanged();

private:
    struct Handlers;
    // The handler's task for the event, started.
    QCoro::Task<AuthStatePtr> start(AuthEvent event);

    void emitState(AuthStatePtr state);
    void setCurrentUser(std::optional<User> user);
    void mirror(const std::optional<AuthResponse>& session);
    // The success step of a sign-in or check: the calls' session as the state.
    AuthStatePtr signedIn();
    // A refused session: no current user, the calls signed out, signed-out state.
    AuthStatePtr unauthorized();

    AuthCallsRef m_calls;
    QPointer<PushMessaging> m_push;
    AuthStatePtr m_state;
    std::optional<User> m_currentUser;
    bool m_offline = false;
    bool m_closed = false;
    bool m_sessionEnded = false;
    int m_signingOut = 0;  // the merchant's sign-outs under way
    // The e-mail of a sign-up that got no answer it could read: the account may
    // exist, so the next sign-up of it signs in with it first.
    std::optional<QString> m_signupMayHaveLanded;
    std::unique_ptr<StreamSubscription> m_mirror;
};

// The calls of `holder`; the SDK's without one.
[[nodiscard]] AuthCallsRef authCallsOf(const AuthBloc* holder);

}  // namespace selvo::ui
