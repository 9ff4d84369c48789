#pragma once

// The three-step panel that describes a marketplace listing before it is
// published: details (title, subtitle, visibility), images (cover and
// screenshots) and the demo address.

#include "selvo/files/file_object.h"
#include "selvo/store_templates/store_template.h"
#include "selvo/template_components/template_component_policy.h"
#include "selvo_deroruda/src/shared/media/media_picker_session.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace selvo::ui {

struct PublishStoreTemplateResult final {
    std::string title;  // trimmed, never empty
    std::optional<std::string> subtitle;
    TemplateComponentPolicy policy = TemplateComponentPolicy::public_;
    std::optional<std::string> imageUrl;
    std::vector<std::string> screenshots;  // trimmed, blank ones dropped
    std::optional<std::string> demoUrl;
    bool operator==(const PublishStoreTemplateResult&) const = default;
};

// The trimmed text, or none when it trims to nothing.
[[nodiscard]] std::optional<std::string> trimmedNonEmpty(const std::optional<QString>& text);

// What the panel opened on `listing` hands back when nothing is changed.
[[nodiscard]] PublishStoreTemplateResult publishResultOf(const StoreTemplate& listing);
// `theirs` with each field `mine` changed from `opened` taken from `mine`.
[[nodiscard]] PublishStoreTemplateResult publishChangesOver(const PublishStoreTemplateResult& opened,
                                                            const PublishStoreTemplateResult& mine,
                                                            PublishStoreTemplateResult theirs);

// The screenshots' picker: the media library's by default; tests hand in their own.
using ScreenshotPicker = std::function<QCoro::Task<std::optional<std::vector<FileObject>>>(
    QWidget* context, QString folder, MediaPickerOptions options)>;
void setPublishScreenshotPicker(ScreenshotPicker picker);

// Completes with the listing described, or none when the panel was closed.
QCoro::Task<std::optional<PublishStoreTemplateResult>> showPublishStoreTemplatePanel(
    QWidget* context, std::optional<StoreTemplate> existing, QString storeName, QString storeId);

}  // namespace selvo::ui
