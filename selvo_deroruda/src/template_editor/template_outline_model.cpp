#include "selvo_deroruda/src/template_editor/template_outline_model.h"

#include <nlohmann/json.hpp>

#include <QFont>

#include <algorithm>

namespace selvo::ui {

namespace {

QStandardItem* outlineItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

void addComponents(QStandardItem* parent, const template_doc::ComponentList& nodes)
{
    for (const template_doc::TemplateComponent& node : nodes) {
        QStandardItem* item = outlineItem(componentRowText(node));
        item->setToolTip(QString::fromStdString(node.instanceId.value_or(std::string())));
        // Its children, then its slots' children.
        addComponents(item, node.children);
        if (node.slotChildren)
            for (const auto& [name, list] : *node.slotChildren)
                addComponents(item, list);
        parent->appendRow(item);
    }
}

}  // namespace

QString componentRowText(const template_doc::TemplateComponent& node)
{
    const QString type = QString::fromStdString(node.type);
    if (node.type == "selvo_ai_placeholder") {
        const Json status = node.props["_selvoAiStatus"];
        return status.isString() ? type + QStringLiteral(" (") + QString::fromStdString(status->get<std::string>())
                                       + QLatin1Char(')')
                                 : type;
    }
    if (!node.title || node.title->empty())
        return type;
    return QString::fromStdString(*node.title) + QStringLiteral(" · ") + type;
}

void TemplateOutlineModel::setDocument(const template_doc::TemplateData& data, const std::string& currentPage,
                                       const QString& emptySectionText)
{
    clear();
    std::vector<std::string> pages;
    pages.reserve(data.pages.size() + 1);
    for (const auto& [id, page] : data.pages)
        pages.push_back(id);
    if (!data.pages.contains(currentPage))
        pages.insert(pages.begin(), currentPage);
    else
        std::stable_partition(pages.begin(), pages.end(), [&](const std::string& id) { return id == currentPage; });
    for (const std::string& pageId : pages) {
        QStandardItem* page = outlineItem(QString::fromStdString(pageId));
        if (pageId == currentPage) {
            QFont font = page->font();
            font.setBold(true);
            page->setFont(font);
        }
        const template_doc::TemplatePage* shown = data.pages.find(pageId);
        for (const auto& [sectionId, section] : shown ? shown->sections : template_doc::TemplatePage().sections) {
            QStandardItem* sectionItem = outlineItem(QString::fromStdString(sectionId));
            if (section.components.empty())
                sectionItem->appendRow(outlineItem(emptySectionText));
            addComponents(sectionItem, section.components);
            page->appendRow(sectionItem);
        }
        appendRow(page);
    }
}

}  // namespace selvo::ui
