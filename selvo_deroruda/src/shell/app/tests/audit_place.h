#pragma once

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace selvo::ui::testing {

// Where `widget` sits, for a finding: its name and its named ancestors.
inline QString auditPlace(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* w = widget; w && names.size() < 4; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(w->objectName());
    return QStringLiteral("%1 (%2)").arg(names.join(QLatin1Char('/')), QString::fromLatin1(widget->metaObject()->className()));
}

// Whether `object` or a parent of it waits to be deleted (retired, deleteLater).
inline bool deletedLater(const QObject* object)
{
    struct Peek : QObject {
        static bool called(const QObject* o) { return (o->*(&Peek::d_ptr))->deleteLaterCalled; }
    };
    for (; object; object = object->parent())
        if (Peek::called(object))
            return true;
    return false;
}

}  // namespace selvo::ui::testing
