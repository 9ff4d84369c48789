#pragma once

#include "selvo/stores/store_invite.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace selvo::ui {

class CircularProgress;

// The /join screen: loads the invitation, says which store invites the user in
// which role or why it cannot be accepted, and accepts it on request.
class InviteAcceptanceView final : public QWidget {
    Q_OBJECT
public:
    InviteAcceptanceView(QString storeId, QString inviteId, std::optional<QString> token, QWidget* parent = nullptr);
    ~InviteAcceptanceView() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isAccepting() const { return m_accepting; }
    [[nodiscard]] const std::optional<StoreInvite>& invite() const { return m_invite; }

    QCoro::Task<> loadInvite();
    QCoro::Task<> accept();
    void goBack();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void buildLoaded(QVBoxLayout* column);
    [[nodiscard]] QString signedInEmail() const;

    QString m_storeId;
    QString m_inviteId;
    std::optional<QString> m_token;
    bool m_loading = true;
    std::optional<QString> m_error;  // the load failed: the server's words, empty when it gave none
    std::optional<StoreInvite> m_invite;
    bool m_accepting = false;
    bool m_started = false;
    RequestScope m_reading;
    RequestScope m_acceptance;

    QLabel* m_title;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyHost;
};

}  // namespace selvo::ui
