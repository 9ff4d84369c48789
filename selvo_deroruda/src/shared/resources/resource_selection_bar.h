#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;

namespace selvo::ui {

// A bulk action as the untyped view holds it: it receives the selected ids
// of loaded items, in list order, and runs until its task ends (its question
// and its requests), the bar's actions disabled meanwhile. Its button is named
// "resourceAction_" and `name` (the label first read when none is given); its
// tip, the label, is read again on a language change.
struct ResourceViewAction final {
    Wording label;
    QString name;
    Glyph icon;
    bool isDestructive = false;
    std::function<QCoro::Task<>(const QStringList& selectedLoadedIds)> onSelected;
};

// Shown in place of the filter row while something is selected: a close
// button, "<n> selected", then one icon button per bulk action.
class ResourceSelectionBar final : public QWidget {
    Q_OBJECT
public:
    ResourceSelectionBar(std::vector<ResourceViewAction> actions, std::function<void()> onClear,
                         std::function<void(const ResourceViewAction&)> onAction, QWidget* parent = nullptr);
    void setCount(int count);
    // Off while an action runs: a second press would act on the same records again.
    void setActionsEnabled(bool enabled);
    [[nodiscard]] QString countText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::vector<ResourceViewAction> m_actions;
    std::vector<QToolButton*> m_buttons;  // one per action, in their order
    QLabel* m_count;
    int m_selected = 0;
};

}  // namespace selvo::ui
