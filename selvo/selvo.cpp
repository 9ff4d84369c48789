#include "selvo/selvo.h"

#include "selvo/actions/actions.h"
#include "selvo/analytics/analytics.h"
#include "selvo/apps/app_repository.h"
#include "selvo/auth/selvo_storage.h"
#include "selvo/categories/category_repository.h"
#include "selvo/config/config_repository.h"
#include "selvo/core/http_client.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/feedbacks/feedback_repository.h"
#include "selvo/files/file_service.h"
#include "selvo/files/storage_service.h"
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/image_prompt_templates/image_prompt_template_repository.h"
#include "selvo/oauth/oauth_repository.h"
#include "selvo/orders/order_repository.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/product_landing_pages/product_landing_page_template_repository.h"
#include "selvo/products/product_repository.h"
#include "selvo/realtime/realtime.h"
#include "selvo/reference/city_repository.h"
#include "selvo/reference/country_repository.h"
#include "selvo/reference/currency_repository.h"
#include "selvo/reference/state_repository.h"
#include "selvo/realtime/realtime_setup.h"
#include "selvo/shipping_methods/shipping_method_repository.h"
#include "selvo/shipping_prices/shipping_price_repository.h"
#include "selvo/store_templates/store_templates_repository.h"
#include "selvo/stores/store_repository.h"
#include "selvo/template_components/template_components_repository.h"
#include "selvo/transfers/transfer_repository.h"
#include "selvo/users/user_repository.h"
#include "transmit_client/transmit.h"

namespace selvo {

struct Selvo::Owned {
    HttpClient client{QString::fromLatin1(kDevelopmentBaseUrl)};
    Actions actions{client};
    ImageGenerationsRepository imageGenerations{client};
    Analytics analytics{client};
    StoreRepository stores{client};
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
    ShippingMethodRepository shippingMethods{client};
    ShippingPriceRepository shippingPrices{client};
    CategoryRepository categories{client};
    AppRepository apps{client};
    OAuthRepository oauth;
    FileService files{client};
    CurrencyRepository currencies{client};
    CountryRepository countries{client};
    StateRepository states{client};
    CityRepository cities{client};
    StorageService storage{client};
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
    , stores(m_owned->stores)
    , products(m_owned->products)
    , productLandingPages(m_owned->productLandingPages)
    , productLandingPageTemplates(m_owned->productLandingPageTemplates)
    , imagePromptTemplates(m_owned->imagePromptTemplates)
    , templateComponents(m_owned->templateComponents)
    , storeTemplates(m_owned->storeTemplates)
    , shippingMethods(m_owned->shippingMethods)
    , shippingPrices(m_owned->shippingPrices)
    , orders(m_owned->orders)
    , feedbacks(m_owned->feedbacks)
    , categories(m_owned->categories)
    , realtime("realtime")
    , actions(m_owned->actions)
    , files(m_owned->files)
    , imageGenerations(m_owned->imageGenerations)
    , ai(m_owned->imageGenerations)
    , analytics(m_owned->analytics)
    , deposits(m_owned->deposits)
    , transfers(m_owned->transfers)
    , configs(m_owned->configs)
    , apps(m_owned->apps)
    , oauth(m_owned->oauth)
    , currencies(m_owned->currencies)
    , countries(m_owned->countries)
    , states(m_owned->states)
    , cities(m_owned->cities)
    , storage(m_owned->storage)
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
    atApplicationEnd([hub = QPointer<transmit::Transmit>(m_owned->hub.get())] {
        if (hub)
            hub->shutDown();
    });
    logReceivedMessages(*m_owned->hub);
    realtime.set(std::make_unique<Realtime>(*m_owned->hub));
    users.set(std::make_unique<UserRepository>(client, std::move(pushTokenSource), &realtime.get(), std::move(storage)));

    co_await users->init();
    realtime->init();
    co_await configs.init();
}

}  // namespace selvo
