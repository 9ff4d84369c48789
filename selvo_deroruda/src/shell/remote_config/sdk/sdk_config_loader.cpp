// The remote configuration through the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"

#include "selvo/config/config_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui {

ConfigProviderWidget::Loader sdkConfigLoader()
{
    return []() -> QCoro::Task<std::shared_ptr<const AppConfig>> { co_return co_await sv.configs.fetch(); };
}

}  // namespace selvo::ui
