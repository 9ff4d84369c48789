// The sign-in form's dialogs: sign-in with a pasted access token, and the
// password-reset request.
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_fields.h"
#include "selvo_deroruda/src/shell/auth/auth_forms.h"
#include "selvo_deroruda/src/shell/auth/auth_validators.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/loading_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_users.h"


#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

const auto& authTexts(const i18n::Translations& t)
{
    return t.app().auth();
}

// The token dialog's fields; they follow AuthBloc's state.
class TokenFields final : public QWidget {
public:
    TokenFields(AuthBloc* bloc, QWidget* parent)
        : QWidget(parent)
        , m_bloc(bloc)
    {
        setObjectName(QStringLiteral("tokenFields"));
        const Theme& theme = RootScope::themeOf(parent);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(makeInfoCard([](const i18n::Translations& t) { return authTexts(t).enterAccessToken(); },
                                       [](const i18n::Translations& t) { return authTexts(t).accessTokenSource(); }));
        m_stateError = new AuthErrorCard(this);
        m_stateError->setObjectName(QStringLiteral("tokenStateErrorCard"));
        column->addWidget(m_stateError);

        m_paste = new QToolButton;
        m_paste->setObjectName(QStringLiteral("tokenPasteButton"));
        showTip(m_paste, [](const i18n::Translations& t) { return authTexts(t).pasteFromClipboard(); }, parent);
        m_paste->setIcon(glyphIcon(icons::rounded("content_paste"), theme.colors.onSurfaceVariant, 20));
        m_paste->setIconSize(QSize(20, 20));
        m_field = new AuthTextField({.name = QStringLiteral("tokenField"),
                                     .icon = icons::rounded("key"),
                                     .leftToRight = true,
                                     .validate = validateRequired,
                                     .trailing = m_paste},
                                    this);
        showInLanguage(m_field, parent, [field = m_field](const i18n::Translations& t) {
            field->setLabel(authTexts(t).accessToken());
            field->setHelper(authTexts(t).accessTokenHelp());
        });
        column->addWidget(m_field);
        connect(m_paste, &QToolButton::clicked, this, [this] {
            const QString text = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString();
            if (!text.isEmpty())
                m_field->setText(text);
        });
        if (m_bloc)
            connect(m_bloc, &AuthBloc::stateChanged, this, [this] { render(); });
        onLanguageChange(this, [this] { render(); });
    }

    [[nodiscard]] QString token() const { return m_field->text(); }
    [[nodiscard]] bool busy() const { return m_bloc && m_bloc->state()->isLoading(); }
    bool validate() { return m_field->validate(); }
    void setDialog(FormDialog* dialog) { m_dialog = dialog; }

    void render()
    {
        if (!m_bloc)
            return;
        const AuthState& state = *m_bloc->state();
        const auto& texts = authTexts(i18n::translationsOf(this));
        const bool ownError = m_dialog && m_dialog->error().has_value();
        if (ownError) {
            m_stateError->hide();
        } else {
            m_stateError->setTitle(state.kind() == AuthState::Kind::error ? texts.signInFailed()
                                                                        : i18n::translationsOf(this).app().general().error());
            m_stateError->render(state);
        }
        m_field->setEnabled(!state.isLoading());
        m_paste->setEnabled(!state.isLoading());
        if (m_dialog) {
            if (auto* submit = m_dialog->findChild<BusyButton*>(QStringLiteral("formDialogSubmit"))) {
                submit->setText(state.isLoading() ? texts.signingIn() : texts.tokenSubmit());
                submit->setBusy(state.isLoading());
            }
        }
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        render();
    }

private:
    QPointer<AuthBloc> m_bloc;
    QPointer<FormDialog> m_dialog;
    AuthErrorCard* m_stateError;
    AuthTextField* m_field;
    QToolButton* m_paste;
};

}  // namespace

