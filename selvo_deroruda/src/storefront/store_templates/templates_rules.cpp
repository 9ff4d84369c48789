#include "selvo_deroruda/src/storefront/store_templates/templates_rules.h"

#include "selvo_deroruda/src/kit/widgets/for_screen.h"

#include <QUrl>

#include <algorithm>

namespace selvo::ui::store_templates {

namespace {

QString trimmedOf(const std::optional<std::string>& value)
{
    return value ? QString::fromStdString(*value).trimmed() : QString();
}

bool containsLower(const std::optional<std::string>& value, const QString& query)
{
    return value && QString::fromStdString(*value).toLower().contains(query);
}

}  // namespace

std::optional<std::string> effectiveTemplateLinkId(const Store& store)
{
    const QString id = trimmedOf(store.templateId);
    if (!id.isEmpty())
        return id.toStdString();
    if (const StoreTemplate* linked = store.template_.get()) {
        const QString embedded = QString::fromStdString(linked->id).trimmed();
        if (!embedded.isEmpty())
            return embedded.toStdString();
    }
    return std::nullopt;
}

bool isCurrentStoreTemplate(const StoreTemplate& storeTemplate, const std::optional<std::string>& link)
{
    return link && *link == storeTemplate.id;
}

TemplateList mergedTemplates(const TemplateList& marketplace, const TemplateList& own)
{
    TemplateList merged = marketplace;
    for (const StoreTemplate& item : own)
        if (std::none_of(marketplace.begin(), marketplace.end(), [&](const StoreTemplate& m) { return m.id == item.id; }))
            merged.push_back(item);
    return merged;
}

TemplateList shownTemplates(const TemplateList& marketplace, const TemplateList& own,
                            const std::optional<QString>& category, const QString& search,
                            const std::optional<std::string>& link)
{
    const QString query = search.trimmed().toLower();
    TemplateList shown;
    for (const StoreTemplate& item : mergedTemplates(marketplace, own)) {
        if (category && trimmedOf(item.category) != *category)
            continue;
        if (!query.isEmpty() && !QString::fromStdString(item.title).toLower().contains(query)
            && !containsLower(item.subtitle, query) && !containsLower(item.category, query))
            continue;
        shown.push_back(item);
    }
    std::stable_sort(shown.begin(), shown.end(), [&](const StoreTemplate& a, const StoreTemplate& b) {
        return isCurrentStoreTemplate(a, link) && !isCurrentStoreTemplate(b, link);
    });
    return shown;
}

QStringList templateCategories(const TemplateList& marketplace, const TemplateList& own)
{
    QStringList categories;
    for (const TemplateList* list : {&marketplace, &own})
        for (const StoreTemplate& item : *list) {
            const QString category = trimmedOf(item.category);
            if (!category.isEmpty() && !categories.contains(category))
                categories << category;
        }
    std::sort(categories.begin(), categories.end());
    return categories;
}

int crossAxisCount(double windowWidth)
{
    return *forScreen<int>(windowWidth, {.sm = 2, .md = 3, .lg = 4, .xl = 5, .xxl = 6});
}

bool showCustomizeEscapeCard(const std::optional<std::string>& link, bool loading, const TemplateList& marketplace,
                             const TemplateList& own)
{
    if (!link)
        return true;
    if (loading)
        return false;
    for (const TemplateList* list : {&marketplace, &own})
        for (const StoreTemplate& item : *list)
            if (item.id == *link)
                return false;
    return true;
}

std::optional<QString> openableDemoUrl(const std::optional<std::string>& demoUrl)
{
    const QString trimmed = trimmedOf(demoUrl);
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return trimmed;
}

}  // namespace selvo::ui::store_templates
