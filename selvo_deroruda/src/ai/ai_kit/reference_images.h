#pragma once

#include "selvo/attachments/attachment.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace selvo {
struct Product;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Reference images as (address, label) in first-insertion order.
using ReferenceImageList = std::vector<std::pair<QString, QString>>;

// The reference images an image request carries: images as given (not
// placeholders), a product's main photo and first media, a store's logo or
// icon. A lookup that fails or finds nothing skips that one attachment.
QCoro::Task<ReferenceImageList> resolveAttachmentsToReferenceImageUrls(
    std::vector<Attachment> attachments,
    std::function<QCoro::Task<std::optional<Product>>(QString id)> loadProduct,
    std::function<QCoro::Task<std::optional<Store>>(QString id)> loadStore,
    std::function<bool(const QString& value)> isPending);

// The label, " — " and the prompt; either alone when the other is blank.
[[nodiscard]] QString labelWithPrompt(const std::optional<std::string>& label, const std::optional<std::string>& prompt);

}  // namespace selvo::ui
