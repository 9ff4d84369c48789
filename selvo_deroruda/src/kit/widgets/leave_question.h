#pragma once

#include <QCoroTask>

#include <functional>

class QWidget;

namespace selvo::ui {

// The question itself, over `page`: true for Confirm (leave), false for
// Cancel, Escape or the barrier. Its texts follow a language change.
[[nodiscard]] QCoro::Task<bool> askToLeaveEdits(QWidget* page);

// While `hasEdits` answers true, every way out that drops the page holding
// `owner` (another location, also from a page pushed over it, the back arrow,
// the window closing, the session ending) first asks "The changes you made
// will be cancelled."; only Confirm goes on. Goes with `owner`; one made
// before it was placed asks from its first showing.
void askBeforeLeavingEdits(QWidget* owner, std::function<bool()> hasEdits);

}  // namespace selvo::ui
