#include "selvo/store_templates/store_template_install_result.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreTemplateInstallResult StoreTemplateInstallResult::fromJson(simdjson::dom::element element)
{
    return model::readModel<StoreTemplateInstallResult>(element);
}

}  // namespace selvo
