#pragma once

#include <QWidget>

class QLabel;
class QHBoxLayout;

namespace selvo::ui {

class FeBadge;
class SelvoCard;

// The head of an integration panel: the logo centred in a small card, the
// title with an "Enabled" badge while active, the description centred below.
class IntegrationHeader final : public QWidget {
    Q_OBJECT
public:
    IntegrationHeader(QWidget* logo, const QString& title, const QString& description, bool enabled,
                      QWidget* parent = nullptr);

    void setEnabledBadge(bool enabled);
    [[nodiscard]] bool isEnabledBadgeShown() const { return m_enabled; }
    void setTexts(const QString& title, const QString& description);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_description;
    FeBadge* m_badge = nullptr;
    QHBoxLayout* m_titleRow;
    bool m_enabled = false;
    QString m_badgeText;
};

}  // namespace selvo::ui
