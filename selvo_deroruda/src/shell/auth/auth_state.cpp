#include "selvo_deroruda/src/shell/auth/auth_state.h"

#include <QStringList>

namespace selvo::ui {

AuthStatePtr AuthState::session(std::optional<AuthResponse> response, bool offline)
{
    auto* state = new AuthState(Kind::session);
    state->m_response = std::move(response);
    state->m_offline = offline;
    return AuthStatePtr(state);
}

AuthStatePtr AuthState::initial() { return AuthStatePtr(new AuthState(Kind::initial)); }

const AuthStatePtr& AuthState::loading(bool loading)
{
    static const AuthStatePtr started = [] {
        auto* state = new AuthState(Kind::loading);
        state->m_loading = true;
        return AuthStatePtr(state);
    }();
    static const AuthStatePtr finished(new AuthState(Kind::loading));
    return loading ? started : finished;
}

AuthStatePtr AuthState::error(QString message, Wording shown)
{
    auto* state = new AuthState(Kind::error);
    state->m_shown = shown.isEmpty() ? Wording(message) : std::move(shown);
    state->m_message = std::move(message);
    return AuthStatePtr(state);
}

AuthStatePtr AuthState::validationError(SelvoValidationException exception)
{
    auto* state = new AuthState(Kind::validationError);
    state->m_exception.emplace(std::move(exception));
    return AuthStatePtr(state);
}

const AuthStatePtr& AuthState::unauthenticated()
{
    static const AuthStatePtr state(new AuthState(Kind::unauthenticated));
    return state;
}

QString AuthState::describe() const
{
    switch (m_kind) {
    case Kind::session:
        return QStringLiteral("AuthState(%1%2)")
            .arg(m_response ? QString::fromStdString(m_response->user.id) : QStringLiteral("none"),
                 m_offline ? QStringLiteral(", offline") : QString());
    case Kind::initial:
        return QStringLiteral("AuthInitial");
    case Kind::loading:
        return m_loading ? QStringLiteral("AuthLoading(true)") : QStringLiteral("AuthLoading(false)");
    case Kind::error:
        return QStringLiteral("AuthError(%1)").arg(m_message);
    case Kind::validationError: {
        QStringList messages;
        for (const auto& message : m_exception->messages())
            messages << QString::fromStdString(message);
        return QStringLiteral("AuthValidationError(%1)").arg(messages.join(QStringLiteral("; ")));
    }
    case Kind::unauthenticated:
        return QStringLiteral("AuthUnauthenticated");
    }
    return {};
}

}  // namespace selvo::ui
