#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr QRgb kOrange = 0xFFFF9800;
constexpr QRgb kGreen = 0xFF4CAF50;

}  // namespace

QLabel* makeDialogMessage(const Wording& text, const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    showWording(label, text);
    return label;
}

QWidget* makeTitleRow(const Glyph& glyph, const Wording& title, const QColor& color, const QString& objectName)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new GlyphView(glyph, color, 32), 0, Qt::AlignVCenter);
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setFont(RootScope::themeOf(nullptr).text.headlineMedium.font());
    // A long title in a narrow window takes a second line rather than being cut.
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    showWording(label, title);
    layout->addWidget(label, 1);
    return row;
}

QWidget* dialogButtonBar(const QList<QWidget*>& buttons)
{
    auto* bar = new QWidget;
    auto* flow = new FlowLayout(bar, 8, 8, Qt::AlignTrailing);
    for (QWidget* b : buttons)
        flow->addWidget(b);
    return bar;
}

Route* showIconDialog(QWidget* context, QWidget* titleRow, QWidget* message, QList<QWidget*> buttons,
                      DialogEnter enter)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* frame = new SelvoCard(SelvoCard::Options{theme.colors.surfaceContainerHigh, 28, QColor(Qt::transparent)});
    frame->setObjectName(QStringLiteral("iconDialog"));
    frame->setMaximumWidth(560);
    auto* column = frame->contentLayout();
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(titleRow);
    column->addWidget(message);
    if (!buttons.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(dialogButtonBar(buttons));
        // The last button, at the end, is the dialog's answer: Enter presses it.
        if (enter == DialogEnter::pressesLast)
            markMainAction(qobject_cast<QAbstractButton*>(buttons.constLast()));
        else
            frame->setProperty("enterOnlyFocused", true);  // the route answers only the focused button
    }
    auto* route = new DialogRoute(Route::Options{}, frame);
    route->setObjectName(QStringLiteral("iconDialogRoute"));
    route->open(OverlayHost::of(context));
    return route;
}

Route* showConfirmDialog(QWidget* context, QWidget* message, std::function<void()> onConfirm, const Wording& label)
{
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("confirmDialogCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* confirm = new QPushButton;
    confirm->setObjectName(QStringLiteral("confirmDialogConfirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    showWording(confirm, label.isEmpty() ? kitWording(&KitTexts::confirm) : label, context);
    const QColor orange = QColor::fromRgba(kOrange);
    Route* route = showIconDialog(
        context, makeTitleRow(icons::warning(), kitWording(&KitTexts::confirm), orange, QStringLiteral("dialogTitle")), message,
        {cancel, confirm});
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, route, [route, onConfirm = std::move(onConfirm)] {
        if (route->isCompleted())
            return;
        route->close(true);
        if (onConfirm)
            onConfirm();
    });
    return route;
}

Route* showConfirmDialog(QWidget* context, const Wording& message, std::function<void()> onConfirm, const Wording& label)
{
    return showConfirmDialog(context, makeDialogMessage(message), std::move(onConfirm), label);
}

Route* showSuccessAlertDialog(QWidget* context, QWidget* message)
{
    const Wording done = [](const i18n::Translations& t) { return t.g().done(); };
    return showIconDialog(context, makeTitleRow(icons::done(), done, QColor::fromRgba(kGreen), QStringLiteral("dialogTitle")),
                          message);
}

Route* showSuccessAlertDialog(QWidget* context, const Wording& message)
{
    return showSuccessAlertDialog(context, makeDialogMessage(message));
}

namespace {

// A question's line that asks for the width to stand on one line when it is
// short, so "will be lost" does not wrap away from the rest; a longer one
// wraps as any message. Only the hint: a narrow window still wraps it.
class QuestionLine final : public QLabel {
public:
    QSize sizeHint() const override
    {
        const QSize wrapped = QLabel::sizeHint();
        const int oneLine = fontMetrics().horizontalAdvance(text()) + 2 * (margin() + std::max(indent(), 0)) + 1;
        if (text().contains(u'\n') || oneLine <= wrapped.width() || oneLine > kShortLine)
            return wrapped;
        return {oneLine, heightForWidth(oneLine)};
    }

private:
    // The widest line kept whole: the dialog's 560 less its padding, with room to spare.
    static constexpr int kShortLine = 440;
};

}  // namespace

QCoro::Task<bool> askToConfirm(QWidget* context, Wording title, Wording message, Wording cancelLabel,
                               Wording confirmLabel, bool destructive)
{
    const Theme& theme = RootScope::themeOf(context);
    QWidget* titleRow = makeTitleRow(icons::rounded(destructive ? "delete" : "help"), title,
                                     destructive ? theme.colors.error : theme.colors.primary, QStringLiteral("confirmTitle"));
    auto* text = new QuestionLine;
    text->setObjectName(QStringLiteral("confirmMessage"));
    text->setWordWrap(true);
    showWording(text, message, context);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, cancelLabel, context);
    auto* confirm = new QPushButton;
    confirm->setObjectName(QStringLiteral("confirmAccept"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    showWording(confirm, confirmLabel, context);
    // A destructive answer (a delete) is given from its button only, never by an Enter meant for the screen below.
    Route* route = showIconDialog(context, titleRow, text, {cancel, confirm},
                                  destructive ? DialogEnter::pressesFocused : DialogEnter::pressesLast);
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->close(std::any(false)); });
    QObject::connect(confirm, &QPushButton::clicked, route, [route] { route->close(std::any(true)); });
    const std::optional<bool> answer = co_await route->result<bool>();
    co_return answer.value_or(false);
}

}  // namespace selvo::ui
