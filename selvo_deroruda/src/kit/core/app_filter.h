#pragma once

#include <QApplication>
#include <QString>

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

}  // namespace selvo::ui
