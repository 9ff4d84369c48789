#include "selvo_deroruda/src/kit/core/kit_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"

namespace selvo::ui {

bool isRightToLeftLanguage(Language language)
{
    return i18n::layoutDirection(language) == Qt::RightToLeft;
}

KitTexts kitTexts(const i18n::Translations& t)
{
    const auto& general = t.app().general();
    const auto& g = t.g();
    return {general.confirm(), general.cancel(),  general.save(),   general.copy(), general.copiedSuccessfully(),
            g.close(),         g.active(),        g.somethingWentWrongPleaseTryAgain(), general.enabled(),
            general.deleteLabel(), general.retry(), general.listNotRefreshed(),
            general.showSecret(),  general.hideSecret()};
}

Wording kitWording(QString KitTexts::*text)
{
    return [text](const i18n::Translations& t) { return kitTexts(t).*text; };
}

}  // namespace selvo::ui
