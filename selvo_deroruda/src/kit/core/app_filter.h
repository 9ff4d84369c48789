#pragma once

#include <QApplication>
#include <QEvent>
#include <QString>

#include <initializer_list>

class QWidget;

namespace selvo::ui {

// Installs one `Filter` (an event filter made with the application as its
// parent) on `app`, named `name`, unless one of that name is there already.
template <typename Filter>
void installAppFilterOnce(QApplication* app, const QString& name)
{
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new Filter(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

// Calls `follow` with every widget that receives an event of `types` (before
// the widget handles it), through one application filter named `name`,
// installed once.
void installWidgetEventHook(QApplication* app, const QString& name, std::initializer_list<QEvent::Type> types,
                            void (*follow)(QWidget*));

}  // namespace selvo::ui
