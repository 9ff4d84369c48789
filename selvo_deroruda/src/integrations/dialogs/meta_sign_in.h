#pragma once

// The Meta ad-account sign-in apart from its views: the addresses, the
// callback and answer readers, the pixels a choice adds, and the plain GET of
// the result.

#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo_deroruda/src/integrations/dialogs/pixel_form_state.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <vector>

namespace selvo::ui::integrations {

// <base>/social/facebook/marketing/redirect?storeId=<form-encoded>&callbackScheme=selvo
[[nodiscard]] QUrl metaSignInStartUrl(const QString& base, const std::string& storeId);
// <base>/social/facebook/marketing/mobile-result?nonce=<query-encoded>
[[nodiscard]] QUrl metaSignInResultUrl(const QString& base, const QString& nonce);

// The callback's `error` and `nonce` (empty when absent).
struct MetaSignInCallback {
    QString error;
    QString nonce;
};
[[nodiscard]] MetaSignInCallback readMetaSignInCallback(const QUrl& callback);

// The result answer's keys this app reads.
struct MetaSignInAnswer {
    std::optional<QString> error;  // a non-null `error`, as text
    std::optional<FacebookMarketingOAuth> oauth2;
    std::optional<std::vector<QJsonObject>> pixels;
    QStringList keys;
};
// Throws std::runtime_error for a body that is not a JSON object, an `oauth2`
// that is not an object with an `accessToken` text, or `pixels` that is not a
// list of objects.
[[nodiscard]] MetaSignInAnswer readMetaSignInAnswer(const QByteArray& body);

// The pixels the choice adds: one per ticked id in ticking order, from the
// first fetched entry of that id; its name, else `unnamed`, and its access
// token as the key.
[[nodiscard]] std::vector<PixelFormEntry> chosenMetaPixels(const std::vector<QJsonObject>& fetched,
                                                           const std::vector<QString>& chosenIds,
                                                           const QString& unnamed);

// The text with the secret, as given and percent-encoded, replaced by "…".
[[nodiscard]] QString withoutSecret(QString text, const QString& secret);

// A GET outside the API client (no header of its own) ending after `timeout`.
struct PlainAnswer {
    int status = 0;
    QByteArray body;
};
// Throws std::runtime_error with the transport's text, or a time-out's.
QCoro::Task<PlainAnswer> plainGet(QUrl address, std::chrono::milliseconds timeout);

}  // namespace selvo::ui::integrations
