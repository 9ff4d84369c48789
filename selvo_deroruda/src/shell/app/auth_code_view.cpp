#include "selvo_deroruda/src/shell/app/auth_code_view.h"

#include "selvo/core/http_client.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/router/guards.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QSet<QString>& attemptedCodes()
{
    static QSet<QString> codes;
    return codes;
}

QString textOf(const Json& object, const char* key)
{
    const Json value = object[key];
    return value.isString() ? QString::fromStdString(value->get<std::string>()).trimmed() : QString();
}

// The account's photo, or its initial ("?" without a name) on a circle.
class AccountAvatar final : public QWidget {
public:
    AccountAvatar(QString initial, QWidget* parent) : QWidget(parent), m_initial(std::move(initial))
    {
        setObjectName(QStringLiteral("authCodeAvatar"));
        setFixedSize(72, 72);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.colors.primaryContainer);
        p.drawEllipse(rect());
        QFont font = p.font();
        font.setPixelSize(22);
        p.setFont(font);
        p.setPen(theme.colors.onPrimaryContainer);
        p.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    QString m_initial;
};

class AuthCodeAutoLoginView final : public QWidget {
public:
    AuthCodeAutoLoginView(QString authCode, std::optional<QString> redirect)
        : m_authCode(std::move(authCode)), m_redirect(std::move(redirect))
    {
        setObjectName(QStringLiteral("authCodeAutoLoginView"));
        const QString target = m_redirect.value_or(QString());
        m_redirectTarget = !target.isEmpty() && isInAppPath(target) ? target : QStringLiteral("/stores");
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(16, 16, 16, 16);
        outer->addStretch();
        m_body = new QWidget(this);
        m_body->setMaximumWidth(420);
        // Centred by stretches, not by alignment: an aligned item gets the height
        // its wrapped texts take at the whole width, too little at its own, and
        // the avatar and the lines then overlap.
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(m_body, 1000);
        row->addStretch(1);
        outer->addLayout(row);
        outer->addStretch();
        QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
        if (m_authCode.isEmpty() || attemptedCodes().contains(m_authCode)) {
            m_loading = false;
            m_error = CodeError::used;
        }
        render();
    }

private:
    void start()
    {
        AuthBloc* auth = AuthBloc::of(this);
        if (auth) {
            m_lastKind = auth->state()->kind();
            connect(auth, &AuthBloc::stateChanged, this, [this](const AuthStatePtr& state) { onAuthState(state); });
        }
        if (auth && auth->state()->signedIn()) {
            navigate(m_redirectTarget);
            return;
        }
        if (m_loading)
            inspect();
    }

    QCoro::Task<> inspect()
    {
        QPointer<AuthCodeAutoLoginView> guard(this);
        try {
            auto inspecting = authCallsOf(AuthBloc::of(this))->inspectAuthCode(m_authCode);
            const Json user = co_await std::move(inspecting);
            if (!guard)
                co_return;
            m_user = user.isObject() ? std::optional<Json>(user) : std::nullopt;
            m_loading = false;
            m_error.reset();
        } catch (...) {
            if (!guard)
                co_return;
            m_loading = false;
            m_error = CodeError::invalid;
        }
        render();
    }

    void onAuthState(const AuthStatePtr& state)
    {
        // Only a change of kind counts.
        if (state->kind() == m_lastKind)
            return;
        m_lastKind = state->kind();
        if (state->signedIn())
            navigate(m_redirectTarget);
        else if (state->kind() == AuthState::Kind::error || state->kind() == AuthState::Kind::validationError)
            navigate(signInLocation(m_redirectTarget));
    }

    void confirm()
    {
        if (m_submitting)
            return;
        m_submitting = true;
        attemptedCodes().insert(m_authCode);
        if (m_confirm)
            m_confirm->setEnabled(false);  // the panel stays: no rebuild under the click
        if (auto* auth = AuthBloc::of(this))
            auth->add(AuthSigninWithAuthCode{m_authCode});
    }

    void navigate(const QString& location)
    {
        QPointer<AuthCodeAutoLoginView> guard(this);
        QMetaObject::invokeMethod(
            this,
            [guard, location] {
                if (!guard)
                    return;
                if (auto* nav = Navigation::of(guard))
                    nav->go(location);
            },
            Qt::QueuedConnection);
    }

