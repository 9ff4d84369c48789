#include "selvo/actions/actions.h"

#include "selvo/actions/answer_fields.h"
#include "selvo/core/http_client.h"
#include "selvo/core/model/model_impl.h"
#include "selvo/core/parsed_json.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QLoggingCategory>

namespace selvo {

Q_LOGGING_CATEGORY(lcActions, "selvo.actions")

using actions_detail::AnswerFields;
using actions_detail::readAnswer;

namespace {

constexpr const char* kNetworkMessage = "Network error occurred";
constexpr const char* kNetworkError = "Failed to connect to the server. Please check your internet connection.";
constexpr const char* kUnexpectedError = "An unexpected error occurred. Please try again.";

// A check of the caller's arguments failed; nothing was sent.
class ArgumentError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string trimmed(const QString& text) { return text.trimmed().toStdString(); }
bool blank(const QString& text) { return text.trimmed().isEmpty(); }
bool blank(const std::optional<QString>& text) { return !text || blank(*text); }

OrderedJson attachmentsJson(const std::vector<Attachment>& attachments)
{
    OrderedJson list = OrderedJson::array();
    for (const Attachment& attachment : attachments)
        list.push_back(attachment.toJson().value());
    return list;
}

void putTrimmedIfNotBlank(OrderedJson& body, const char* key, const std::optional<QString>& value)
{
    if (!blank(value))
        body[key] = trimmed(*value);
}

void putAttachments(OrderedJson& body, const std::vector<Attachment>& attachments)
{
    if (!attachments.empty())
        body["attachments"] = attachmentsJson(attachments);
}

bool isArgumentError(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ArgumentError&) {
        return true;
    } catch (...) {
    }
    return false;
}

// A failure result: success false, the two texts, every other field empty but
// the failure being handled, for a result that keeps it (its caller words it).
template <class R>
R failure(std::string message, std::string error)
{
    R result;
    result.success = false;
    result.message = std::move(message);
    result.error = std::move(error);
    if constexpr (requires { result.failure = std::current_exception(); })
        if (!isArgumentError(std::current_exception()))  // a check sent nothing: no answer was lost
            result.failure = std::current_exception();
    return result;
}

template <class R>
R networkFailure(const char* logLine, const std::exception& error)
{
    qCWarning(lcActions).noquote().nospace() << logLine << error.what();
    return failure<R>(kNetworkMessage, kNetworkError);
}

// An argument check's text, or the general text for anything else.
template <class R>
R otherFailure(const char* logLine, const char* message, const std::exception& error)
{
    qCWarning(lcActions).noquote().nospace() << logLine << error.what();
    std::string text = kUnexpectedError;
    if (dynamic_cast<const ArgumentError*>(&error))
        text = *error.what() ? error.what() : "Invalid argument";
    return failure<R>(message, std::move(text));
}

// The texts with which an action reports its failures.
struct FailureTexts {
    const char* networkLog;  // a refused, cut-off or cancelled request
    const char* otherLog;    // a failed check or an unreadable answer
    const char* message;     // the result's message for the latter
};

enum class Cancel { fails, throws };

// Runs an action's body (its checks, request and reading) and turns what it
// throws into the action's failure result.
template <class R, class Body>
QCoro::Task<R> runAction(FailureTexts texts, Body body, Cancel cancel = Cancel::fails)
{
    try {
        co_return co_await body();
    } catch (const HttpException& error) {
        co_return networkFailure<R>(texts.networkLog, error);
    } catch (const RequestCancelled& error) {
        if (cancel == Cancel::throws)
            throw;
        co_return networkFailure<R>(texts.networkLog, error);
    } catch (const std::exception& error) {
        co_return otherFailure<R>(texts.otherLog, texts.message, error);
    }
}

// Posts the body and reads the members of the answer object.
template <class Read>
auto postForAnswer(HttpClient& client, QString path, OrderedJson body, Read read)
    -> QCoro::Task<std::invoke_result_t<Read&, const AnswerFields&>>
{
    const HttpResponse response = co_await client.post(std::move(path), Json(std::move(body)));
    co_return readAnswer(response.body, read);
}

template <class R>
R readModelAnswer(const HttpResponse& response)
{
    return withParsedJson(response.body, [](simdjson::dom::element root) { return R::fromJson(root); });
}

// Any JSON object with text keys; anything else an empty object.
Json jsonObjectMap(const Json& value) { return value.isObject() ? value : Json::object(); }

// A bool as is; "true"/"1" in any case; a number other than zero.
bool jsonBool(const Json& value)
{
    const OrderedJson& v = value.value();
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_string()) {
        const QString text = QString::fromStdString(v.get<std::string>()).toLower();
        return text == "true" || text == "1";
    }
    if (v.is_number())
        return v.get<double>() != 0;
    return false;
}

