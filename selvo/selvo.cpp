#include "selvo/selvo.h"

#include "selvo/analytics/analytics.h"
#include "selvo/auth/selvo_storage.h"
#include "selvo/core/http_client.h"
#include "selvo/orders/order_repository.h"

namespace selvo {

struct Selvo::Owned {
    HttpClient client{QString::fromLatin1(kDevelopmentBaseUrl)};
    Analytics analytics{client};
    OrderRepository orders{client};
};

Selvo& Selvo::instance()
{
    static Selvo* root = new Selvo();  // lives until the process ends
    return *root;
}

Selvo& sv = Selvo::instance();

Selvo::Selvo() : m_owned(std::make_unique<Owned>()), client(m_owned->client), orders(m_owned->orders), analytics(m_owned->analytics)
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
