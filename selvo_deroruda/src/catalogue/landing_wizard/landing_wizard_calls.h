#pragma once

// The server requests of the landing page wizard, handed in by its route or
// its opener (the product editor's landing-page tabs); `sdkLandingWizardCalls`
// sends them through the SDK.

#include "selvo/actions/action_results.h"
#include "selvo/actions/actions.h"
#include "selvo/files/file_object.h"
#include "selvo/files/selvo_upload_file.h"
#include "selvo/product_landing_pages/landed_page.h"
#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_create.h"
#include "selvo/product_landing_pages/product_landing_page_template_repository.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_calls.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace selvo::ui::landing_wizard {

// Each request returns its task; the function object is not needed once it
// has returned.
struct LandingWizardCalls final {
    std::function<QCoro::Task<ProductLandingPage>(ProductLandingPageCreate page)> createPage;
    std::function<QCoro::Task<ProductLandingPage>(QString pageId)> findPage;
    // The newest pages of a store's product: a create whose answer was lost is found there.
    ProductPagesCall productPages;
    // The AI path: starts a job, then reads its state.
    std::function<QCoro::Task<AiLandingPageJobStart>(AiLandingPageRequest request)> generateAiPage;
    std::function<QCoro::Task<AiLandingPageJobState>(QString jobId)> aiJobState;
    // The reference pictures of the image path, resized by the server.
    std::function<QCoro::Task<FileObject>(SelvoUploadFile file, QString folder, std::optional<int> width,
                                          std::optional<int> quality)>
        uploadPicture;
    // The templates step's list; outlives the wizard.
    std::function<ProductLandingPageTemplateRepository&()> templates;
    // The image path's run.
    landing_images::LandingImageCallsRef images;
};

using LandingWizardCallsRef = std::shared_ptr<const LandingWizardCalls>;

[[nodiscard]] LandingWizardCallsRef sdkLandingWizardCalls();

}  // namespace selvo::ui::landing_wizard