std::optional<std::string> jsonText(const Json& value)
{
    if (value.isString())
        return value.value().get<std::string>();
    return std::nullopt;
}

std::optional<Json> objectOrNone(const Json& value)
{
    if (value.isObject())
        return value;
    return std::nullopt;
}

std::string productMode(const std::optional<QString>& productId) { return productId ? "update" : "create"; }

// Status requests that may succeed later keep the job pending.
bool transient(const HttpException& error)
{
    const std::optional<int> status = error.statusCode();
    if (!status)
        return true;
    return *status == 408 || *status == 425 || *status == 429 || *status >= 500;
}

OrderedJson simpleCodeBody(const QString& input, GenerateSimpleCodeLanguage language, AICodeGenerationMode mode,
                           const QString& storeId)
{
    OrderedJson body = OrderedJson::object();
    body["storeId"] = storeId.toStdString();
    body["language"] = std::string(enumName(language));
    body["input"] = trimmed(input);
    body["mode"] = std::string(enumName(mode));
    return body;
}

OrderedJson customComponentBody(const CustomComponentCodeRequest& r)
{
    OrderedJson body = OrderedJson::object();
    body["storeId"] = r.storeId.toStdString();
    body["input"] = trimmed(r.input);
    body["mode"] = std::string(enumName(r.mode));
    if (r.currentCode)
        body["currentCode"] = r.currentCode->toStdString();
    if (r.currentPropsSchema)
        body["currentPropsSchema"] = r.currentPropsSchema->value();
    if (r.currentProps)
        body["currentProps"] = r.currentProps->value();
    const std::pair<const char*, const std::optional<Json>*> slotMembers[] = {
        {"currentSlotsSchema", &r.currentSlotsSchema},
        {"currentSlots", &r.currentSlots},
        {"currentSlotsLayout", &r.currentSlotsLayout},
    };
    for (const auto& [key, value] : slotMembers)
        if (*value && (*value)->size() > 0)
            body[key] = (*value)->value();
    if (r.attachments && !r.attachments->empty()) {
        OrderedJson list = OrderedJson::array();
        for (const Json& attachment : *r.attachments)
            list.push_back(attachment.value());
        body["attachments"] = std::move(list);
    }
    putTrimmedIfNotBlank(body, "textModel", r.textModel);
    putTrimmedIfNotBlank(body, "mediaResolution", r.mediaResolution);
    return body;
}

OrderedJson imageLandingPageBody(const ImageLandingPageRequest& r)
{
    OrderedJson body = OrderedJson::object();
    body["text"] = trimmed(r.text);
    putAttachments(body, r.attachments);
    if (r.templateData)
        body["templateData"] = r.templateData->value();
    putTrimmedIfNotBlank(body, "aspectRatio", r.aspectRatio);
    putTrimmedIfNotBlank(body, "imageModel", r.imageModel);
    putTrimmedIfNotBlank(body, "textModel", r.textModel);
    putTrimmedIfNotBlank(body, "mediaResolution", r.mediaResolution);
    putTrimmedIfNotBlank(body, "imageSize", r.imageSize);
    putTrimmedIfNotBlank(body, "background", r.background);
    if (r.loadProductImage)
        body["loadProductImage"] = *r.loadProductImage;
    if (r.sectionsCount)
        body["sectionsCount"] = *r.sectionsCount;
    return body;
}

OrderedJson voiceoverBody(const VoiceoverRequest& r)
{
    OrderedJson body = OrderedJson::object();
    body["text"] = trimmed(r.text);
    putAttachments(body, r.attachments);
    putTrimmedIfNotBlank(body, "voiceName", r.voiceName);
    putTrimmedIfNotBlank(body, "model", r.model);
    body["enhanceScript"] = r.enhanceScript;
    putTrimmedIfNotBlank(body, "styleInstructions", r.styleInstructions);
    if (!r.speakers.empty()) {
        OrderedJson list = OrderedJson::array();
        for (const Json& speaker : r.speakers)
            list.push_back(speaker.value());
        body["speakers"] = std::move(list);
    }
    return body;
}

