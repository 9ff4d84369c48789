// Start-up's one use of the SDK root.
#include "selvo_deroruda/src/shell/app/sdk_start.h"

#include "selvo/core/http_client.h"
#include "selvo/selvo.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace selvo::ui {

namespace {

// The application's client configuration: it declares nothing.
class DerorudaSelvoConfig final : public SelvoConfig {};

}  // namespace

void connectAhead(const QString& baseUrl)
{
    const QUrl url(baseUrl);
    QNetworkAccessManager* network = sv.client.network();
#if QT_CONFIG(ssl)
    if (url.scheme() == QLatin1String("https"))
        network->connectToHostEncrypted(url.host(), quint16(url.port(443)));
#endif
    if (url.scheme() == QLatin1String("http"))
        network->connectToHost(url.host(), quint16(url.port(80)));
}

QCoro::Task<> startSdk(QString baseUrl, std::function<QCoro::Task<std::optional<QString>>()> pushToken,
                       std::shared_ptr<SelvoStorage> storage)
{
    auto starting = sv.init(std::move(baseUrl), std::make_shared<DerorudaSelvoConfig>(), std::move(pushToken),
                            std::move(storage));
    co_await std::move(starting);
}

}  // namespace selvo::ui
