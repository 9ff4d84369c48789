// The landing page wizard's requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/landing_wizard/landing_wizard_calls.h"

#include "selvo/files/file_service.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui::landing_wizard {

LandingWizardCallsRef sdkLandingWizardCalls()
{
    auto calls = std::make_shared<LandingWizardCalls>();
    calls->createPage = [](ProductLandingPageCreate page) { return sv.productLandingPages.create(std::move(page)); };
    calls->findPage = [](QString pageId) { return sv.productLandingPages.find(std::move(pageId)); };
    calls->productPages = [](QString storeId, QString productId) {
        return sv.productLandingPages.newestOfProduct(std::move(storeId), std::move(productId));
    };
    calls->generateAiPage = [](AiLandingPageRequest request) {
        return sv.actions.generateAiLandingPage(std::move(request));
    };
    calls->aiJobState = [](QString jobId) { return sv.actions.getAiLandingPageJobStatus(std::move(jobId)); };
    calls->uploadPicture = [](SelvoUploadFile file, QString folder, std::optional<int> width,
                              std::optional<int> quality) {
        return sv.files.upload(std::move(file), std::move(folder), width, std::nullopt, quality);
    };
    calls->templates = []() -> ProductLandingPageTemplateRepository& { return sv.productLandingPageTemplates; };
    calls->images = landing_images::sdkLandingImageCalls();
    return calls;
}

}  // namespace selvo::ui::landing_wizard
