#pragma once

// What the product and template pickers list through: the SDK's repositories,
// installed once in the root scope by the app (`installScopeCalls`) and read
// with `pickerCallsOf`; `sdkPickerCalls` hands the SDK's.

#include <memory>

class QObject;

namespace selvo {
class ProductRepository;
class ProductLandingPageTemplateRepository;
}  // namespace selvo

namespace selvo::ui {

// Both outlive every picker.
struct PickerCalls final {
    ProductRepository& products;
    ProductLandingPageTemplateRepository& templates;
};

using PickerCallsRef = std::shared_ptr<const PickerCalls>;

[[nodiscard]] PickerCallsRef sdkPickerCalls();

// The calls of the scope above `object`; a scope without any (a test's bare
// window) and a widget outside one list through the SDK's.
[[nodiscard]] PickerCallsRef pickerCallsOf(const QObject* object);

}  // namespace selvo::ui
