#pragma once

#include <QPointer>
#include <QWidget>

class QStackedLayout;
class QStackedWidget;

namespace selvo::ui {

// Shows and hides a part that a view swaps out for a while (a loading state in
// its place) without losing the cursor: hiding a part that holds the focus
// makes Qt move it on to some other control, often one of another page;
// showing the part again gives the focus back to the control that had it,
// unless the focus has moved on since.
class FocusKeeper final {
public:
    void setVisible(QWidget* part, bool visible);

private:
    QPointer<QWidget> m_held;     // the part's focused control when it was hidden
    QPointer<QWidget> m_movedTo;  // where Qt put the focus then
};

// Shows `page` of `stack` (a loading state and the content it stands for).
// The stack itself would put the focus held on the page it hides on the first
// control of the page it shows; the control hands it on as a rebuild's does
// instead, and it or its like made meanwhile takes it back once shown again.
void showStackPage(QStackedLayout* stack, QWidget* page);
void showStackPage(QStackedWidget* stack, QWidget* page);

}  // namespace selvo::ui
