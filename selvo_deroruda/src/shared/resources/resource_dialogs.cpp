#include "selvo_deroruda/src/shared/resources/resource_dialogs.h"

#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QWidget* resourceDialogTitle(const QString& title, QWidget* context)
{
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("resourceDialogTitle"));
    label->setWordWrap(true);
    label->setFont(RootScope::themeOf(context).text.titleLarge.font());
    return label;
}

QPushButton* resourceDialogButton(const QString& text, const char* name, const char* variant)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QString::fromLatin1(variant));
    return button;
}

// Dismisses the route when the widget it was opened for goes.
void tieResourceRoute(Route* route, QWidget* context)
{
    QObject::connect(context, &QObject::destroyed, route, [route] {
        if (!route->isCompleted())
            route->dismiss();
    });
}

}  // namespace

QCoro::Task<std::optional<bool>> askResourceConfirm(QWidget* context, QString title, QString text, QString cancel,
                                                    QString confirm, bool destructive)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* message = new QLabel(text);
    message->setObjectName(QStringLiteral("resourceDialogMessage"));
    message->setWordWrap(true);
    QPushButton* no = resourceDialogButton(cancel, "resourceDialogCancel", "text");
    QPushButton* yes = resourceDialogButton(confirm, "resourceDialogConfirm", destructive ? "filled" : "filled");
    if (destructive)
        yes->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                               .arg(theme.colors.error.name(), theme.colors.onError.name()));
    Route* route = showIconDialog(context, resourceDialogTitle(title, context), message, {no, yes});
    route->setObjectName(QStringLiteral("resourceConfirmDialog"));
    tieResourceRoute(route, context);
    QObject::connect(no, &QPushButton::clicked, route, [route] { if (!route->isCompleted()) route->close(false); });
    QObject::connect(yes, &QPushButton::clicked, route, [route] { if (!route->isCompleted()) route->close(true); });
    auto answer = route->result<bool>();
    co_return co_await answer;
}

QCoro::Task<std::optional<QString>> askResourceText(QWidget* context, QString title, QString hint)
{
    const auto& t = resourceTexts(context);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("resourceDialogField"));
    field->setPlaceholderText(hint);
    field->setMinimumWidth(280);
    QPushButton* cancel = resourceDialogButton(t.cancel(), "resourceDialogCancel", "text");
    QPushButton* apply = resourceDialogButton(t.apply(), "resourceDialogApply", "filled");
    Route* route = showIconDialog(context, resourceDialogTitle(title, context), field, {cancel, apply});
    route->setObjectName(QStringLiteral("resourceTextDialog"));
    tieResourceRoute(route, context);
    field->setFocus();
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { if (!route->isCompleted()) route->dismiss(); });
    auto submit = [route, field] {
        if (!route->isCompleted())
            route->close(field->text());
    };
    QObject::connect(apply, &QPushButton::clicked, route, submit);
    QObject::connect(field, &QLineEdit::returnPressed, route, submit);
    auto answer = route->result<QString>();
    co_return co_await answer;
}

QCoro::Task<std::optional<int>> askResourceChoice(QWidget* context, QString title, QStringList choices,
                                                  std::optional<int> current, std::optional<QString> cancel)
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QRadioButton*> buttons;
    for (int i = 0; i < choices.size(); ++i) {
        auto* choice = new QRadioButton(choices[i], list);
        choice->setObjectName(QStringLiteral("resourceChoice%1").arg(i));
        choice->setChecked(current == i);
        column->addWidget(choice);
        buttons.push_back(choice);
    }
    QList<QWidget*> actions;
    QPushButton* cancelButton = nullptr;
    if (cancel) {
        cancelButton = resourceDialogButton(*cancel, "resourceDialogCancel", "text");
        actions.push_back(cancelButton);
    }
    Route* route = showIconDialog(context, resourceDialogTitle(title, context), list, actions);
    route->setObjectName(QStringLiteral("resourceChoiceDialog"));
    tieResourceRoute(route, context);
    for (int i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons[i], &QRadioButton::clicked, route, [route, i] { if (!route->isCompleted()) route->close(i); });
    if (cancelButton)
        QObject::connect(cancelButton, &QPushButton::clicked, route, [route] { if (!route->isCompleted()) route->dismiss(); });
    auto answer = route->result<int>();
    co_return co_await answer;
}

}  // namespace selvo::ui
