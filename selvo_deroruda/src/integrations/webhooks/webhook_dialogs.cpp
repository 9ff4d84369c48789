#include "selvo_deroruda/src/integrations/webhooks/webhook_dialogs.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_style.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui::webhooks {

namespace {

// The form's scroll area: 400 px wide where the window has room, narrower
// in a narrow one (the dialog keeps inside the window).
class WebhookFormScroll final : public QScrollArea {
public:
    [[nodiscard]] QSize sizeHint() const override { return {400, QScrollArea::sizeHint().height()}; }
};

QPushButton* dialogButton(const Wording& text, const QString& name, const char* variant, const QColor& fill = {})
{
    auto* button = new QPushButton;
    showWording(button, text);
    button->setObjectName(name);
    button->setProperty("variant", QString::fromLatin1(variant));
    if (fill.isValid())
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(fill.name()));
    return button;
}

QLabel* wrapped(const Wording& text, const QString& name = {})
{
    auto* label = new QLabel;
    showWording(label, text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A tinted box with a warning mark: the dialog's "no event" notice.
QWidget* warningBox(const Wording& text)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("webhookNoEvent"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#webhookNoEvent { background: rgba(211,47,47,0.08); border: 1px solid rgba(211,47,47,0.4);"
                                      " border-radius: 8px; }"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(new GlyphView(icons::warning(), style::red(), 18));
    auto* label = wrapped(text);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(style::red().name()));
    row->addWidget(label, 1);
    return box;
}

// One labelled input with its message line under it.
struct FieldRow {
    QLineEdit* edit;
    QLabel* message;
};

FieldRow addField(QVBoxLayout* column, const QString& name, const Wording& label, const Wording& hint)
{
    auto* caption = wrapped(label);
    column->addWidget(caption);
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    showInLanguage(edit, nullptr, [edit, hint](const i18n::Translations& t) { edit->setPlaceholderText(hint.in(t)); });
    edit->setMinimumHeight(38);
    column->addWidget(edit);
    // The rule's message, set by the check (no wording of its own).
    auto* message = new QLabel;
    message->setObjectName(name + QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setStyleSheet(QStringLiteral("color: %1;").arg(style::red().name()));
    message->hide();
    column->addWidget(message);
    column->addSpacing(6);
    return {edit, message};
}

// The webhook of that id in the current store, if any.
const WebhookConfig* webhookIn(const ReraviriStoresState& state, const std::string& id)
{
    if (!state.store || !state.store->integrations.webhooks)
        return nullptr;
    for (const WebhookConfig& webhook : state.store->integrations.webhooks->webhooks)
        if (webhook.id == id)
            return &webhook;
    return nullptr;
}

// A field still showing what it was filled with takes `heard`, which it is
// then filled with; a field typed in keeps its text.
void takeHeard(QLineEdit* edit, QString& filled, const QString& heard)
{
    if (edit->text() != filled)
        return;
    filled = heard;
    if (edit->text() != heard)
        edit->setText(heard);
}

// A confirmed dialog's save: the dialog closes once saved, else shows why and
// keeps what was typed. A confirm while it runs does nothing.
QCoro::Task<> confirmSave(QPointer<Route> route, QPointer<QWidget> form, QPointer<QLabel> error,
                          std::shared_ptr<bool> saving, WebhookSave save, WebhookEntry filled, WebhookEntry entry)
{
    *saving = true;
    error->hide();
    auto running = save(form, filled, entry);
    const std::optional<Wording> failure = co_await std::move(running);
    *saving = false;
    if (!route || route->isCompleted() || !error)
        co_return;
    if (!failure) {
        route->close(true);
        co_return;
    }
    showWording(error, *failure);
    error->show();
}

bool showRule(const FieldRow& row, const std::vector<FieldRule>& rules)
{
    std::optional<Wording> failure = firstFailure(rules, row.edit->text());
    const bool valid = !failure;
    showCheckMessage(row.message, std::move(failure));
    return valid;
}

}  // namespace

Route* openWebhookDialog(QWidget* context, const std::optional<WebhookConfig>& editing, WebhookSave onConfirm)
{
    const bool adding = !editing.has_value();
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("webhookForm"));
    auto* scroll = new WebhookFormScroll;
    scroll->setObjectName(QStringLiteral("webhookFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(470);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(4);
    // Why the last save failed; the fields keep what was typed.
    QLabel* error = wrapped(Wording(), QStringLiteral("webhookDialogError"));
    error->setStyleSheet(QStringLiteral("color: %1;").arg(style::red().name()));
    error->setContentsMargins(0, 0, 0, 8);
    error->hide();
    column->addWidget(error);
    const FieldRow name = addField(column, QStringLiteral("webhookName"), style::words(&style::Texts::nameLabel),
                                   adding ? QStringLiteral("Discord Webhook") : QString());
    const FieldRow url = addField(column, QStringLiteral("webhookUrl"), style::words(&style::Texts::urlLabel),
                                  QStringLiteral("https://example.com/webhook"));
    const FieldRow secret = addField(column, QStringLiteral("webhookSecret"), style::words(&style::Texts::secretLabel),
                                     adding ? style::words(&style::Texts::secretHint) : Wording());
    url.edit->setLayoutDirection(Qt::LeftToRight);
    secret.edit->setLayoutDirection(Qt::LeftToRight);
    secret.edit->setEchoMode(QLineEdit::Password);
    auto* heading = wrapped(style::words(adding ? &style::Texts::eventsAddHeading : &style::Texts::eventsHeading));
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(heading);

    // The ticked events in tick order; the boxes keep their fixed order.
    auto ticked = std::make_shared<std::vector<WebhookEvent>>();
    QWidget* noEvent = warningBox(style::words(&style::Texts::noEvent));
    std::vector<QCheckBox*> boxes;
    for (WebhookEvent event : kEventOrder) {
        auto* box = new QCheckBox;
        showWording(box, [event](const i18n::Translations& t) { return eventLabel(event, t); }, context);
        boxes.push_back(box);
        box->setObjectName(QStringLiteral("webhookEvent-") + QString::fromLatin1(std::string(wireString(event)).c_str()));
        if (editing) {
            for (WebhookEvent stored : editing->events)
                if (stored == event && std::find(ticked->begin(), ticked->end(), event) == ticked->end())
                    box->setChecked(true);
        }
        QObject::connect(box, &QCheckBox::toggled, noEvent, [ticked, event, noEvent](bool on) {
            std::erase(*ticked, event);
            if (on)
                ticked->push_back(event);
            noEvent->setVisible(ticked->empty());
        });
        column->addWidget(box);
    }
    if (editing)
        for (WebhookEvent stored : editing->events)
            if (std::find(ticked->begin(), ticked->end(), stored) == ticked->end())
                ticked->push_back(stored);
    column->addWidget(noEvent);
    noEvent->setVisible(ticked->empty());
    column->addStretch(1);
    scroll->setWidget(form);
    // What the fields were filled with: the webhook as the dialog opened on it,
    // then, field by field, a copy heard while it is open in the fields left
    // as filled. An edit sends what differs from it.
    auto filled = std::make_shared<WebhookEntry>(editing ? entryOf(*editing) : WebhookEntry{});
    if (editing) {
        name.edit->setText(filled->name);
        url.edit->setText(filled->url);
        secret.edit->setText(filled->secret);
        if (ReraviriStoresBloc* stores = ReraviriStoresBloc::of(context))
            QObject::connect(stores, &ReraviriStoresBloc::stateChanged, form,
                             [name, url, secret, boxes, ticked, noEvent, filled, id = editing->id](const ReraviriStoresState& state) {
                                 const WebhookConfig* heard = webhookIn(state, id);
                                 if (!heard)
                                     return;
                                 const WebhookEntry fresh = entryOf(*heard);
                                 takeHeard(name.edit, filled->name, fresh.name);
                                 takeHeard(url.edit, filled->url, fresh.url);
                                 takeHeard(secret.edit, filled->secret, fresh.secret);
                                 if (*ticked != filled->events)
                                     return;
                                 filled->events = fresh.events;
                                 *ticked = fresh.events;
                                 for (std::size_t i = 0; i < kEventOrder.size(); ++i) {
                                     const QSignalBlocker quiet(boxes[i]);
                                     boxes[i]->setChecked(std::find(ticked->begin(), ticked->end(), kEventOrder[i]) != ticked->end());
                                 }
                                 noEvent->setVisible(ticked->empty());
                             });
    }

    auto* cancel = dialogButton(style::words(&style::Texts::cancel), QStringLiteral("webhookDialogCancel"), "text");
    auto* confirm = dialogButton(style::words(adding ? &style::Texts::addButton : &style::Texts::save),
                                 QStringLiteral("webhookDialogConfirm"), "filled");
    const Theme& theme = RootScope::themeOf(context);
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("webhook"), style::words(adding ? &style::Texts::addTitle : &style::Texts::editTitle),
                                               theme.colors.onSurface, QStringLiteral("dialogTitle")),
                                  scroll, {cancel, confirm});
    route->setObjectName(adding ? QStringLiteral("webhookAddDialog") : QStringLiteral("webhookEditDialog"));
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->requestDismiss(); });
    // Edits: what differs from what the fields were filled with.
    askBeforeLeavingEdits(form, [name, url, secret, ticked, filled] {
        // The events ticked, whatever the order they were ticked in.
        const auto tickedSet = [](std::vector<WebhookEvent> events) {
            std::sort(events.begin(), events.end());
            return events;
        };
        return name.edit->text() != filled->name || url.edit->text() != filled->url ||
               secret.edit->text() != filled->secret || tickedSet(*ticked) != tickedSet(filled->events);
    });
    const FieldRules rules = fieldRules();
    auto saving = std::make_shared<bool>(false);
    const auto submit = [route, form, error, saving, name, url, secret, ticked, filled, rules, onConfirm = std::move(onConfirm)] {
        if (route->isCompleted() || *saving)
            return;
        const bool nameOk = showRule(name, {rules.required()});
        const bool urlOk = showRule(url, {rules.required(), rules.url()});
        if (!nameOk || !urlOk || ticked->empty())
            return;
        const WebhookEntry entry{name.edit->text(), url.edit->text(), secret.edit->text(), *ticked};
        integrations::startDetached(confirmSave(route, form, error, saving, onConfirm, *filled, entry));
    };
    QObject::connect(confirm, &QPushButton::clicked, route, submit);
    for (QLineEdit* edit : {name.edit, url.edit, secret.edit})
        QObject::connect(edit, &QLineEdit::returnPressed, route, submit);
    name.edit->setFocus();
    return route;
}

