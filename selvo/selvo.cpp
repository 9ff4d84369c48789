#include "selvo/selvo.h"

#include "selvo/auth/selvo_storage.h"
#include "selvo/core/http_client.h"
#include "selvo/image_prompt_templates/image_prompt_template_repository.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/product_landing_pages/product_landing_page_template_repository.h"
#include "selvo/products/product_repository.h"

namespace selvo {

struct Selvo::Owned {
    HttpClient client{QString::fromLatin1(kDevelopmentBaseUrl)};
    ProductRepository products{client};
    ProductLandingPageRepository productLandingPages{client};
    ProductLandingPageTemplateRepository productLandingPageTemplates{client};
    ImagePromptTemplateRepository imagePromptTemplates{client};
};

Selvo& Selvo::instance()
{
    static Selvo* root = new Selvo();  // lives until the process ends
    return *root;
}

Selvo& sv = Selvo::instance();

Selvo::Selvo()
    : m_owned(std::make_unique<Owned>()),
      client(m_owned->client),
      products(m_owned->products),
      productLandingPages(m_owned->productLandingPages),
      productLandingPageTemplates(m_owned->productLandingPageTemplates),
      imagePromptTemplates(m_owned->imagePromptTemplates)
{
    client.setHeader("Accept", "application/json");
    client.setHeader("X-Requested-With", "XMLHttpRequest");
}

Selvo::~Selvo() = default;

QCoro::Task<> Selvo::init(QString baseUrl, std::shared_ptr<SelvoConfig>, PushTokenSource, std::shared_ptr<SelvoStorage>)
{
    if (m_initialized)
        throw SelvoError("Already initialized");
    m_initialized = true;
    client.setBaseUrl(std::move(baseUrl));
    client.setHeader("Accept", "application/json");
    client.setHeader("X-Requested-With", "XMLHttpRequest");
    co_return;
}

}  // namespace selvo
