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

void addComponents(QStandardItem* parent, const std::vector<template_doc::TemplateComponentNode>& nodes)
{
    for (const template_doc::TemplateComponentNode& node : nodes) {
        QStandardItem* item = outlineItem(componentRowText(node));
        item->setToolTip(QString::fromStdString(node.instanceId));
        addComponents(item, node.children);
        parent->appendRow(item);
    }
}

}  // namespace

QString componentRowText(const template_doc::TemplateComponentNode& node)
{
    const QString type = QString::fromStdString(node.type);
    if (node.type == "selvo_ai_placeholder") {
        const Json status = node.props["_selvoAiStatus"];
        return status.isString() ? type + QStringLiteral(" (") + QString::fromStdString(status->get<std::string>())
                                       + QLatin1Char(')')
                                 : type;
    }
    if (node.title.empty())
        return type;
    return QString::fromStdString(node.title) + QStringLiteral(" · ") + type;
}

void TemplateOutlineModel::setDocument(const template_doc::TemplateData& data, const std::string& currentPage,
                                       const QString& emptySectionText)
{
    clear();
    std::vector<std::string> pages = data.pageIds();
    if (!data.hasPage(currentPage))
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
        for (const template_doc::TemplateSectionOutline& section : data.outline(pageId)) {
            QStandardItem* sectionItem = outlineItem(QString::fromStdString(section.id));
            if (section.components.empty())
                sectionItem->appendRow(outlineItem(emptySectionText));
            addComponents(sectionItem, section.components);
            page->appendRow(sectionItem);
        }
        appendRow(page);
    }
}

}  // namespace selvo::ui
