#pragma once

// The decisions of the store templates marketplace screen and its theme
// panel, apart from their views: the store's template link, the merged,
// filtered and sorted list, the category chips, the grid's columns and
// which demo addresses may be opened.

#include "selvo/store_templates/store_template.h"
#include "selvo/stores/store.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace selvo::ui::store_templates {

using TemplateList = std::vector<StoreTemplate>;

// The store's `templateId`, else its embedded template's id (both trimmed, non-empty).
[[nodiscard]] std::optional<std::string> effectiveTemplateLinkId(const Store& store);
[[nodiscard]] bool isCurrentStoreTemplate(const StoreTemplate& storeTemplate, const std::optional<std::string>& link);
// The marketplace, then the store's own templates that the marketplace lacks.
[[nodiscard]] TemplateList mergedTemplates(const TemplateList& marketplace, const TemplateList& own);
// By trimmed category (exactly), then by the trimmed, lower-cased search in
// title, subtitle or category; the active template first.
[[nodiscard]] TemplateList shownTemplates(const TemplateList& marketplace, const TemplateList& own,
                                          const std::optional<QString>& category, const QString& search,
                                          const std::optional<std::string>& link);
// Trimmed, non-empty, without duplicates, in code-unit order.
[[nodiscard]] QStringList templateCategories(const TemplateList& marketplace, const TemplateList& own);
// Window width: 2, 3, 4, 5 or 6 columns.
[[nodiscard]] int crossAxisCount(double windowWidth);
// The no-theme card: no link, or (after loading) a link neither list holds.
[[nodiscard]] bool showCustomizeEscapeCard(const std::optional<std::string>& link, bool loading,
                                           const TemplateList& marketplace, const TemplateList& own);
// A trimmed demo address that is http or https with a host.
[[nodiscard]] std::optional<QString> openableDemoUrl(const std::optional<std::string>& demoUrl);

}  // namespace selvo::ui::store_templates
