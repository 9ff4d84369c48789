#pragma once

#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"

#include <QCoroTask>
#include <QFrame>
#include <QJsonObject>

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace selvo::ui {

class Route;

namespace integrations {

class MetaPixelDialogContent;
struct MetaSignInAnswer;

// The "Meta Business" card of the Meta form: connects the ad account through
// the server's sign-in, then offers the account's pixels. What it fetches
// stays in the form until its Save. The sign-in addresses are on the API of
// `calls`.
class MetaBusinessCard final : public QFrame {
    Q_OBJECT
public:
    MetaBusinessCard(MetaPixelDialogContent* form, IntegrationsCallsRef calls);

    // Runs one connection; the button is disabled while it runs.
    QCoro::Task<> connectWithFacebook();
    [[nodiscard]] bool isConnecting() const { return m_connecting; }
    [[nodiscard]] const std::vector<QJsonObject>& fetchedPixels() const { return m_fetched; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void handleSuccess(const MetaSignInAnswer& answer);
    void handleError(const QString& error);
    void setConnecting(bool connecting);
    void render();

    MetaPixelDialogContent* m_form;
    IntegrationsCallsRef m_calls;
    std::vector<QJsonObject> m_fetched;
    bool m_connecting = false;
    QLabel* m_badge = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_connectedPill = nullptr;
    QPushButton* m_connect = nullptr;
};

// The choice of the fetched pixels; returns at once. Add appends the ticked
// ones to the form in ticking order.
Route* showSelectMetaPixelsDialog(MetaPixelDialogContent* form, std::vector<QJsonObject> fetched);

}  // namespace integrations
}  // namespace selvo::ui
