#pragma once

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/zimou/zimou_location.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_package.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QToolButton;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class AlertCard;
class YalidinePickerField;
class YalidineSwitchRow;
class YalidineTextField;

// The Zimou Express form of one order over the loaded wilayas; the communes of the
// chosen wilaya are loaded when it is chosen (the preset one once shown), the
// order's own commune chosen among them when the courier lists it. A wilaya and a
// commune of the courier's lists must be chosen: none is guessed.
class ZimouSendForm final : public QWidget {
    Q_OBJECT
public:
    ZimouSendForm(Order order, std::string storeId, ZimouForm form, std::vector<ZimouState> states, bool wide,
                  QWidget* parent);

    [[nodiscard]] const Order& order() const { return m_order; }
    [[nodiscard]] const ZimouForm& form() const { return m_form; }
    [[nodiscard]] bool communesLoading() const { return m_loading; }
    bool check();
    // The send body with the chosen wilaya's and commune's names.
    [[nodiscard]] Json body() const;
    void setServerErrors(LaravelValidationError error);
    // Picks a wilaya as the dropdown does (tests, and the dropdown itself).
    void chooseWilaya(std::int64_t id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build(bool wide);
    // The texts beside the text fields (which read their own).
    void showTexts(const i18n::Translations& texts);
    QCoro::Task<> loadCities(ScopedRequest request, std::int64_t id);
    void render();
    [[nodiscard]] std::optional<QString> serverMessage(const char* key) const;
    [[nodiscard]] const ZimouState* chosenState() const;
    [[nodiscard]] const ZimouCity* chosenCity() const;

    Order m_order;
    std::string m_storeId;
    ZimouForm m_form;
    std::vector<ZimouState> m_states;
    std::vector<ZimouCity> m_cities;
    std::optional<LaravelValidationError> m_errors;
    std::vector<std::pair<YalidineTextField*, const char*>> m_fields;
    AlertCard* m_errorCard = nullptr;
    QLabel* m_errorLines = nullptr;
    YalidinePickerField* m_type = nullptr;
    YalidinePickerField* m_wilaya = nullptr;
    YalidinePickerField* m_commune = nullptr;
    YalidineSwitchRow* m_free = nullptr;
    YalidineSwitchRow* m_open = nullptr;
    QToolButton* m_dimensionsToggle = nullptr;
    QString m_required;
    RequestScope m_citiesLoad;  // the latest wilaya's communes
    bool m_loading = false;
    bool m_checked = false;
    bool m_presetLoaded = false;
};

}  // namespace selvo::ui
