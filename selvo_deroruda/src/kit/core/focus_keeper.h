#pragma once

#include <QPointer>
#include <QWidget>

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

}  // namespace selvo::ui
