#pragma once

#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace selvo::ui {

class Animation;
class OverlayEntry;
class MenuOverlay;

// Shows `child` in place and, while its controller is open, a floating panel
// with `content` attached to it in the overlay of the anchor's window. The
// panel scales and fades in, follows the anchor, mirrors for right to left and
// closes the controller on any press outside it. While it is open, Tab from
// the control that had the focus goes into the panel and walks round inside
// it; a close with the focus inside gives it back to that control. In a window
// lower than the content, the content keeps its natural height and scrolls
// (one with a vertical policy of Maximum fits itself into the room instead),
// the arrows walk its rows and the focused control is scrolled into sight.
class Menu final : public QWidget {
    Q_OBJECT
public:
    // Wraps the content when the overlay builds; `context` is the overlay entry.
    using ContentBuilder = std::function<QWidget*(QWidget* context, QWidget* content)>;
    enum class State { closed, opening, open, closing };

    // Takes `child` and `content`; the controller stays the caller's.
    Menu(QWidget* child, QWidget* content, MenuController* controller, QWidget* parent = nullptr);
    ~Menu() override;

    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] QWidget* content() const { return m_content; }
    [[nodiscard]] MenuController* controller() const { return m_controller; }
    [[nodiscard]] MenuAlignment alignment() const { return m_alignment; }
    [[nodiscard]] QPoint offset() const { return m_offset; }
    [[nodiscard]] State state() const;
    // The overlay entry while the panel is shown.
    [[nodiscard]] OverlayEntry* overlayEntry() const;

    void setContentBuilder(ContentBuilder builder) { m_contentBuilder = std::move(builder); }
    // Makes the content the first time the panel opens, where the menu is
    // built with a screen and seldom opened: content() is null until then.
    void setContentMaker(std::function<QWidget*()> make) { m_contentMaker = std::move(make); }
    // Gives the content back to the caller, hidden and without a parent; a
    // panel still shown (open or closing) goes at once. The menu shows nothing
    // from now on. The way to hand one content on to another menu.
    [[nodiscard]] QWidget* takeContent();
    // Follows `controller` from now on and takes its state; the old one no longer counts.
    void setController(MenuController* controller);
    void setAlignment(MenuAlignment alignment);
    // Moves the panel by `offset` in window coordinates (not mirrored).
    void setOffset(QPoint offset);

    // The controller of the nearest menu around `widget`: its anchor or its panel.
    [[nodiscard]] static MenuController* controllerOf(const QWidget* widget);

signals:
    void controllerChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MenuOverlay;
    void handleControllerChange();
    void showOverlay();
    void hideOverlay();
    void removeOverlay();
    void watchAnchor();
    void unwatchAnchor();
    void place();
    void applyAnimation();
    void followFocus(QWidget* old, QWidget* now);
    void giveFocusBackFromPanel();
    void keep(QWidget* content);

    QPointer<QWidget> m_child;
    QPointer<QWidget> m_content;
    QPointer<MenuController> m_controller;
    ContentBuilder m_contentBuilder;
    std::function<QWidget*()> m_contentMaker;
    MenuAlignment m_alignment = MenuAlignment::bottomLeft;
    MenuAlignment m_placedAlignment = MenuAlignment::bottomLeft;  // the side it went to: it grows from there
    QPoint m_offset;
    Animation* m_animation = nullptr;
    QPointer<MenuOverlay> m_overlay;
    QList<QPointer<QWidget>> m_watched;
    // The control that had the focus as the panel opened, and whether the
    // focus has been inside the panel since it last moved there.
    QPointer<QWidget> m_opener;
    bool m_focusInside = false;
    int m_tabPending = 0;  // a Tab (1) or Backtab (-1) being handled
    QMetaObject::Connection m_focusConnection;
};

}  // namespace selvo::ui
