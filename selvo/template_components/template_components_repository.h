#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/template_components/template_component.h"
#include "selvo/template_components/template_component_create.h"
#include "selvo/template_components/template_component_update.h"

namespace selvo {

// The component library: resource `template_components`.
class TemplateComponentsRepository final
    : public ResourceRepository<TemplateComponent, TemplateComponentCreate, TemplateComponentUpdate> {
public:
    explicit TemplateComponentsRepository(HttpClient& client)
        : ResourceRepository(client, QStringLiteral("template_components"))
    {
    }
};

}  // namespace selvo
