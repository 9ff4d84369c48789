#pragma once

#include "selvo/shipping_methods/shipping_method.h"
#include "selvo_deroruda/src/kit/core/built_from.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/settings/shipping/shipping_calls.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

class ShippingMethodsListCubit;

// The store's legacy shipping methods (/stores/<id>/shipping_methods): the
// method cards, the named rows, the add and edit sheet and the danger zone.
class ShippingMethodsListView final : public QWidget {
    Q_OBJECT
public:
    ShippingMethodsListView(QString storeId, ShippingMethodsListCubit* cubit, QString supportEmail,
                            QWidget* parent = nullptr);
    [[nodiscard]] ShippingMethodsListCubit* cubit() const { return m_cubit; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void openSheet(std::optional<ShippingMethod> method);
    // The route's store's currency symbol, empty while another store is current.
    [[nodiscard]] QString currencySymbol() const;
    void followStores();

    QString m_storeId;
    ShippingMethodsListCubit* m_cubit;
    QString m_supportEmail;
    QWidget* m_content = nullptr;
    QString m_symbol;
    // What the page was built from: the methods, whether they are in, the
    // failure told and the currency.
    struct ShownMethods {
        std::vector<ShippingMethod> methods;
        bool listed = false;
        std::optional<std::string> failure;
        QString symbol;
        bool operator==(const ShownMethods&) const = default;
    };
    BuiltFrom<ShownMethods> m_built;
    bool m_followsStores = false;
    bool m_followsTheme = false;
    ChangeFollow m_changes;
};

// Opens the add (no method) or edit sheet over `context`; completes when it
// closes, with the method saved, if any.
QCoro::Task<std::optional<ShippingMethod>> showShippingMethodSheet(QWidget* context, ShippingCallsRef calls,
                                                                   QString storeId, std::optional<ShippingMethod> method);

// The route's screens; `supportEmail` empty: the build setting.
QWidget* createShippingMethodsListPage(const QString& storeId, ShippingCallsRef calls, QWidget* parent = nullptr,
                                       QString supportEmail = {});
QWidget* createShippingMethodsFindPage(const QString& storeId, const std::optional<QString>& shippingMethodId,
                                       QWidget* parent = nullptr);

}  // namespace selvo::ui
