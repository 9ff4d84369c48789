#pragma once

#include "selvo/integrations/store_integrations.h"
#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/shipping_methods/shipping_method_create.h"
#include "selvo/shipping_methods/shipping_method_update.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"
#include "selvo_deroruda/src/settings/shipping/shipping_calls.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace selvo::ui {

class AlertCard;
class BusyButton;
class RatesEditor;
class ReraviriStoresBloc;

struct CourierDescriptor;

// The couriers whose fees the form can copy for a store with `integrations`,
// in menu order.
[[nodiscard]] std::vector<const CourierDescriptor*> copyableCarriers(const std::vector<CourierDescriptor>& couriers,
                                                                     const StoreIntegrations& integrations);

// The body of a new method: every key, the rates as given, published and private.
[[nodiscard]] ShippingMethodCreate methodCreateOf(const QString& storeId, const QString& name, ShippingRatesTable rates);
// The id of a create whose answer was lost, while the server's copy cannot be read.
using LostMethodCreate = std::shared_ptr<LostWrite<std::string>>;
// Creates `body` under an id given here, through the kit's writeOnce: a create
// whose answer was lost is looked for by that id (GET, a 404 being none) before
// another is sent, so a method is never made twice.
[[nodiscard]] QCoro::Task<ShippingMethod> createMethodOnce(ShippingCallsRef calls, LostMethodCreate lost,
                                                           ShippingMethodCreate body);
// The change of an existing method, published: the name when it differs from
// `opened`'s, and the rates `shown` changed from `opened`'s laid over `fresh`'s
// (the method as the server holds it when the save leaves).
[[nodiscard]] ShippingMethodUpdate methodUpdateOf(const ShippingMethod& opened, const QString& name, const RateTexts& shown,
                                                  const ShippingMethod& fresh);

// A save of an existing method over a field (the name, a rate) that was
// changed elsewhere meanwhile to another value than the one typed: nothing is
// sent. `base` is what the form's next save starts from (`opened` with those
// fields as `fresh` holds them), so it sends what was typed; the refusal
// names each field with the stored value.
struct MethodChangedMeanwhile final {
    ShippingMethod base;
    Wording wording;
};
[[nodiscard]] std::optional<MethodChangedMeanwhile> methodChangedMeanwhile(const ShippingMethod& opened, const QString& name,
                                                                          const RateTexts& shown, const ShippingMethod& fresh);

// Adds a legacy shipping method, or edits the given one: its name and per-wilaya
// rates, filled by hand, from a file or from a connected carrier's fees.
class ShippingMethodForm final : public QWidget {
    Q_OBJECT
public:
    // Runs after each accepted save with the method as the server answered.
    using Saved = std::function<void(const ShippingMethod&, bool created)>;

    ShippingMethodForm(ReraviriStoresBloc* stores, ShippingCallsRef calls, QString storeId,
                       std::optional<ShippingMethod> method, Saved onSaved = {}, QWidget* parent = nullptr);

    QCoro::Task<> save();
    void reset();
    QCoro::Task<> copyFrom(std::string courier);
    [[nodiscard]] FutureStatus status() const { return m_status; }
    [[nodiscard]] bool isCopying() const { return m_copying; }
    [[nodiscard]] RatesEditor* editor() const { return m_editor; }
    [[nodiscard]] QSize sizeHint() const override;
    // The dialog takes the height it is given, not the height of its texts.
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void rebuildMenu();
    void showFailure(const std::exception_ptr& failure);

    QPointer<ReraviriStoresBloc> m_stores;
    ShippingCallsRef m_calls;
    QString m_storeId;
    std::optional<ShippingMethod> m_method;
    LostMethodCreate m_lostCreate = std::make_shared<LostWrite<std::string>>();
    Saved m_onSaved;
    RatesEditor* m_editor;
    QLabel* m_title;
    QPushButton* m_reset;
    BusyButton* m_save;
    AlertCard* m_alert;
    QLabel* m_alertText;
    QLabel* m_nameTitle;
    QLabel* m_nameSubtitle;
    QLineEdit* m_name;
    BusyButton* m_menuButton;
    QMenu* m_menu;
    FutureStatus m_status = FutureStatus::initial;
    bool m_copying = false;
};

// The form in a dialog over `context`; returns at once. An add closes the dialog
// when saved; the stores holder learns of added and edited methods.
void showShippingMethodDialog(QWidget* context, ShippingCallsRef calls, const QString& storeId,
                              std::optional<ShippingMethod> shippingMethod = std::nullopt);
// The current store's default rates table in a dialog; returns at once.
void showDefaultShippingMethodDialog(QWidget* context);
// A confirmation with "Cancel" and a busy "Delete" that runs `remove`; after it
// `onDeleted` runs and the dialog closes; a failure keeps it open and is told in a bar.
struct DeleteConfirmation {
    Wording title;
    Wording message;
    QString objectPrefix;  // names the buttons prefix + "Cancel" / "Confirm"
    std::function<QCoro::Task<>()> remove;
    std::function<void(QWidget* context)> onDeleted;
};
void showDeleteConfirmation(QWidget* context, DeleteConfirmation confirmation);

// Asks, deletes the method, drops it from the stores holder and says so; a
// refused delete shows "Error" and the reason and keeps the dialog open.
void showDeleteShippingMethodDialog(QWidget* context, ShippingCallsRef calls, const ShippingMethod& shippingMethod);

}  // namespace selvo::ui
