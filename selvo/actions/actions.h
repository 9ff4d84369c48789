#pragma once

#include "selvo/actions/action_results.h"
#include "selvo/attachments/attachment.h"
#include "selvo/core/cancel_token.h"
#include "selvo/integrations/pixel_events.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace selvo {

class HttpClient;
struct MetaPixel;
struct TiktokPixel;

using SendEventToMetaPixelActionEvents = MetaPixelEvent;
using SendEventToTiktokPixelActionEvents = TiktokPixelEvent;

struct CustomComponentCodeRequest final {
    std::optional<std::vector<Json>> attachments;  // {type, value, label?} objects, sent unchanged
    std::optional<QString> currentCode;
    std::optional<Json> currentProps;
    std::optional<Json> currentPropsSchema;
    std::optional<Json> currentSlots;
    std::optional<Json> currentSlotsLayout;
    std::optional<Json> currentSlotsSchema;
    QString input;
    std::optional<QString> mediaResolution;  // how the model reads the attachments: "MEDIA_RESOLUTION_HIGH", ...
    AICodeGenerationMode mode = AICodeGenerationMode::create;
    QString storeId;
    std::optional<QString> textModel;
};

struct ImageLandingPageRequest final {
    QString aspectRatio;
    std::vector<Attachment> attachments;
    std::optional<QString> background;
    QString imageModel;
    std::optional<QString> imageSize;
    QString mediaResolution;
    std::optional<Json> templateData;
    QString text;
    QString textModel;
    std::optional<bool> loadProductImage;
    std::optional<std::int64_t> sectionsCount;
};

struct VoiceoverRequest final {
    std::vector<Attachment> attachments;
    bool enhanceScript = false;
    std::optional<QString> model;
    std::vector<Json> speakers;  // {speakerAlias, voiceName}
    std::optional<QString> styleInstructions;
    QString text;
    std::optional<QString> voiceName;
};

struct ProductAiRequest final {
    std::vector<Attachment> attachments;
    QString input;
    QString mode;  // "create" without a product id, "update" with one
    std::optional<QString> modelId;
    std::optional<QString> productId;
    QString storeId;
    bool useSearchGrounding = false;
};

struct AiLandingPageRequest final {
    std::vector<Attachment> attachments;
    QString name;
    QString productId;
    QString prompt;
    QString storeId;
};

struct LogoRequest final {
    QString aspectRatio;
    std::vector<Attachment> attachments;
    std::vector<std::uint32_t> colors;  // ARGB, the first one dominant
    QString description;
    std::optional<QString> imageModel;
    QString logoName;
};

// The server-side actions under /actions/. The AI operations report every
// failure in their result (only a cancelled custom-component generation throws);
// the integration operations log a failure and let it reach the caller.
// Whether a text of an action's result is one the SDK wrote itself (a failed
// request or check, an answer field left out, the HTTP client's status line),
// not the server's words: a screen words those in the merchant's language.
[[nodiscard]] bool isActionsOwnText(std::string_view text);

class Actions final {
public:
    explicit Actions(HttpClient& client) : m_client(client) {}

    // AI generation.
    QCoro::Task<AICodeGenerationResponse> generateSimpleCode(QString input, GenerateSimpleCodeLanguage language,
                                                             AICodeGenerationMode mode, QString storeId);
    // Throws RequestCancelled when the token cancels the request.
    QCoro::Task<AICustomComponentResponse> generateCustomComponentCode(CustomComponentCodeRequest request,
                                                                       std::optional<CancelToken> cancelToken = {});
    QCoro::Task<ImageLandingPageResult> generateImageLandingPage(ImageLandingPageRequest request);
    QCoro::Task<SimpleImageResult> editOrGenerateSimpleImage(std::optional<QByteArray> imageBytes, QString prompt,
                                                             QString storeId,
                                                             std::optional<QString> aspectRatio = {});
    QCoro::Task<VoiceoverResult> generateVoiceover(VoiceoverRequest request);
    QCoro::Task<ProductAiResult> updateProductUsingAi(ProductAiRequest request);
    QCoro::Task<AiLandingPageJobStart> generateAiLandingPage(AiLandingPageRequest request);
    // "failed" when the status can never be read (empty id, a refused or unreadable
    // answer); "pending" only for failures that may pass.
    QCoro::Task<AiLandingPageJobState> getAiLandingPageJobStatus(QString jobId);
    QCoro::Task<LogoResult> generateLogo(LogoRequest request);

    // Pixels.
    QCoro::Task<Json> sendEventToMetaPixel(SendEventToMetaPixelActionEvents event, QString orderId, QString storeId);
    QCoro::Task<Json> sendEventsToMetaPixel(SendEventToMetaPixelActionEvents event, std::vector<QString> orderIds,
                                            QString storeId);
    QCoro::Task<Json> sendEventToTiktokPixel(SendEventToTiktokPixelActionEvents event, QString orderId,
                                             QString storeId);
    QCoro::Task<Json> sendEventsToTiktokPixel(SendEventToTiktokPixelActionEvents event,
                                              std::vector<QString> orderIds, QString storeId);
    QCoro::Task<Json> sendMetaPixelTestEvent(MetaPixel pixel, QString code);
    QCoro::Task<Json> sendTiktokPixelTestEvent(TiktokPixel pixel, QString testCode);

    // Spreadsheets and the catalogue feed.
    QCoro::Task<std::vector<Json>> fetchGoogleSheetsFilesByStoreId(QString storeId);
    QCoro::Task<std::vector<SheetTab>> fetchGoogleSheetsTabsByFileId(QString storeId, QString fileId);
    QCoro::Task<QString> getGoogleSheetsAuthUrl(QString storeId);
    QCoro::Task<Json> syncHeaders(std::vector<Json> columns, QString sheetId, QString sheetName, QString storeId);
    QCoro::Task<Json> generateCatalogCsv(QString platform, QString storeId);

    // Couriers.
    // `by` is "id" or "customerPhone"; `data` maps each order's key to its parcel status.
    QCoro::Task<> syncEcotrackOrders(QString by, std::vector<std::pair<QString, QString>> data, QString storeId);
    QCoro::Task<EcotrackLoginTokenResult> createTokenForEcotrackByEmailAndPassword(QString baseUrl, QString email,
                                                                                  QString password);
    QCoro::Task<MdmExpressProvisionResult> createMdmExpressApiKeyFromUserLogin(QString password, QString username);

    // Importers: each product object keeps its source platform's field names.
    QCoro::Task<Json> fetchLightfunnelsProductByUrl(QString url);
    QCoro::Task<std::vector<Json>> fetchYoucanProductsByHost(QString host);
    QCoro::Task<std::vector<Json>> fetchWoocommerceProductsByHost(QString host);
    QCoro::Task<std::vector<Json>> fetchFoorwebProductsBySubdomain(QString subdomain);
    QCoro::Task<std::vector<Json>> fetchStoreinoProductsByUrl(QString url);

private:
    HttpClient& m_client;
};

}  // namespace selvo