OrderedJson productAiBody(const ProductAiRequest& r)
{
    OrderedJson body = OrderedJson::object();
    body["storeId"] = r.storeId.toStdString();
    body["input"] = trimmed(r.input);
    if (r.productId)
        body["productId"] = r.productId->toStdString();
    body["mode"] = r.mode.toStdString();
    putAttachments(body, r.attachments);
    if (r.useSearchGrounding)
        body["useSearchGrounding"] = true;
    putTrimmedIfNotBlank(body, "modelId", r.modelId);
    return body;
}

OrderedJson aiLandingPageBody(const AiLandingPageRequest& r)
{
    OrderedJson body = OrderedJson::object();
    body["storeId"] = r.storeId.toStdString();
    body["productId"] = r.productId.toStdString();
    putTrimmedIfNotBlank(body, "name", r.name);
    putTrimmedIfNotBlank(body, "prompt", r.prompt);
    putAttachments(body, r.attachments);
    return body;
}

OrderedJson logoBody(const LogoRequest& r)
{
    OrderedJson body = OrderedJson::object();
    body["logoName"] = trimmed(r.logoName);
    body["description"] = trimmed(r.description);
    if (!r.aspectRatio.isEmpty())
        body["aspectRatio"] = r.aspectRatio.toStdString();
    putTrimmedIfNotBlank(body, "imageModel", r.imageModel);
    putAttachments(body, r.attachments);
    OrderedJson colors = OrderedJson::array();
    for (const std::uint32_t color : r.colors)
        colors.push_back(color);
    body["colors"] = std::move(colors);
    return body;
}

std::vector<MultipartPart> simpleImageForm(const std::optional<QByteArray>& imageBytes, const QString& prompt,
                                           const QString& storeId, const std::optional<QString>& aspectRatio)
{
    std::vector<MultipartPart> parts;
    parts.push_back({"storeId", storeId.toUtf8(), {}, {}});
    if (!blank(prompt))
        parts.push_back({"prompt", prompt.trimmed().toUtf8(), {}, {}});
    if (aspectRatio)
        parts.push_back({"aspectRatio", aspectRatio->toUtf8(), {}, {}});
    parts.push_back({"resolution", "MEDIA_RESOLUTION_MEDIUM", {}, {}});
    if (imageBytes) {
        const QString fileName =
            QStringLiteral("image_%1.png").arg(QDateTime::currentMSecsSinceEpoch());
        parts.push_back({"imageFile", *imageBytes, fileName, "image/png"});
    }
    return parts;
}

}  // namespace

bool isActionsOwnText(std::string_view text)
{
    static constexpr std::string_view own[] = {
        kNetworkMessage, kNetworkError, kUnexpectedError, "Invalid argument", "Unknown response", "Started",
        "Network error", "Failed to connect to the server.", "An unexpected error occurred.", "Unexpected error",
        "AI product request failed", "Failed to generate code", "Failed to generate custom component",
        "Failed to generate image landing page", "Failed to generate/edit image", "Failed to generate voiceover",
        "Failed to generate logo", "Failed to start AI landing page generation",
        // the argument checks
        "Store ID cannot be empty", "Input description cannot be empty", "Text cannot be empty",
        "Either prompt or image bytes must be provided", "storeId required", "input required",
        "Store ID and product ID are required", "jobId is required",
        "generateLogo requires colors or both color1 and color2"};
    for (const std::string_view mine : own)
        if (text == mine)
            return true;
    // the HTTP client's status line and a cancelled request
    return text.starts_with("HTTP ") || text == RequestCancelled().what();
}

std::string toString(GenerateSimpleCodeLanguage language) { return enumText(language); }
std::string toString(AICodeGenerationMode mode) { return enumText(mode); }

AICodeGenerationResponse AICodeGenerationResponse::fromJson(simdjson::dom::element e)
{
    return model::readModel<AICodeGenerationResponse>(e);
}
Json AICodeGenerationResponse::toJson() const { return Json(model::writeModel(*this)); }
std::string AICodeGenerationResponse::toString() const { return model::textForm(*this); }
std::size_t AICodeGenerationResponse::hash() const { return model::hashModel(*this); }

