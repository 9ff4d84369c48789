#include "selvo_deroruda/src/kit/core/orders_scope.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"

namespace selvo::ui {

const i18n::Translations& ordersTexts(const QObject* view)
{
    return builderTranslations(view);
}

QDateTime scopeWallClock(const QObject* view)
{
    Clock* clock = RootScope::clockOf(view);
    if (!clock || clock == Clock::system())
        return QDateTime::currentDateTime();
    return QDateTime::fromMSecsSinceEpoch(clock->now().count());
}

}  // namespace selvo::ui
