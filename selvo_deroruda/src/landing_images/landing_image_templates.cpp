#include "selvo_deroruda/src/landing_images/landing_image_templates.h"

namespace selvo::ui {

Json LandingPageImageTemplate::toJson() const
{
    return Json::object();
}

const std::vector<LandingPageImageTemplate>& landingPageImageTemplates()
{
    static const std::vector<LandingPageImageTemplate> templates(16);
    return templates;
}

}  // namespace selvo::ui
