#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace selvo {

class HttpClient;

// One page of generations; the answer's own paging keys are snake case.
struct ImageGenerationsPage final {
    std::vector<Json> data;
    bool hasMore = false;
    Json meta = Json::object();
};

// The form of a generation request; blank texts are not sent.
struct ImageGenerationRequest final {
    QString aspectRatio;
    std::optional<std::vector<Attachment>> attachments;
    std::optional<QByteArray> imageBytes;
    std::optional<QString> imageSize;
    std::optional<QString> prompt;
    QString resolution;
    std::optional<QString> id;  // continue or redo that generation
    std::optional<QString> storeId;
    std::optional<QString> model;
    std::optional<QString> background;
    std::optional<QString> quality;
    std::optional<QString> outputFormat;
    std::optional<bool> googleSearch;
    std::optional<bool> imageSearch;
};

// The AI image generations of the signed-in merchant; answers are handed back as
// JSON objects. Progress arrives on the user's image_generations channel.
class ImageGenerationsRepository final {
public:
    explicit ImageGenerationsRepository(HttpClient& client) : m_client(&client) {}

    QCoro::Task<Json> find(QString id);
    QCoro::Task<ImageGenerationsPage> list(int limit, int page, std::optional<std::vector<QString>> tags = {});
    // The public gallery, 24 a page.
    QCoro::Task<ImageGenerationsPage> gallery(int page);
    QCoro::Task<Json> setPublished(QString id, bool published);
    QCoro::Task<Json> generateImageGeneration(ImageGenerationRequest request);

    // Reads a page answer; `requestedPage` stands in for a missing current page.
    [[nodiscard]] static ImageGenerationsPage readPage(const QByteArray& body, int requestedPage);

private:
    HttpClient* m_client;
};

}  // namespace selvo
