#include "selvo_deroruda/src/shared/resources/resource_dialogs.h"

#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace selvo::ui {

namespace {

// A dialog's texts read again when the language changes while it is open.
QWidget* resourceDialogTitle(Wording title, QWidget* context)
{
    auto* label = new QLabel;
    showWording(label, std::move(title), context);
    label->setObjectName(QStringLiteral("resourceDialogTitle"));
    label->setWordWrap(true);
    label->setFont(RootScope::themeOf(context).text.titleLarge.font());
    return label;
}

QPushButton* resourceDialogButton(Wording text, const char* name, const char* variant, QWidget* context)
{
    auto* button = new QPushButton;
    showWording(button, std::move(text), context);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QString::fromLatin1(variant));
    return button;
}

// The keys of a choice list: arrows walk the choices (Qt's own walk clicks the
// next one, which would answer at once), Enter answers the focused one.
class ChoiceKeys final : public QObject {
public:
    ChoiceKeys(QList<QRadioButton*> buttons, std::function<void(int)> answer, QObject* parent)
        : QObject(parent), m_buttons(std::move(buttons)), m_answer(std::move(answer))
    {
        for (QRadioButton* button : m_buttons)
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const int at = m_buttons.indexOf(static_cast<QRadioButton*>(watched));
        if (at < 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        const bool rtl = m_buttons[at]->isRightToLeft();
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Up: step = -1; break;
        case Qt::Key_Down: step = 1; break;
        case Qt::Key_Left: step = rtl ? 1 : -1; break;
        case Qt::Key_Right: step = rtl ? -1 : 1; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_answer(at);
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
        const int next = at + step;
        if (next >= 0 && next < m_buttons.size()) {
            m_buttons[next]->setChecked(true);
            m_buttons[next]->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
        return true;
    }

private:
    QList<QRadioButton*> m_buttons;
    std::function<void(int)> m_answer;
};

}  // namespace

QCoro::Task<std::optional<bool>> askResourceConfirm(QWidget* context, Wording title, Wording text, Wording cancel,
                                                    Wording confirm, bool destructive)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* message = new QLabel;
    showWording(message, std::move(text), context);
    message->setObjectName(QStringLiteral("resourceDialogMessage"));
    message->setWordWrap(true);
    QPushButton* no = resourceDialogButton(cancel, "resourceDialogCancel", "text", context);
    QPushButton* yes = resourceDialogButton(confirm, "resourceDialogConfirm", destructive ? "filled" : "filled", context);
    if (destructive)
        yes->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                               .arg(theme.colors.error.name(), theme.colors.onError.name()));
    Route* route = showIconDialog(context, resourceDialogTitle(std::move(title), context), message, {no, yes});
    route->setObjectName(QStringLiteral("resourceConfirmDialog"));
    dismissWhenGone(route, context);
    QObject::connect(no, &QPushButton::clicked, route, [route] { if (!route->isCompleted()) route->close(false); });
    QObject::connect(yes, &QPushButton::clicked, route, [route] { if (!route->isCompleted()) route->close(true); });
    auto answer = route->result<bool>();
    co_return co_await answer;
}

QCoro::Task<std::optional<QString>> askResourceText(QWidget* context, QString title, QString hint)
{
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("resourceDialogField"));
    field->setPlaceholderText(hint);
    field->setMinimumWidth(280);
    QPushButton* cancel = resourceDialogButton(resourceText(&i18n::TranslationsProductLandingPageResourceListAr::cancel),
                                               "resourceDialogCancel", "text", context);
    QPushButton* apply = resourceDialogButton(resourceText(&i18n::TranslationsProductLandingPageResourceListAr::apply),
                                              "resourceDialogApply", "filled", context);
    Route* route = showIconDialog(context, resourceDialogTitle(std::move(title), context), field, {cancel, apply});
    route->setObjectName(QStringLiteral("resourceTextDialog"));
    dismissWhenGone(route, context);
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
        cancelButton = resourceDialogButton(*cancel, "resourceDialogCancel", "text", context);
        actions.push_back(cancelButton);
    }
    Route* route = showIconDialog(context, resourceDialogTitle(std::move(title), context), list, actions);
    route->setObjectName(QStringLiteral("resourceChoiceDialog"));
    dismissWhenGone(route, context);
    auto answer = [route](int i) {
        if (!route->isCompleted())
            route->close(i);
    };
    for (int i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons[i], &QRadioButton::clicked, route, [answer, i] { answer(i); });
    new ChoiceKeys(buttons, answer, list);
    // The focus starts on the current choice, so the arrows walk from it.
    if (current && *current >= 0 && *current < buttons.size())
        buttons[*current]->setFocus(Qt::TabFocusReason);
    if (cancelButton)
        QObject::connect(cancelButton, &QPushButton::clicked, route, [route] { if (!route->isCompleted()) route->dismiss(); });
    auto result = route->result<int>();
    co_return co_await result;
}

}  // namespace selvo::ui