void SigninForm::openTokenDialog()
{
    if (!m_bloc || m_bloc->state()->isLoading())
        return;
    auto* fields = new TokenFields(m_bloc, this);
    QPointer<TokenFields> tokenFields(fields);
    QPointer<AuthBloc> bloc = m_bloc;
    auto* dialog = new FormDialog(FormDialog::Options{
        .title = [](const i18n::Translations& t) { return authTexts(t).tokenSignIn(); },
        .fields = fields,
        .validate = [tokenFields] { return tokenFields && !tokenFields->busy() && tokenFields->validate(); },
        .onErrors = [tokenFields](const auto&) {
            if (tokenFields)
                tokenFields->render();
        },
        .onSubmit = [tokenFields, bloc]() -> QCoro::Task<std::any> {
            // Read before anything else: the dialog may close at any turn.
            if (!tokenFields || !bloc)
                co_return std::any();
            bloc->add(AuthSigninWithToken{tokenFields->token()});
            co_return std::any(true);
        },
        .submitLabel = [](const i18n::Translations& t) { return authTexts(t).tokenSubmit(); },
        .showCancelButton = true,
    });
    dialog->setObjectName(QStringLiteral("tokenDialog"));
    fields->setDialog(dialog);
    openFormDialog(this, dialog);
}

void SigninForm::openResetDialog()
{
    if (m_bloc && m_bloc->state()->isLoading())
        return;
    resetPassword();
}

QCoro::Task<> SigninForm::resetPassword()
{
    QPointer<SigninForm> guard(this);
    auto* fields = new QWidget(this);  // in the scope from the start; the dialog takes it
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeInfoCard([](const i18n::Translations& t) { return authTexts(t).resetLinkNote(); }));
    auto* email = new AuthTextField({.name = QStringLiteral("resetEmail"),
                                     .icon = icons::rounded("mail"),
                                     .leftToRight = true,
                                     .validate = validateEmail},
                                    fields);
    showInLanguage(email, fields, [email](const i18n::Translations& t) { email->setLabel(t.app().users().fields().email().email()); });
    email->setText(m_email->text());
    column->addWidget(email);
    // One e-mail text for the form and the dialog.
    QPointer<AuthTextField> formEmail(m_email);
    connect(email->edit(), &QLineEdit::textEdited, this, [formEmail](const QString& text) {
        if (formEmail)
            formEmail->setText(text);
    });

    QPointer<AuthTextField> field(email);
    QPointer<QWidget> context(this);
    const AuthCallsRef calls = authCallsOf(m_bloc);
    const Wording loadingText = [](const i18n::Translations& t) { return t.app().auth().resetPassword(); };
    auto* dialog = new FormDialog(FormDialog::Options{
        .title = [](const i18n::Translations& t) { return authTexts(t).resetPassword(); },
        .fields = fields,
        .validate = [field] { return field && field->validate(); },
        .onSubmit = [calls, field, context, loadingText]() -> QCoro::Task<std::any> {
            const QString address = field ? field->text() : QString();
            QPointer<QWidget> view = context;
            if (address.isEmpty() || !field)
                co_return std::any();
            // Ended by the answer, a refusal too: it would turn on for 30 s over the dialog.
            std::optional<LoadingSnackBar> loading;
            if (view)
                loading.emplace(view, loadingText);
            auto sending = calls->sendResetPasswordEmail(address);
            co_await std::move(sending);
            co_return std::any(true);
        },
        .showCancelButton = true,
        .askBeforeLeavingEdits = false,  // what is typed stays in the sign-in form's e-mail
    });
    dialog->setObjectName(QStringLiteral("resetDialog"));
    const std::optional<bool> sent = co_await showFormDialog<bool>(this, dialog);
    if (guard && sent && *sent)
        showSuccessAlertDialog(this, [](const i18n::Translations& t) { return authTexts(t).resetEmailSent(); });
}

}  // namespace selvo::ui