    enum class CodeError { used, invalid };

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            render();
    }

    void render()
    {
        const auto& t = RootScope::translationsOf(this).app();
        delete m_body->layout();
        for (QWidget* child : m_body->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete child;
        auto* column = new QVBoxLayout(m_body);
        column->setSpacing(12);
        auto* logo = new SelvoAnimatedLogo(m_body);
        if (m_loading) {
            column->addWidget(logo, 0, Qt::AlignHCenter);
            return;
        }
        if (m_error) {
            column->addWidget(logo, 0, Qt::AlignHCenter);
            auto* error = new QLabel(*m_error == CodeError::used ? t.auth().authCode().invalidOrUsed()
                                                                : t.auth().authCode().invalidOrExpired(),
                                     m_body);
            error->setObjectName(QStringLiteral("authCodeError"));
            error->setAlignment(Qt::AlignCenter);
            error->setWordWrap(true);
            column->addWidget(error);
            auto* back = new QPushButton(t.auth().authCode().goToSignIn(), m_body);
            back->setObjectName(QStringLiteral("authCodeGoToSignIn"));
            back->setProperty("variant", QStringLiteral("filled"));
            connect(back, &QPushButton::clicked, this, [this] { navigate(signInLocation(m_redirectTarget)); });
            column->addWidget(back, 0, Qt::AlignHCenter);
            return;
        }
        delete logo;
        renderConfirmPanel(column);
    }

    void renderConfirmPanel(QVBoxLayout* column)
    {
        const auto& t = RootScope::translationsOf(this).app();
        auto* card = new QFrame(m_body);
        card->setObjectName(QStringLiteral("authCodeConfirmPanel"));
        card->setProperty("card", QStringLiteral("flat"));
        auto* lines = new QVBoxLayout(card);
        lines->setContentsMargins(16, 16, 16, 16);
        lines->setSpacing(8);
        const Json user = m_user.value_or(Json::object());
        const QString name = textOf(user, "name");
        const QString email = textOf(user, "email");
        const QString phone = textOf(user, "phone");
        lines->addWidget(new AccountAvatar(name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), card), 0,
                         Qt::AlignHCenter);
        auto addLine = [&](const QString& text, const char* objectName, bool title) {
            auto* label = new QLabel(text, card);
            label->setObjectName(QString::fromLatin1(objectName));
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
            if (title) {
                QFont font = label->font();
                font.setPixelSize(20);
                font.setBold(true);
                label->setFont(font);
            }
            lines->addWidget(label);
        };
        addLine(name.isEmpty() ? t.auth().authCode().account() : name, "authCodeName", true);
        if (!email.isEmpty())
            addLine(email, "authCodeEmail", false);
        if (!phone.isEmpty())
            addLine(phone, "authCodePhone", false);
        addLine(t.auth().authCode().confirmQuestion(), "authCodeQuestion", false);
        auto* buttons = new QHBoxLayout;
        auto* cancel = new QPushButton(t.general().cancel(), card);
        cancel->setObjectName(QStringLiteral("authCodeCancel"));
        cancel->setProperty("variant", QStringLiteral("outlined"));
        auto* confirmButton = new QPushButton(t.general().confirm(), card);
        confirmButton->setObjectName(QStringLiteral("authCodeConfirm"));
        confirmButton->setProperty("variant", QStringLiteral("filled"));
        confirmButton->setEnabled(!m_submitting);
        markMainAction(confirmButton);  // Enter on the screen confirms
        m_confirm = confirmButton;
        connect(cancel, &QPushButton::clicked, this, [this] { navigate(signInLocation(m_redirectTarget)); });
        connect(confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
        buttons->addWidget(cancel, 1);
        buttons->addWidget(confirmButton, 1);
        lines->addLayout(buttons);
        column->addWidget(card);
    }

    QString m_authCode;
    std::optional<QString> m_redirect;
    QString m_redirectTarget;
    std::optional<Json> m_user;
    bool m_loading = true;
    std::optional<CodeError> m_error;
    bool m_submitting = false;
    AuthState::Kind m_lastKind = AuthState::Kind::initial;
    QWidget* m_body;
    QPointer<QPushButton> m_confirm;
};

}  // namespace

QWidget* createAuthCodeAutoLoginView(const QString& authCode, std::optional<QString> redirect, QWidget* parent)
{
    auto* view = new AuthCodeAutoLoginView(authCode, std::move(redirect));
    view->setParent(parent);
    return view;
}

void resetAttemptedAuthCodes()
{
    attemptedCodes().clear();
}

}  // namespace selvo::ui
