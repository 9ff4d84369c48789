#include "selvo_deroruda/src/kit/widgets/filters/delete_confirmation_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QLabel>
#include <QPushButton>

namespace selvo::ui {

QCoro::Task<std::optional<bool>> DeleteConfirmationDialog::show(QWidget* context, Wording message)
{
    Texts texts{.title = [](const i18n::Translations& t) { return t.filterBuilder().bar().deleteFilter(); },
                .cancel = [](const i18n::Translations& t) { return t.filterBuilder().bar().cancel(); },
                .confirm = [](const i18n::Translations& t) { return t.filterBuilder().bar().deleteLabel(); }};
    return show(context, std::move(message), std::move(texts));
}

QCoro::Task<std::optional<bool>> DeleteConfirmationDialog::show(QWidget* context, Wording message, Texts texts)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* text = new QLabel;
    showWording(text, message, context);
    text->setObjectName(QStringLiteral("dialogMessage"));
    text->setWordWrap(true);
    auto* cancel = new QPushButton;
    showWording(cancel, texts.cancel, context);
    cancel->setObjectName(QStringLiteral("deleteDialogCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* confirm = new QPushButton;
    showWording(confirm, texts.confirm, context);
    confirm->setObjectName(QStringLiteral("deleteDialogConfirm"));
    confirm->setProperty("variant", QStringLiteral("text"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(theme.colors.error.name()));
    Route* route = showIconDialog(
        context, makeTitleRow(filter_icons::trash(), texts.title, theme.colors.error, QStringLiteral("dialogTitle")), text,
        {cancel, confirm}, DialogEnter::pressesFocused);  // Enter deletes only from Delete itself
    route->setObjectName(QStringLiteral("deleteFilterDialog"));
    dismissWhenGone(route, context);  // it goes with the widget it was opened for
    QObject::connect(cancel, &QPushButton::clicked, route, [route] {
        if (!route->isCompleted())
            route->close(false);
    });
    QObject::connect(confirm, &QPushButton::clicked, route, [route] {
        if (!route->isCompleted())
            route->close(true);
    });
    auto answer = route->result<bool>();
    co_return co_await answer;
}

}  // namespace selvo::ui
