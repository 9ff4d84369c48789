#pragma once

#include "selvo/core/late.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace selvo {

class Analytics;
class ConfigRepository;
class DepositRepository;
class FeedbackRepository;
class HttpClient;
class ImagePromptTemplateRepository;
class OrderRepository;
class ProductLandingPageRepository;
class ProductLandingPageTemplateRepository;
class ProductRepository;
class Realtime;
class SelvoStorage;
class StoreTemplatesRepository;
class TemplateComponentsRepository;
class TransferRepository;
class UserRepository;

// The application-side configuration handed to init; it declares nothing.
class SelvoConfig {
public:
    virtual ~SelvoConfig() = default;
};

// Asks the push-messaging service for this device's token.
using PushTokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

// The SDK's development default: the stand-in platform server on loopback.
inline constexpr const char* kDevelopmentBaseUrl = "http://127.0.0.1:3333/api/v1";

// The root client of the SDK: one per process, reached through `sv`. It owns the
// one HTTP client, every repository and service, and after init the realtime
// registry and the users repository with the session.
class Selvo final {
    // Declared first: the public references below point into it.
    struct Owned;
    std::unique_ptr<Owned> m_owned;

public:
    static Selvo& instance();

    Selvo(const Selvo&) = delete;
    Selvo& operator=(const Selvo&) = delete;

    HttpClient& client;
    Late<UserRepository> users;
    ProductRepository& products;
    ProductLandingPageRepository& productLandingPages;
    ProductLandingPageTemplateRepository& productLandingPageTemplates;
    ImagePromptTemplateRepository& imagePromptTemplates;
    TemplateComponentsRepository& templateComponents;
    StoreTemplatesRepository& storeTemplates;
    OrderRepository& orders;
    FeedbackRepository& feedbacks;
    Late<Realtime> realtime;
    Analytics& analytics;
    DepositRepository& deposits;
    TransferRepository& transfers;
    ConfigRepository& configs;

    // Runs once: a second call fails with "Already initialized".
    QCoro::Task<> init(QString baseUrl, std::shared_ptr<SelvoConfig> config, PushTokenSource pushTokenSource,
                       std::shared_ptr<SelvoStorage> storage);
    [[nodiscard]] bool isInitialized() const { return m_initialized; }

private:
    Selvo();
    ~Selvo();

    bool m_initialized = false;
};

// The SDK root of the process.
extern Selvo& sv;

}  // namespace selvo
