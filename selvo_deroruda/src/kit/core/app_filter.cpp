#include "selvo_deroruda/src/kit/core/app_filter.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace selvo::ui {

namespace {

class WidgetEventHook final : public QObject {
public:
    WidgetEventHook(std::vector<QEvent::Type> types, void (*follow)(QWidget*), QObject* parent)
        : QObject(parent), m_types(std::move(types)), m_follow(follow)
    {
    }

    // Every event of every object passes here, the web engine's too (classes
    // without type information): the event's type is checked before the object
    // is looked at.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (std::find(m_types.begin(), m_types.end(), event->type()) != m_types.end() && watched->isWidgetType())
            m_follow(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<QEvent::Type> m_types;
    void (*m_follow)(QWidget*);
};

}  // namespace

void installWidgetEventHook(QApplication* app, const QString& name, std::initializer_list<QEvent::Type> types,
                            void (*follow)(QWidget*))
{
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* hook = new WidgetEventHook(types, follow, app);
    hook->setObjectName(name);
    app->installEventFilter(hook);
}

}  // namespace selvo::ui
