#include "selvo/selvo.h"

#include "selvo/analytics/analytics.h"
#include "selvo/auth/selvo_storage.h"
#include "selvo/config/config_repository.h"
#include "selvo/core/http_client.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/feedbacks/feedback_repository.h"
#include "selvo/image_prompt_templates/image_prompt_template_repository.h"
#include "selvo/orders/order_repository.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/product_landing_pages/product_landing_page_template_repository.h"
#include "selvo/products/product_repository.h"
#include "selvo/realtime/realtime.h"
#include "selvo/realtime/realtime_setup.h"
#include "selvo/store_templates/store_templates_repository.h"
#include "selvo/template_components/template_components_repository.h"
#include "selvo/transfers/transfer_repository.h"
#include "selvo/users/user_repository.h"
#include "transmit_client/transmit.h"

namespace selvo {

struct Selvo::Owned {
    HttpClient client{QString::fromLatin1(kDevelopmentBaseUrl)};
    Analytics analytics{client};
    OrderRepository orders{client};
    ConfigRepository configs{client};
    FeedbackRepository feedbacks{client};
    DepositRepository deposits{client};
    TransferRepository transfers{client};
    TemplateComponentsRepository templateComponents{client};
    StoreTemplatesRepository storeTemplates{client};
    ProductRepository products{client};
    ProductLandingPageRepository productLandingPages{client};
    ProductLandingPageTemplateRepository productLandingPageTemplates{client};
    ImagePromptTemplateRepository imagePromptTemplates{client};
    std::unique_ptr<transmit::Transmit> hub;
};

Selvo& Selvo::instance()
{
    static Selvo* root = new Selvo();  // lives until the process ends
    return *root;
}

Selvo& sv = Selvo::instance();

Selvo::Selvo()
    : m_owned(std::make_unique<Owned>())
    , client(m_owned->client)
    , users("users")
    , products(m_owned->products)
    , productLandingPages(m_owned->productLandingPages)
    , productLandingPageTemplates(m_owned->productLandingPageTemplates)
    , imagePromptTemplates(m_owned->imagePromptTemplates)
    , templateComponents(m_owned->templateComponents)
    , storeTemplates(m_owned->storeTemplates)
    , orders(m_owned->orders)
    , feedbacks(m_owned->feedbacks)
    , realtime("realtime")
    , analytics(m_owned->analytics)
    , deposits(m_owned->deposits)
    , transfers(m_owned->transfers)
    , configs(m_owned->configs)
{
    client.setHeader("Accept", "application/json");
    client.setHeader("X-Requested-With", "XMLHttpRequest");
}

Selvo::~Selvo() = default;

QCoro::Task<> Selvo::init(QString baseUrl, std::shared_ptr<SelvoConfig>, PushTokenSource pushTokenSource,
                          std::shared_ptr<SelvoStorage> storage)
{
    if (m_initialized)
        throw SelvoError("Already initialized");
    m_initialized = true;
    client.setBaseUrl(baseUrl);
    client.setHeader("Accept", "application/json");
    client.setHeader("X-Requested-With", "XMLHttpRequest");

    // The hub lives on the API's own origin, so a session never reaches another host.
    const QString clientId = generateRealtimeClientId();
    m_owned->hub = std::make_unique<transmit::Transmit>(realtimeOptions(baseUrl, clientId, client));
    logReceivedMessages(*m_owned->hub);
    realtime.set(std::make_unique<Realtime>(*m_owned->hub));
    users.set(std::make_unique<UserRepository>(client, std::move(pushTokenSource), &realtime.get(), std::move(storage)));

    co_await users->init();
    realtime->init();
    co_await configs.init();
}

}  // namespace selvo
