#pragma once

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_create_or_update_order_form.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"

namespace selvo::ui {

// The translation tree of the view's window.
[[nodiscard]] inline const i18n::Translations& orderFormTexts(const QObject* view)
{
    return ordersTexts(view);
}

}  // namespace selvo::ui
