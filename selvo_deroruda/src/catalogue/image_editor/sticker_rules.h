#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace selvo::ui::image_editor {

struct StickerCategory {
    QString id;  // "category-<index>"
    QString name;
    QStringList urls;
};

// The eight demo categories of twelve placeholder pictures each, under `baseUrl`
// ("<base>/id/<n>/800/800", n from 20 to 219, one generator seeded with 7).
[[nodiscard]] std::vector<StickerCategory> buildDemoCategories(const QString& baseUrl);
// Grid columns for the available width (counted up to 800; none given: 800).
[[nodiscard]] int stickerColumns(std::optional<double> availableWidth);
// The trimmed address, or none when absent or blank.
[[nodiscard]] std::optional<QString> normalizeStickerUrl(const std::optional<QString>& url);
// Puts `url` first in `recent`, once, keeping at most ten.
void registerRecentSticker(QStringList& recent, const std::optional<QString>& url);

enum class QuickAccessKind { browse, photo, logo, icon };
struct QuickAccessAction {
    QuickAccessKind kind;
    std::optional<QString> imageUrl;
};
// The quick-access chips: browsing always; the account photo, the store's
// logo, and its icon when it differs from the logo.
[[nodiscard]] std::vector<QuickAccessAction> quickAccessItems(const std::optional<QString>& photoUrl,
                                                              const std::optional<QString>& logoUrl,
                                                              const std::optional<QString>& iconUrl);

}  // namespace selvo::ui::image_editor