AICustomComponentResponse AICustomComponentResponse::fromJson(simdjson::dom::element e)
{
    return model::readModel<AICustomComponentResponse>(e);
}
Json AICustomComponentResponse::toJson() const { return Json(model::writeModel(*this)); }
std::string AICustomComponentResponse::toString() const { return model::textForm(*this); }
std::size_t AICustomComponentResponse::hash() const { return model::hashModel(*this); }

std::optional<OrderedMap<JsonMap>> AICustomComponentResponse::slotsSchemaFromJson(simdjson::dom::element value)
{
    simdjson::dom::object members;
    if (value.get_object().get(members))
        return std::nullopt;
    std::vector<OrderedMap<JsonMap>::Entry> entries;
    for (simdjson::dom::key_value_pair member : members) {
        if (!member.value.is_object())
            throw JsonReadError("slotsSchema." + std::string(member.key) + ": expected an object");
        entries.emplace_back(std::string(member.key), JsonMap::fromObjectElement(member.value));
    }
    return OrderedMap<JsonMap>(std::move(entries));
}

std::optional<OrderedMap<List<JsonMap>>> AICustomComponentResponse::slotsFromJson(simdjson::dom::element value)
{
    simdjson::dom::object members;
    if (value.get_object().get(members))
        return std::nullopt;
    std::vector<OrderedMap<List<JsonMap>>::Entry> entries;
    for (simdjson::dom::key_value_pair member : members) {
        std::vector<JsonMap> items;
        simdjson::dom::array list;
        if (!member.value.get_array().get(list)) {
            for (simdjson::dom::element item : list) {
                if (!item.is_object())
                    throw JsonReadError("slots." + std::string(member.key) + ": expected objects");
                items.push_back(JsonMap::fromObjectElement(item));
            }
        }
        entries.emplace_back(std::string(member.key), List<JsonMap>(std::move(items)));
    }
    return OrderedMap<List<JsonMap>>(std::move(entries));
}

std::optional<JsonMap> AICustomComponentResponse::slotsLayoutFromJson(simdjson::dom::element value)
{
    if (!value.is_object())
        return std::nullopt;
    return JsonMap::fromObjectElement(value);
}

QCoro::Task<AICodeGenerationResponse> Actions::generateSimpleCode(QString input, GenerateSimpleCodeLanguage language,
                                                                  AICodeGenerationMode mode, QString storeId)
{
    using R = AICodeGenerationResponse;
    auto body = [this, input, language, mode, storeId]() -> QCoro::Task<R> {
        if (storeId.isEmpty())
            throw ArgumentError("Store ID cannot be empty");
        if (blank(input))
            throw ArgumentError("Input description cannot be empty");
        OrderedJson payload = simpleCodeBody(input, language, mode, storeId);
        QString path = QStringLiteral("/actions/generateSimpleCode");
        const HttpResponse response = co_await m_client.post(std::move(path), Json(std::move(payload)));
        R result = readModelAnswer<R>(response);
        qCDebug(lcActions).nospace() << "AI Code Generation Response: success=" << result.success
                           << ", hasData=" << result.hasData();
        co_return result;
    };
    return runAction<R>({"Network error during AI code generation: ", "Error generating simple code: ",
                         "Failed to generate code"},
                        std::move(body));
}

QCoro::Task<AICustomComponentResponse> Actions::generateCustomComponentCode(CustomComponentCodeRequest request,
                                                                            std::optional<CancelToken> cancelToken)
{
    using R = AICustomComponentResponse;
    auto body = [this, request = std::move(request), cancelToken = std::move(cancelToken)]() -> QCoro::Task<R> {
        if (request.storeId.isEmpty())
            throw ArgumentError("Store ID cannot be empty");
        if (blank(request.input))
            throw ArgumentError("Input description cannot be empty");
        OrderedJson payload = customComponentBody(request);
        QString path = QStringLiteral("/actions/generateCustomComponentCode");
        const HttpResponse response = co_await m_client.post(std::move(path), Json(std::move(payload)), cancelToken);
        co_return readModelAnswer<R>(response);
    };
    return runAction<R>({"Network error during AI custom component generation: ",
                         "Error generating custom component: ", "Failed to generate custom component"},
                        std::move(body), Cancel::throws);
}

