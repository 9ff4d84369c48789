#pragma once

#include "selvo_deroruda/src/kit/core/route.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace selvo::ui {

// The one-time agreement that AI tools may send the user's content to an
// outside AI service, kept in the preferences of the scope above `context`.
[[nodiscard]] bool hasAiThirdPartyConsent(const QObject* context);
void setAiThirdPartyConsent(const QObject* context);
// The platform's privacy policy page (a build setting).
[[nodiscard]] QString aiPrivacyPolicyUrl();

// Wraps an AI tool's page: the page is built only once the agreement is on
// record; until then a progress page shows, and the agreement dialog asks.
// Declining (or Escape) goes to "/"; a gate closed while it asks stores nothing
// and navigates nowhere. Gates opened while the agreement shows wait for the
// same dialog, which goes with the last of them.
class AiConsentGate final : public QWidget {
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget*(QWidget* parent)>;
    explicit AiConsentGate(PageBuilder build, QWidget* parent = nullptr);
    ~AiConsentGate() override;

    [[nodiscard]] bool isChecking() const { return m_checking; }
    [[nodiscard]] bool isConsented() const { return m_page != nullptr; }
    [[nodiscard]] QWidget* page() const { return m_page; }
    // The agreement dialog while it is open.
    [[nodiscard]] Route* dialog() const { return m_dialog; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void checkConsent();
    QCoro::Task<> showConsentDialog();
    void showPage();

    PageBuilder m_build;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_page = nullptr;
    bool m_started = false;
    bool m_checking = true;
    QPointer<Route> m_dialog;
};

}  // namespace selvo::ui
