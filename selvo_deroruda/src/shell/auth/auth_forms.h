#pragma once

// The forms of the /auth screen and their dialogs; private to the auth folder.

#include "selvo_deroruda/src/shell/auth/auth_state.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include "selvo/core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace selvo::ui {

class AlertCard;
class AuthBloc;
class AuthTextField;
class BrowserAuthSession;
class BusyButton;
class ClockTimer;
class LoadingSnackBar;
class PasskeyIconButton;
class SwitchTile;
class SocialIconButton;
struct SocialProvider;

// The red "Error" card of a form: the validation messages joined by line
// breaks, or the error's message; hidden for every other state.
class AuthErrorCard final : public QWidget {
    Q_OBJECT
public:
    explicit AuthErrorCard(QWidget* parent = nullptr);
    void render(const AuthState& state);
    void setTitle(const QString& title);
    [[nodiscard]] QString body() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    AlertCard* m_card;
    QLabel* m_body;
    std::shared_ptr<const AuthState> m_shown;  // read again on a language switch
};

// The blue information card.
QWidget* makeInfoCard(const Wording& title, const Wording& body = {});

// The validation messages of a state joined by line breaks, or its message in `texts`' language.
[[nodiscard]] QString errorTextOf(const AuthState& state, const i18n::Translations& texts);

class SigninForm final : public QWidget {
    Q_OBJECT
public:
    SigninForm(AuthBloc* bloc, QWidget* parent);
    ~SigninForm() override;

    // Presses of the main button and its long press (the token dialog).
    void submit();
    void openTokenDialog();
    void openResetDialog();

    // How long the main button is held for the token dialog.
    static constexpr int kLongPressMs = 500;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Provider { facebook, github };
    void retranslate();
    void render(const AuthStatePtr& state);
    QCoro::Task<> socialSignin(Provider provider);
    QCoro::Task<> passkeySignin();
    QCoro::Task<> resetPassword();

    QPointer<AuthBloc> m_bloc;
    AuthErrorCard* m_error;
    AuthTextField* m_email;
    AuthTextField* m_password;
    QPushButton* m_reset;
    BusyButton* m_signin;
    QList<SocialIconButton*> m_social;
    PasskeyIconButton* m_passkey;
    BrowserAuthSession* m_browser;
    std::unique_ptr<ClockTimer> m_longPress;
    bool m_longPressed = false;
    bool m_sent = false;  // this form's sign-in is on its way: its refusal focuses the field to mend
};

class SignupForm final : public QWidget {
    Q_OBJECT
public:
    SignupForm(AuthBloc* bloc, QWidget* parent);
    ~SignupForm() override;

    void submit();
    [[nodiscard]] std::optional<bool> termsAccepted() const { return m_accepted; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void render(const AuthStatePtr& state);
    void setAccepted(std::optional<bool> accepted);
    void showTermsWarning();
    void send(std::optional<QString> referral);

    QPointer<AuthBloc> m_bloc;
    AuthErrorCard* m_error;
    AuthTextField* m_name;
    AuthTextField* m_email;
    AuthTextField* m_phone;
    AuthTextField* m_password;
    SwitchTile* m_terms;
    BusyButton* m_signup;
    std::optional<bool> m_accepted = true;
    // The sign-up's loading bar, ended once the holder's answer came.
    std::unique_ptr<LoadingSnackBar> m_sending;
    bool m_sendingSeen = false;  // the holder took the sign-up (a loading state came)
    bool m_sent = false;         // this form's sign-up is on its way: its refusal focuses the field to mend
};

// Whether the sign-up asks for a referral code first: the configuration's
// "referralProgram" entry (none without a configuration) must carry
// enableSignupPopup true, and the programme must be active there or by the
// SDK's feature check.
[[nodiscard]] bool shouldShowReferralSignupPopup(const std::optional<Json>& referralProgramEntry,
                                                 bool sdkFeatureActive);

// The referral dialog; `send` gets the typed code (empty when none) and the
// dialog closes 500 ms later. Cancelling sends nothing.
void openReferralDialog(QWidget* context, std::function<void(QString referral)> send);

}  // namespace selvo::ui