Route* askWebhooks(QWidget* context, const Wording& title, const Wording& text, const Wording& confirmLabel, bool danger,
                   std::function<void()> onConfirm)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* cancel = dialogButton(style::words(&style::Texts::cancel), QStringLiteral("webhookAskCancel"), "text");
    auto* confirm = dialogButton(confirmLabel, QStringLiteral("webhookAskConfirm"), "filled", danger ? style::red() : QColor());
    Route* route = showIconDialog(context,
                                  makeTitleRow(danger ? icons::warning() : icons::rounded("webhook"), title,
                                               danger ? style::red() : theme.colors.onSurface, QStringLiteral("dialogTitle")),
                                  wrapped(text, QStringLiteral("dialogMessage")), {cancel, confirm});
    route->setObjectName(QStringLiteral("webhookAskDialog"));
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, route, [route, onConfirm = std::move(onConfirm)] {
        if (route->isCompleted())
            return;
        route->close(true);
        onConfirm();
    });
    return route;
}

Route* showWebhookTestResult(QWidget* context, const QString& name, const WebhookTestResult& result)
{
    auto* lines = new QWidget;
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto line = [&](const Wording& text, const QString& objectName, bool ltr = true) {
        auto* label = wrapped(text, objectName);
        if (ltr)
            label->setAlignment(Qt::AlignLeft);
        column->addWidget(label);
        return label;
    };
    line([name](const i18n::Translations& t) { return t.app().integrations().webhooks().resultWebhook(name); },
         QStringLiteral("webhookResultName"));
    line(
        [status = result.status](const i18n::Translations& t) {
            return t.app().integrations().webhooks().resultStatusCode(status ? QString::number(*status)
                                                                             : style::textsOf(t).statusUnknown());
        },
        QStringLiteral("webhookResultStatus"));
    line([ms = result.responseTime](const i18n::Translations& t) { return t.app().integrations().webhooks().resultResponseTime(ms); },
         QStringLiteral("webhookResultTime"));
    if (!result.success) {
        QLabel* error = line([message = result.message](const i18n::Translations& t) { return style::textsOf(t).resultError(message.in(t)); },
                             QStringLiteral("webhookResultError"), false);
        error->setStyleSheet(QStringLiteral("color: %1;").arg(style::red().name()));
    }
    auto* ok = dialogButton(style::words(&style::Texts::ok), QStringLiteral("webhookResultOk"), "filled");
    Route* route = showIconDialog(context,
                                  makeTitleRow(result.success ? icons::done() : icons::error(),
                                               style::words(result.success ? &style::Texts::testPassed : &style::Texts::testFailedTitle),
                                               result.success ? style::green() : style::red(), QStringLiteral("dialogTitle")),
                                  lines, {ok});
    route->setObjectName(QStringLiteral("webhookResultDialog"));
    QObject::connect(ok, &QPushButton::clicked, route, [route] { route->dismiss(); });
    ok->setFocus();
    return route;
}

}  // namespace selvo::ui::webhooks
