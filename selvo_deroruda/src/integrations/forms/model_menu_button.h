#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/integrations/forms/ai_form_rules.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

class QMenu;

namespace selvo::ui::integrations {

// The outlined button of one model value: the icon, the shown entry's name,
// its id (catalogue) and description, and an arrow that points up while the
// menu is open. A press opens the menu of the plan's groups (submenus for a
// catalogue), rebuilt on each opening; an item reports its id. Not
// interactive, it is disabled and looks so, `whyNot` its tip.
class ModelMenuButton final : public QPushButton {
    Q_OBJECT
public:
    ModelMenuButton(Glyph icon, ModelMenuPlan plan, std::function<void(const QString&)> onPick,
                    QWidget* parent = nullptr);

    void setInteractive(bool interactive, const QString& whyNot = {});
    [[nodiscard]] bool isInteractive() const { return m_interactive; }
    void openMenu();
    [[nodiscard]] QMenu* menu() const;
    [[nodiscard]] const ModelMenuPlan& plan() const { return m_plan; }
    // As tall as its lines: the style sheet's button height is for one line of text.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void fill(QMenu* menu, const ModelMenuGroup& group);
    void setArrow(bool up);

    ModelMenuPlan m_plan;
    std::function<void(const QString&)> m_onPick;
    QPointer<QMenu> m_menu;
    QWidget* m_arrow = nullptr;
    bool m_interactive = true;
};

}  // namespace selvo::ui::integrations
