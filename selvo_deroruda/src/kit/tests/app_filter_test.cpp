// The application's event hooks see every event of every object, also of
// objects whose classes carry no type information (the web engine's): they
// look at an object only for the event types they follow.
#include "selvo_deroruda/src/kit/core/app_filter.h"
#include "selvo_deroruda/src/kit/tests/object_without_type_info.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace selvo::ui::testing {
namespace {

std::vector<QWidget*> g_hookFollowed;

TEST(WidgetEventHook, followsTheWidgetsOfItsEventTypesAndTouchesNothingElse)
{
    const QString name = QStringLiteral("selvoTestWidgetHook");
    installWidgetEventHook(qApp, name, {QEvent::User}, [](QWidget* widget) { g_hookFollowed.push_back(widget); });
    const std::unique_ptr<QObject> hook(qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    ASSERT_TRUE(hook);
    const auto other = QEvent::Type(QEvent::User + 1);
    QObject plain;
    QObject* engineObject = newObjectWithoutTypeInfo(&plain);  // Qt deletes it, unchecked
    QWidget widget;
    struct Case {
        QObject* receiver;
        QEvent::Type type;
    } cases[] = {
        {engineObject, other},  // the sanitizer reports a member call on it
        {&plain, QEvent::User},
        {&widget, other},
        {&widget, QEvent::User},
    };
    for (const Case& c : cases) {
        QEvent event(c.type);
        QCoreApplication::sendEvent(c.receiver, &event);
    }
    qApp->removeEventFilter(hook.get());
    EXPECT_EQ(g_hookFollowed, std::vector<QWidget*>{&widget});
}

}  // namespace
}  // namespace selvo::ui::testing
