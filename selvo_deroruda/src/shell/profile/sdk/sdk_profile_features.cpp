// The profile's one use of the SDK root.
#include "selvo_deroruda/src/shell/profile/profile_view.h"

#include "selvo/config/config_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui {

std::function<bool(std::string_view feature)> sdkFeatureActive()
{
    return [](std::string_view name) { return sv.configs.isFeatureActive(name); };
}

}  // namespace selvo::ui
