// The legacy shipping methods' requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/settings/shipping/shipping_calls.h"

#include "selvo/selvo.h"
#include "selvo/shipping_methods/shipping_method_repository.h"

namespace selvo::ui {

ShippingCallsRef sdkShippingCalls()
{
    auto calls = std::make_shared<ShippingCalls>();
    calls->listMethods = [](QString storeId) { return sv.shippingMethods.list(std::move(storeId)); };
    calls->findMethod = [](QString id) { return sv.shippingMethods.find(std::move(id)); };
    calls->createMethod = [](ShippingMethodCreate body) { return sv.shippingMethods.create(std::move(body)); };
    calls->updateMethod = [](ShippingMethodUpdate body, QString id) {
        return sv.shippingMethods.update(std::move(body), std::move(id));
    };
    calls->removeMethod = [](QString id) { return sv.shippingMethods.remove(std::move(id)); };
    calls->followDeletes = [](std::function<void(const QString&)> deleted) {
        return sv.shippingMethods.modelDeleteStream().listen(std::move(deleted));
    };
    return calls;
}

}  // namespace selvo::ui
