#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedLayout;

namespace selvo::ui {
class SelvoCard;
}

namespace selvo::ui::import {

class ImportProvider;

// What the shop-address step reads of and writes to its import state.
struct StoreUrlSource {
    ImportProvider* provider = nullptr;  // loading flag
    std::function<std::optional<Wording>()> error;  // as the merchant reads it
    std::function<void(const QString&)> updateUrl;
    Wording title;   // the header card's title
    QString sample;  // the field's hint and the examples
    // WooCommerce only: the "Use Exact Path" tile and the example line under the form.
    std::function<bool()> useExactPath;
    std::function<void(bool)> setUseExactPath;
    // YouCan only: the example card while the address is not valid.
    bool exampleCard = false;
};

// Whether `text` reads as an address with a scheme and a host.
[[nodiscard]] bool isStoreUrl(const QString& text);

// The shop-address step of the WooCommerce and YouCan wizards: a waiting card
// while the products load, else the header, the address form and the examples.
// The field starts empty; every change goes to the state. `refresh()` follows it.
class StoreUrlStep : public QWidget {
    Q_OBJECT
public:
    StoreUrlStep(StoreUrlSource source, QWidget* parent);
    void refresh();
    void focusField();

signals:
    // Enter in the address field.
    void submitted();

private:
    StoreUrlSource m_source;
    QStackedLayout* m_stack;
    QLineEdit* m_field;
    QAction* m_validMark;
    QWidget* m_errorBox;
    QLabel* m_errorText;
    QCheckBox* m_exactPath = nullptr;
    QLabel* m_exampleLine = nullptr;
    SelvoCard* m_example = nullptr;
    bool m_valid = false;
};

}  // namespace selvo::ui::import
