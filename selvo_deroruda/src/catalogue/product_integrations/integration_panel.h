#pragma once

// The frame of the per-product integration panels: a scrollable column (the
// header, the red error card, the body) over an action row (optional leading
// actions, Cancel, Save). Save runs the dialog's submit once at a time; a
// failure shows its 422 messages or the generic text and keeps the panel open;
// success closes the panel with the saved record.

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace selvo::ui {

class BusyButton;
class IntegrationHeader;
class Route;

namespace product_integrations {

class IntegrationPanel final : public QWidget {
    Q_OBJECT
public:
    IntegrationPanel(QWidget* context, const QString& objectName, SubmitAction onSubmit);

    // Puts the header first and the error card right below it.
    void setHeader(QWidget* header);
    [[nodiscard]] QVBoxLayout* body() const { return m_body; }
    [[nodiscard]] QHBoxLayout* leadingActions() const { return m_leading; }
    [[nodiscard]] BusyButton* saveButton() const { return m_save; }
    [[nodiscard]] FormSubmit& form() { return *m_form; }

private:
    QVBoxLayout* m_column;
    QVBoxLayout* m_body;
    QHBoxLayout* m_leading;
    BusyButton* m_save;
    QWidget* m_alert;
    std::unique_ptr<FormSubmit> m_form;
};

// Opens the panel as a side panel (a bottom sheet below 500 px), closable by a tap outside.
Route* openIntegrationPanel(QWidget* context, IntegrationPanel* panel);

// Parts of the panels' bodies; their texts (not a checked row's, the merchant's
// names) are read again on a language change.
[[nodiscard]] IntegrationHeader* panelHeader(QWidget* logo, Wording title, Wording description, QWidget* context);
[[nodiscard]] QWidget* switchRow(QWidget* parent, Wording title, Wording subtitle, bool on, const QString& objectName,
                                 std::function<void(bool)> onToggled);
[[nodiscard]] QWidget* checkRow(QWidget* parent, const QString& title, Wording subtitle, bool checked,
                                const QString& objectName, std::function<void(bool)> onToggled);
[[nodiscard]] QLabel* sectionTitle(QWidget* parent, Wording text);
[[nodiscard]] QWidget* noteCard(QWidget* parent, Wording title, Wording text);
// The integration's mark from the bundle, in its colours, tinted or grey.
[[nodiscard]] QWidget* integrationLogo(QWidget* parent, const QString& resource, std::optional<QColor> tint);
void setIntegrationLogo(QWidget* logo, const QString& resource, std::optional<QColor> tint);

}  // namespace product_integrations
}  // namespace selvo::ui