QCoro::Task<ImageLandingPageResult> Actions::generateImageLandingPage(ImageLandingPageRequest request)
{
    using R = ImageLandingPageResult;
    auto body = [this, request = std::move(request)]() -> QCoro::Task<R> {
        if (blank(request.text) && request.attachments.empty())
            throw ArgumentError("Text cannot be empty");
        QString path = QStringLiteral("/actions/generateImageLandingPage");
        co_return co_await postForAnswer(m_client, std::move(path), imageLandingPageBody(request),
                                         [](const AnswerFields& f) {
            return R{.success = f.flag("success"),
                     .message = f.textOr("message", "Unknown response"),
                     .error = f.text("error"),
                     .id = f.text("id"),
                     .imageUrl = f.text("imageUrl"),
                     .metadata = f.object("metadata")};
        });
    };
    return runAction<R>({"Network error during image landing page generation: ",
                         "Error generating image landing page: ", "Failed to generate image landing page"},
                        std::move(body));
}

QCoro::Task<SimpleImageResult> Actions::editOrGenerateSimpleImage(std::optional<QByteArray> imageBytes,
                                                                  QString prompt, QString storeId,
                                                                  std::optional<QString> aspectRatio)
{
    using R = SimpleImageResult;
    auto body = [this, imageBytes, prompt, storeId, aspectRatio]() -> QCoro::Task<R> {
        if (storeId.isEmpty())
            throw ArgumentError("Store ID cannot be empty");
        if (blank(prompt) && !imageBytes)
            throw ArgumentError("Either prompt or image bytes must be provided");
        HttpRequest httpRequest;
        httpRequest.method = "POST";
        httpRequest.path = QStringLiteral("/actions/editOrGenerateSimpleImage");
        httpRequest.multipart = simpleImageForm(imageBytes, prompt, storeId, aspectRatio);
        const HttpResponse response = co_await m_client.send(std::move(httpRequest));
        co_return readAnswer(response.body, [](const AnswerFields& f) {
            return R{.success = f.flag("success"),
                     .message = f.textOr("message", "Unknown response"),
                     .error = f.text("error"),
                     .imageUrl = f.text("imageUrl"),
                     .imagePath = f.text("imagePath"),
                     .metadata = f.object("metadata")};
        });
    };
    return runAction<R>({"Network error during AI image generation: ", "Error generating/editing image: ",
                         "Failed to generate/edit image"},
                        std::move(body));
}

QCoro::Task<VoiceoverResult> Actions::generateVoiceover(VoiceoverRequest request)
{
    using R = VoiceoverResult;
    auto body = [this, request = std::move(request)]() -> QCoro::Task<R> {
        QString path = QStringLiteral("/actions/generateVoiceover");
        co_return co_await postForAnswer(m_client, std::move(path), voiceoverBody(request),
                                         [](const AnswerFields& f) {
            return R{.success = f.flag("success"),
                     .message = f.textOr("message", "Unknown response"),
                     .error = f.text("error"),
                     .audioUrl = f.text("audioUrl"),
                     .audioPath = f.text("audioPath"),
                     .metadata = f.object("metadata")};
        });
    };
    return runAction<R>({"Network error during voiceover generation: ", "Error generating voiceover: ",
                         "Failed to generate voiceover"},
                        std::move(body));
}

