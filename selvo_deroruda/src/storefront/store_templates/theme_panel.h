#pragma once

// The detail panel of one store template: preview, identity, Install or
// Customize, Demo, the metrics, tags, screenshots and what the merchant
// gets. It sends nothing itself: installing and customising are the
// screen's actions.

#include "selvo/store_templates/store_template.h"

#include <QCoroTask>

#include <functional>

class QWidget;

namespace selvo::ui::store_templates {

struct ThemePanelActions {
    std::function<QCoro::Task<>()> install;
    std::function<void()> customize;
};

// Completes when the panel is closed.
QCoro::Task<> showStoreTemplateThemePanel(QWidget* context, bool isActive, ThemePanelActions actions,
                                          StoreTemplate storeTemplate);

}  // namespace selvo::ui::store_templates
