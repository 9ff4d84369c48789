#include "selvo/store_templates/store_template_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json StoreTemplateUpdate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
