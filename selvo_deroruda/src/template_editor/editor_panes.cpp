#include "selvo_deroruda/src/template_editor/editor_panes.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_inspector/theme_panel.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/template_editor/template_editor_rules.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/widgets/layout_boxes.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

using template_doc::TemplateEditorController;
using template_doc::TemplateEditorScope;

QWidget* paneBox(QWidget* parent, const QString& objectName, QVBoxLayout** column)
{
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(16, 12, 16, 16);
    (*column)->setSpacing(8);
    return box;
}

QLabel* hint(const QString& text, QWidget* parent)
{
    auto* label = new StartLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget* componentsPane(TemplateEditorController* controller, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* box = paneBox(parent, QStringLiteral("templateEditorComponentsPane"), &column);
    std::vector<template_doc::TemplateComponentSchema> entries;
    for (const auto& [id, entry] : controller->schema().components)
        entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), template_editor::catalogueLess);
    auto* list = new QListWidget(box);
    list->setObjectName(QStringLiteral("templateEditorCatalogue"));
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    for (const auto& entry : entries) {
        auto* item = new QListWidgetItem(QStringLiteral("%1  ·  %2").arg(QString::fromStdString(entry.name),
                                                                        QString::fromStdString(entry.category)),
                                         list);
        item->setData(Qt::UserRole, QString::fromStdString(entry.id));
    }
    list->setMinimumHeight(std::min(480, 34 * std::max(1, list->count())));
    column->addWidget(list, 1);
    return box;
}

QWidget* propertiesPane(TemplateEditorController* controller, QWidget* parent)
{
    const auto& t = builderTranslations(parent).templateEditor();
    QVBoxLayout* column = nullptr;
    QWidget* box = paneBox(parent, QStringLiteral("templateEditorPropertiesPane"), &column);
    auto* name = new StartLabel(QString(), box);
    name->setObjectName(QStringLiteral("templateEditorSelectedName"));
    name->setFont(RootScope::themeOf(parent).text.titleSmall.withWeight(600).font());
    column->addWidget(name);
    auto* text = hint(QString(), box);
    column->addWidget(text);
    column->addStretch(1);
    const QString none = t.selectComponentToEditItsProperties();
    const QString some = t.propertiesPanePlaceholder();
    auto render = [controller = QPointer<TemplateEditorController>(controller), name, text, none, some] {
        const auto selected = controller ? controller->selectedComponent() : std::nullopt;
        name->setVisible(selected.has_value());
        name->setText(selected ? QString::fromStdString(selected->title.value_or(selected->type)) : QString());
        text->setText(selected ? some : none);
    };
    QObject::connect(controller, &TemplateEditorController::changed, box, render);
    render();
    return box;
}

QWidget* themePane(TemplateEditorController* controller, QWidget* parent)
{
    return new ThemePanel(controller, parent);
}

}  // namespace

QWidget* makeEditorPane(int tab, QWidget* parent)
{
    TemplateEditorController* controller = TemplateEditorScope::maybeOf(parent);
    if (!controller)
        return new QWidget(parent);
    switch (tab) {
    case EditorTabController::components:
        return componentsPane(controller, parent);
    case EditorTabController::properties:
        return propertiesPane(controller, parent);
    default:
        return themePane(controller, parent);
    }
}

}  // namespace selvo::ui
