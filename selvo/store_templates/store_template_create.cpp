#include "selvo/store_templates/store_template_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json StoreTemplateCreate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
