#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace selvo::ui {

class FittedLabel;
class OrderFormState;

// A card holding one collapsible section: header (icon, title, summary, an
// optional extra control, arrow), body shown while open, footer always shown.
class OrderSectionCard final : public SelvoCard {
    Q_OBJECT
public:
    OrderSectionCard(const QString& name, Glyph icon, bool open, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Empty: the italic "no information" text given.
    void setSummary(const QString& summary, const QString& emptyText);
    void setHeaderExtra(QWidget* extra);
    [[nodiscard]] QWidget* body() const { return m_body; }
    [[nodiscard]] QWidget* footer() const { return m_footer; }
    [[nodiscard]] QToolButton* arrow() const { return m_arrow; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    void setOpen(bool open);

signals:
    void toggled(bool open);

private:
    QLabel* m_title;
    FittedLabel* m_summary;
    QToolButton* m_arrow;
    QWidget* m_extraSlot;
    QWidget* m_body;
    QWidget* m_footer;
    bool m_open;
};

// A text-field error line under a field (hidden when empty).
void setErrorLine(QLabel* label, const std::optional<QString>& message);

// The shipping section's body and its summary.
[[nodiscard]] QWidget* createShippingBody(OrderFormState& state, QWidget* parent);
[[nodiscard]] QString shippingSummary(const OrderFormState& state, const QObject* view);

// The totals strip under the items.
[[nodiscard]] QWidget* createTotalsPanel(OrderFormState& state, QWidget* parent);
// False (with "Value must be numeric." under it) when the final amount is not a number.
[[nodiscard]] bool validateTotals(QWidget* panel);

// The custom-fields section's body; its checks and its summary.
[[nodiscard]] QWidget* createCustomFieldsBody(OrderFormState& state, QWidget* parent);
[[nodiscard]] bool validateCustomFields(QWidget* body);
[[nodiscard]] QString customFieldsSummary(const OrderFormState& state, const QObject* view);

}  // namespace selvo::ui
