#pragma once

#include "selvo/core/json.h"
#include "selvo/core/list_response.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo {
class ImageGenerationsRepository;
}

namespace selvo::ui {

// One AI image generation of the user's history.
struct ImageGeneration final {
    std::string id;
    std::optional<std::string> title;
    std::optional<std::string> generatedImageUrl;
    std::optional<std::string> status;
    std::optional<Json> configs;  // an object
    std::optional<QDateTime> createdAt;

    // Any object; "title", the image address and "status" must be texts when
    // present (JsonReadError otherwise). The image address is
    // "generated_image_url", else "generatedImageUrl".
    [[nodiscard]] static ImageGeneration fromJson(const Json& json);
    // All six keys, null for absent values.
    [[nodiscard]] Json toJson() const;

    // The title, else the trimmed "originalText" or "prompt" of configs, else
    // "#" and the first six characters of the id.
    [[nodiscard]] QString displayTitle() const;
    // Pending or processing.
    [[nodiscard]] bool isProcessing() const;
    [[nodiscard]] std::string toString() const { return displayTitle().toStdString(); }
    bool operator==(const ImageGeneration&) const = default;
};

// The "tags" of list parameters: a list (each element's text, trimmed) or a
// comma-separated text; blanks dropped.
[[nodiscard]] std::vector<QString> imageGenerationTags(const Json& params);

// The number of generations a page answer stands for: meta "total"; without
// it, from "last_page": last × limit before the last page, then
// (last − 1) × limit plus the last page's items. JsonReadError when a present
// value is not a number.
[[nodiscard]] std::int64_t imageGenerationsTotal(const Json& meta, int requestedPage, int limit,
                                                 std::size_t itemsOnPage);

// The history pages for the generic list controller, over the SDK's
// repository; only "tags" of the parameters is sent.
class ImageGenerationRepository final {
public:
    explicit ImageGenerationRepository(ImageGenerationsRepository& generations) : m_generations(&generations) {}

    QCoro::Task<ListResponse<ImageGeneration>> list(std::optional<int> page, std::optional<int> limit, Json params);

private:
    ImageGenerationsRepository* m_generations;
};

}  // namespace selvo::ui