QCoro::Task<ProductAiResult> Actions::updateProductUsingAi(ProductAiRequest request)
{
    const std::string mode = productMode(request.productId);
    const auto httpFailure = [&](const Json& answer, const std::exception& error) {
        const Json body = jsonObjectMap(answer);
        ProductAiResult result;
        result.message = "AI product request failed";
        result.error = jsonText(body["error"]);
        if (!result.error)
            result.error = jsonText(body["message"]);
        if (!result.error)
            result.error = error.what();
        result.mode = mode;
        if (answer.isObject())
            result.raw = answer.dump();
        result.validationErrors = objectOrNone(body["validationErrors"]);
        result.failure = std::current_exception();
        return result;
    };
    try {
        if (request.storeId.isEmpty())
            throw ArgumentError("storeId required");
        if (blank(request.input))
            throw ArgumentError("input required");
        OrderedJson payload = productAiBody(request);
        QString path = QStringLiteral("/actions/updateProductUsingAi");
        const HttpResponse response = co_await m_client.post(std::move(path),
                                                             Json(std::move(payload)));
        const Json body = jsonObjectMap(response.json());
        ProductAiResult result;
        result.success = jsonBool(body["success"]);
        result.mode = jsonText(body["mode"]).value_or(mode);
        result.product = objectOrNone(body["product"]);
        result.validationErrors = objectOrNone(body["validationErrors"]);
        result.message = jsonText(body["message"]).value_or("");
        result.error = jsonText(body["error"]);
        result.raw = jsonText(body["raw"]);
        co_return result;
    } catch (const HttpException& error) {
        co_return httpFailure(error.body(), error);
    } catch (const RequestCancelled& error) {
        co_return httpFailure(Json(), error);
    } catch (const std::exception& error) {
        qCWarning(lcActions).noquote().nospace() << "Error in updateProductUsingAi: " << error.what();
        ProductAiResult result = failure<ProductAiResult>("Unexpected error", kUnexpectedError);
        result.mode = mode;
        co_return result;
    }
}

QCoro::Task<AiLandingPageJobStart> Actions::generateAiLandingPage(AiLandingPageRequest request)
{
    using R = AiLandingPageJobStart;
    try {
        if (request.storeId.isEmpty() || request.productId.isEmpty())
            throw ArgumentError("Store ID and product ID are required");
        QString path = QStringLiteral("/actions/generateAiLandingPage");
        co_return co_await postForAnswer(m_client, std::move(path), aiLandingPageBody(request),
                                         [](const AnswerFields& f) {
            return R{.success = f.flag("success"),
                     .message = f.textOr("message", "Started"),
                     .error = f.text("error"),
                     .jobId = f.text("jobId")};
        });
    } catch (const HttpException& error) {
        co_return failure<R>("Network error", *error.what() ? error.what() : "Failed to connect to the server.");
    } catch (const RequestCancelled& error) {
        co_return failure<R>("Network error", error.what());
    } catch (const std::exception& error) {
        const bool argument = dynamic_cast<const ArgumentError*>(&error) != nullptr;
        co_return failure<R>("Failed to start AI landing page generation",
                             argument ? error.what() : "An unexpected error occurred.");
    }
}

QCoro::Task<AiLandingPageJobState> Actions::getAiLandingPageJobStatus(QString jobId)
{
    using R = AiLandingPageJobState;
    const auto failed = [](std::string status, std::string error) {
        return R{.success = false, .status = std::move(status), .error = std::move(error)};
    };
    if (jobId.isEmpty())
        co_return failed("failed", "jobId is required");
    try {
        QueryPairs query;
        query.emplace_back(QStringLiteral("jobId"), jobId);
        QString path = QStringLiteral("/actions/getAiLandingPageJobStatus");
        const HttpResponse response =
            co_await m_client.get(std::move(path), std::move(query));
        co_return readAnswer(response.body, [](const AnswerFields& f) {
            return R{.success = f.flag("success"),
                     .status = f.textOr("status", "pending"),
                     .error = f.text("error"),
                     .landingPageId = f.text("landingPageId")};
        });
    } catch (const HttpException& error) {
        co_return failed(transient(error) ? "pending" : "failed",
                         *error.what() ? error.what() : "Failed to connect to the server.");
    } catch (const RequestCancelled& error) {
        co_return failed("pending", error.what());
    } catch (const std::exception&) {
        co_return failed("failed", "An unexpected error occurred.");
    }
}

QCoro::Task<LogoResult> Actions::generateLogo(LogoRequest request)
{
    using R = LogoResult;
    auto body = [this, request = std::move(request)]() -> QCoro::Task<R> {
        if (request.colors.empty())
            throw ArgumentError("generateLogo requires colors or both color1 and color2");
        QString path = QStringLiteral("/actions/generateLogo");
        co_return co_await postForAnswer(m_client, std::move(path), logoBody(request), [](const AnswerFields& f) {
            return R{.success = f.flag("success"),
                     .message = f.textOr("message", "Unknown response"),
                     .error = f.text("error"),
                     .id = f.text("id"),
                     .metadata = f.object("metadata")};
        });
    };
    return runAction<R>({"Network error during logo generation: ", "Error generating logo: ",
                         "Failed to generate logo"},
                        std::move(body));
}

}  // namespace selvo
