#pragma once

#include "selvo_deroruda/src/shell/auth/auth_state.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/counter/wallet/payment_method_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string_view>

class QScrollArea;
class QVBoxLayout;

namespace selvo::ui {

struct ProfileViewOptions {
    MediaPickFunction pickMedia = pickFromMediaLibrary;    // the photo picker, handed to the top-up too
    std::function<bool(std::string_view feature)> featureActive;  // the remote switches; empty: none is on
    PaymentWizardOptions wallet;                            // the top-up wizard's options
    QString supportEmail;                                   // empty: the build setting
};

// The signed-in merchant's account page (/profile). Shows only what the
// current AuthBloc state holds and rebuilds on every state.
class ProfileView final : public QWidget {
    Q_OBJECT
public:
    explicit ProfileView(ProfileViewOptions options = {}, QWidget* parent = nullptr);
    ~ProfileView() override;

    QCoro::Task<> updatePhoto();
    QCoro::Task<> updateName(QString name);
    QCoro::Task<> updateEmail(QString email);
    QCoro::Task<> updatePhone(QString phone);
    QCoro::Task<> updatePassword(QString oldPassword, QString newPassword);
    QCoro::Task<> unlinkSocialAccount(QString provider);
    void linkSocialAccount(const QString& provider);
    QCoro::Task<> deletePasskey(QString id);
    QCoro::Task<> addPasskey();
    QCoro::Task<> topUp();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void attach();
    void render();
    QWidget* buildContent();
    QWidget* buildWallet(QWidget* parent);
    QWidget* buildPersonalInfo(QWidget* parent);
    QWidget* buildSocial(QWidget* parent);
    QWidget* buildPasskeys(QWidget* parent);
    QCoro::Task<> loadPasskeys(QPointer<QWidget> list, ScopedRequest request);
    [[nodiscard]] std::optional<User> user() const;

    ProfileViewOptions m_options;
    bool m_attached = false;
    AuthStatePtr m_state;
    QScrollArea* m_scroll;
    QPointer<QWidget> m_content;
    RequestScope m_passkeysLoad;
};

// The /profile screen, reading the holders of `parent`'s root scope.
QWidget* createProfileView(QWidget* parent = nullptr);

// The remote configuration's feature switches, through the SDK.
[[nodiscard]] std::function<bool(std::string_view feature)> sdkFeatureActive();

}  // namespace selvo::ui
