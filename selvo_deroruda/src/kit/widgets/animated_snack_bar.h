#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>

class QPushButton;
class QToolButton;

namespace selvo::ui {

// The view of one queued snack bar: slides and fades in over 250 ms at the
// bottom centre, stays for the item's duration counted from insertion, slides
// and fades out over 200 ms, then calls its dismissal handler once. Where the
// bottom centre holds a button of the window (a form's Save), the field with
// the focus or a field showing a problem (setFieldInvalid), the bar sits above
// them instead. A bar with an action stays while the pointer is on it or
// the focus in it (endWhenLetGo). F6 in its window puts the focus on the action
// (Enter or Space presses it); F6 again or Escape gives it back to where it was,
// and so does the press.
class AnimatedSnackBar final : public OverlayEntry {
    Q_OBJECT
public:
    AnimatedSnackBar(SnackBarItem item, std::function<void()> onDismissed);

    void startExit();
    [[nodiscard]] bool isExiting() const { return m_exiting; }
    [[nodiscard]] const SnackBarItem& item() const { return m_item; }
    [[nodiscard]] QRect barRect() const;  // in window coordinates, at rest
    [[nodiscard]] QColor contrastColor() const;

    void layoutIn(const QRect& windowRect) override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kShadow = 10;
    static constexpr milliseconds kHoldCheck{250};
    static constexpr milliseconds kAfterLetGo{1500};
    static constexpr int kButtonGap = 8;
    void build();
    // A bar with an action stays past its time while the pointer is on it or
    // the focus in it, and a moment after it is let go of.
    [[nodiscard]] bool isHeld() const;
    void endWhenLetGo();
    // How far above the bottom centre the bar sits to cover no button and no field it leaves in sight.
    [[nodiscard]] int liftOverButtons() const;
    void applyOpacity(double opacity);
    // F6: to the action, or back from it.
    void reachAction();
    // The focus held in the bar goes back to where F6 took it from.
    void returnFocusFromBar();
    // Measures and places the bar again on a later turn (once for requests that come together).
    void placeAgainLater();

    SnackBarItem m_item;
    std::function<void()> m_onDismissed;
    Animation* m_controller = nullptr;
    bool m_exiting = false;
    bool m_started = false;
    bool m_dismissCalled = false;
    QWidget* m_bar = nullptr;
    QPushButton* m_action = nullptr;
    QPointer<QWidget> m_focusBefore;  // where F6 took the focus from
    QRect m_windowRect;
    int m_lift = 0;
    bool m_liftPlaced = false;
    bool m_placingAgain = false;
    bool m_wasHeld = false;
};

}  // namespace selvo::ui
