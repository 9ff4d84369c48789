#pragma once

#include "selvo/orders/order.h"
#include "selvo_deroruda/src/orders/order_form/order_form_calls.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace selvo::ui {

class OrderFormState;
class OrderItemsView;
class OrderSectionCard;

// The order form: title bar, error card, the customer, shipping, items and
// totals, custom fields, history and control sections, and Save Order.
class CreateOrUpdateOrderForm final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<Order> order;  // none: a new order
        QString storeId;             // the store of the route; empty: the current store
        OrderFormCallsRef calls;     // the server requests; never null
        QWidget* leading = nullptr;  // before the title
        QWidget* action = nullptr;   // after the save icon
        // After a create, on a later turn: the host shows what comes next (the
        // order page the created order's own page, the orders list a blank
        // form). None: the form goes on as the created order's, titled so.
        std::function<void(const Order&)> onCreated;
    };

    // `parent` must already sit in a window under the root scope.
    CreateOrUpdateOrderForm(Options options, QWidget* parent);
    ~CreateOrUpdateOrderForm() override;

    [[nodiscard]] OrderFormState& state() const { return *m_state; }
    // Checks the fields of the open sections, then starts the save.
    void saveAction();
    bool validateOpenSections();  // false when a field shows a problem
    void setSectionOpen(const QString& name, bool open);
    // The cursor in the first field shown in reading order; with the customer
    // and shipping sections folded, the form's marked home (the first section's header).
    void focusFirstField();
    // Other controls before the title and after the save icon (the old ones go);
    // the form and what was typed in it stay.
    void setBarControls(QWidget* leading, QWidget* action);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void render();
    void renderTexts();
    void renderCustomer();
    void renderHistory();
    void renderControl();
    void renderErrorCard();
    void showFieldError(QLineEdit* field, QLabel* label, const QString& key, std::optional<QString> local);
    QLineEdit* addTextField(QVBoxLayout* into, const QString& name, const char* glyph, QLabel** errorLabel,
                            std::function<void(const QString&)> onChanged);
    void openLink(const QString& scheme, const QString& failure);

    Options m_options;
    OrderFormState* m_state = nullptr;
    std::map<QString, OrderSectionCard*> m_sections;
    QWidget* m_cover = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_bar = nullptr;
    QWidget* m_errorCard = nullptr;
    QLabel* m_errorText = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_customerNote = nullptr;
    QLineEdit* m_note = nullptr;
    QLabel* m_nameError = nullptr;
    QLabel* m_phoneError = nullptr;
    QLabel* m_emailError = nullptr;
    QLabel* m_customerNoteError = nullptr;
    QLabel* m_noteError = nullptr;
    QWidget* m_callRow = nullptr;
    QWidget* m_history = nullptr;
    QWidget* m_controlPickers = nullptr;
    QWidget* m_shippingBody = nullptr;
    QWidget* m_itemsFooter = nullptr;
    QWidget* m_customFieldsBody = nullptr;
    OrderItemsView* m_items = nullptr;
    QWidget* m_saveButton = nullptr;
    bool m_validated = false;
    bool m_waitingForFields = false;  // Save pressed while a field's picture is on its way
    bool m_customFieldsOpenDecided = false;
    bool m_rendering = false;
};

}  // namespace selvo::ui
