#include "selvo_deroruda/src/shared/media/media_dialogs.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QPushButton>

namespace selvo::ui::media {

QCoro::Task<int> askWithButtons(QWidget* context, Wording title, QWidget* body, QList<Wording> buttons,
                                bool destructive, QString objectName)
{
    const Theme& theme = RootScope::themeOf(context);
    QList<QWidget*> widgets;
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton;
        showWording(button, buttons.at(i), context);
        button->setObjectName(objectName + QStringLiteral("-button-") + QString::number(i));
        const bool last = i == buttons.size() - 1;
        button->setProperty("variant", last ? QStringLiteral("filled") : QStringLiteral("text"));
        if (last && destructive)
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                      .arg(theme.colors.error.name(), theme.colors.onError.name()));
        widgets << button;
    }
    const QColor titleColor = destructive ? theme.colors.error : theme.colors.primary;
    const Glyph glyph = destructive ? icons::rounded("delete") : icons::rounded("edit");
    Route* route = showIconDialog(context, makeTitleRow(glyph, title, titleColor, objectName + QStringLiteral("-title")),
                                  body, widgets);
    route->setObjectName(objectName);
    dismissWhenGone(route, context);  // it goes with the widget it was opened for
    for (int i = 0; i < widgets.size(); ++i)
        QObject::connect(static_cast<QPushButton*>(widgets.at(i)), &QPushButton::clicked, route, [route, i] {
            if (!route->isCompleted())
                route->close(i);
        });
    auto answer = route->result<int>();
    const std::optional<int> chosen = co_await answer;
    co_return chosen.value_or(-1);
}

QCoro::Task<bool> askDeleteConfirmation(QWidget* context, QWidget* body)
{
    const Wording deleteLabel = [](const i18n::Translations& t) { return t.app().general().deleteLabel(); };
    const QList<Wording> buttons{[](const i18n::Translations& t) { return t.app().general().cancel(); }, deleteLabel};
    const Wording title = deleteLabel;
    const int answer = co_await askWithButtons(context, title, body, buttons, true, QStringLiteral("mediaDeleteDialog"));
    co_return answer == 1;
}

}  // namespace selvo::ui::media
