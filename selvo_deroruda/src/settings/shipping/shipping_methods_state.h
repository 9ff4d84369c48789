#pragma once

#include "selvo/core/list_response.h"
#include "selvo/shipping_methods/shipping_method.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/settings/shipping/shipping_calls.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace selvo::ui {

using ShippingMethodPages = std::vector<ListResponse<ShippingMethod>>;

struct ShippingMethodsListInitialState final {
    bool operator==(const ShippingMethodsListInitialState&) const = default;
};
// Keeps the pages a reload began from, so the rows stay shown while it runs.
struct ShippingMethodsListLoadingState final {
    std::optional<ShippingMethodPages> pages;
    bool operator==(const ShippingMethodsListLoadingState&) const = default;
};
struct ShippingMethodsListLoadedState final {
    ShippingMethodPages pages;
    bool operator==(const ShippingMethodsListLoadedState&) const = default;
};
// Errors compare by the text the log keeps of them. A failed reload keeps the
// pages it began from, so the rows stay shown under the failure.
struct ShippingMethodsListErrorState final {
    std::string error;  // for the log
    Wording shown;      // what the merchant reads of it (failureWording)
    std::optional<ShippingMethodPages> pages;
    bool operator==(const ShippingMethodsListErrorState& other) const
    {
        return error == other.error && pages == other.pages;
    }
};

using ShippingMethodsListState = std::variant<ShippingMethodsListInitialState, ShippingMethodsListLoadingState,
                                              ShippingMethodsListLoadedState, ShippingMethodsListErrorState>;

// The pages of a loaded state, or those a reload or its failure keeps; none otherwise.
[[nodiscard]] const ShippingMethodPages* pagesOf(const ShippingMethodsListState& state);
// The methods of every page in page order; empty without pages.
[[nodiscard]] std::vector<ShippingMethod> allMethods(const ShippingMethodsListState& state);
// "ShippingMethodsListState.loaded(pages: [...])" and the like.
[[nodiscard]] std::string toString(const ShippingMethodsListState& state);

// The legacy shipping methods of one store, loaded by the list page; of two
// loads the latest wins.
class ShippingMethodsListCubit final : public QObject {
    Q_OBJECT
public:
    ShippingMethodsListCubit(QString storeId, ShippingCallsRef calls, QObject* parent = nullptr);
    ~ShippingMethodsListCubit() override;

    [[nodiscard]] const ShippingMethodsListState& state() const { return m_state; }
    // What the list and the screens over it send through.
    [[nodiscard]] const ShippingCallsRef& calls() const { return m_calls; }
    QCoro::Task<> load();

signals:
    void stateChanged();

private:
    void emitState(ShippingMethodsListState state);

    QString m_storeId;
    ShippingCallsRef m_calls;
    ShippingMethodsListState m_state;
    RequestScope m_loading;
};

// The support address the "Delete Store" link writes to, with its subject and body.
[[nodiscard]] QUrl deleteStoreMailto(const QString& address, const QString& subject, const QString& body);

}  // namespace selvo::ui
