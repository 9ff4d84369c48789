// The pickers' repositories from the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/shared/pickers/picker_calls.h"

#include "selvo/selvo.h"

namespace selvo::ui {

PickerCallsRef sdkPickerCalls()
{
    return std::make_shared<const PickerCalls>(
        PickerCalls{.products = sv.products, .templates = sv.productLandingPageTemplates});
}

}  // namespace selvo::ui
