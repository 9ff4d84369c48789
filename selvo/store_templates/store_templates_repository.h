#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/store_templates/store_template.h"
#include "selvo/store_templates/store_template_create.h"
#include "selvo/store_templates/store_template_update.h"

namespace selvo {

// The template marketplace: resource `store_templates`.
class StoreTemplatesRepository final
    : public ResourceRepository<StoreTemplate, StoreTemplateCreate, StoreTemplateUpdate> {
public:
    explicit StoreTemplatesRepository(HttpClient& client)
        : ResourceRepository(client, QStringLiteral("store_templates"))
    {
    }
};

}  // namespace selvo
