#pragma once

// Bringing the focus to a painted list with no item shown as current, for the
// tests of its keys: the first key there may only show the current item.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace selvo::testing {

// A shown label of `within`, outside `list`, that takes no focus: where a
// click beside the list lands.
inline QLabel* labelBeside(const QWidget* within, const QWidget* list)
{
    for (auto* label : within->findChildren<QLabel*>())
        if (label->isVisible() && label->focusPolicy() == Qt::NoFocus && !list->isAncestorOf(label))
            return label;
    return nullptr;
}

// How the list came to hold the focus: the code put it there after a click
// elsewhere; the keys walked it (`walk`) and a click beside it took the mark
// away; or the keys walked it and its current item was scrolled out of view
// (the list's own scroll bars, else those of the scroll area holding it).
enum class FocusCame { byCode, afterAClickBeside, scrolledAway };

inline void bringFocus(QWidget* list, QWidget* beside, FocusCame came, Qt::Key walk,
                       const std::function<void()>& settle)
{
    if (came == FocusCame::byCode) {
        QTest::mouseClick(beside, Qt::LeftButton);
        beside->setFocus(Qt::OtherFocusReason);
        settle();
        list->setFocus(Qt::OtherFocusReason);
    } else {
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, walk);
        settle();
        if (came == FocusCame::afterAClickBeside) {
            QTest::mouseClick(beside, Qt::LeftButton);
        } else {
            auto* area = qobject_cast<QAbstractScrollArea*>(list);
            for (QWidget* up = list->parentWidget(); !area && up; up = up->parentWidget())
                area = qobject_cast<QAbstractScrollArea*>(up);
            if (area)
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
    }
    settle();
}

}  // namespace selvo::testing
