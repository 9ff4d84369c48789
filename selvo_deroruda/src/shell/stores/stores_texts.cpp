#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QLabel>

namespace selvo::ui {

const i18n::Translations& storesTexts(const QObject* object)
{
    return RootScope::translationsOf(object);
}

QString requiredFieldMessage(const QObject* object)
{
    return storesTexts(object).g().validators().required();
}

QString shownStoresError(const QObject* view, const QString& message)
{
    const auto& t = storesTexts(view).app().stores().views();
    if (message == kStoresLoadFailed)
        return t.failedToLoadStoresTryAgain();
    if (message == kStoreFindFailed)
        return t.failedToLoadStoreTryAgain();
    if (message == kStoreRefreshFailed)
        return t.failedToRefreshStoreTryAgain();
    return message;
}

QString firstMessageOr(const std::exception_ptr& error, const QString& fallback)
{
    if (const auto validation = validationOf(error)) {
        const auto messages = validation->messages();
        if (!messages.empty())
            return QString::fromStdString(messages.front());
    }
    return fallback;
}

void setLabelColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace selvo::ui
