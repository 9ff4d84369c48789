#include "selvo_deroruda/src/orders/order_list_actions/list_actions.h"
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_rules.h"

#include "selvo/orders/order_update.h"
#include "selvo/orders/order_write_turn.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace selvo::ui {

using namespace list_actions;

namespace {

std::optional<std::string> signedInUserOf(const QWidget* view)
{
    const AuthBloc* auth = AuthBloc::of(view);
    if (auth && auth->currentUser())
        return auth->currentUser()->id;
    return std::nullopt;
}

// A Save found the tag removed from the order meanwhile: nothing to write the note on.
struct TagRemovedMeanwhile final : std::exception {
    const char* what() const noexcept override { return "the tag was removed from the order meanwhile"; }
};

// What a refused write shows: the tag gone, else the kit's wording (a 422's
// messages, the server's words or the system's).
Wording failureOf(const std::exception& e)
{
    if (dynamic_cast<const TagRemovedMeanwhile*>(&e))
        return [](const i18n::Translations& t) { return t.ordersView().customTags().tagRemovedMeanwhile(); };
    return failureWording(std::current_exception());
}

// Writes the order's tag history, rebuilt by `rewrite` from the order as the
// server has it now, so metadata written since the card was drawn is kept.
using TagRewrite = std::function<std::vector<CustomOrderTagHistory>(const List<CustomOrderTagHistory>&)>;

QCoro::Task<> writeTagHistory(ListActionsCallsRef calls, QString orderId, TagRewrite rewrite)
{
    OrderWriteTurn turn(orderId.toStdString());
    co_await turn;
    const Order fresh = co_await calls->findOrder(orderId);
    OrderUpdate update;
    update.storeId = fresh.storeId;
    update.metadata = metadataWithTagHistory(fresh.metadata, rewrite(tagEntriesOf(fresh)));
    co_await calls->updateOrder(std::move(update), orderId);
}

struct TagDialogState final {
    bool saving = false;
};

// What Save and Delete need, copied so that they outlive the dialog's buttons.
struct TagWrite final {
    QPointer<QWidget> screen;
    QPointer<Route> dialog;
    ListActionsCallsRef calls;
    std::shared_ptr<TagDialogState> state;
    QString orderId;
    std::string tagName;
    DateTime date;
    QString note;
    QString openedNote;  // the note the dialog showed at its opening
};

// Save and Delete write one at a time; the dialog closes only once the server
// took the change, so a refused note stays typed for another try.
QCoro::Task<> saveTagEntry(TagWrite w, Wording done)
{
    if (w.state->saving || !w.screen)
        co_return;
    w.state->saving = true;
    const std::string user = signedInUserOf(w.screen).value_or(std::string());
    std::optional<Wording> failure;
    TagRewrite rewrite = [w, user](const List<CustomOrderTagHistory>& history) {
        if (std::none_of(history.begin(), history.end(), [&](const auto& entry) { return entry.tag.name == w.tagName; }))
            throw TagRemovedMeanwhile();
        return savedTagHistory(history, w.tagName, user, w.note, w.date, w.openedNote);
    };
    try {
        co_await writeTagHistory(w.calls, w.orderId, std::move(rewrite));
    } catch (const std::exception& e) {
        failure = failureOf(e);
    }
    w.state->saving = false;
    if (!w.screen)
        co_return;
    if (failure) {
        showErrorSnackBar(w.screen, SnackContent{*failure});
        co_return;
    }
    if (w.dialog && !w.dialog->isCompleted())
        w.dialog->dismiss();
    showSuccessSnackBar(w.screen, done);
}

QCoro::Task<> deleteTagEntry(TagWrite w, Wording done)
{
    if (w.state->saving || !w.screen)
        co_return;
    w.state->saving = true;
    std::optional<Wording> failure;
    TagRewrite rewrite = [w](const List<CustomOrderTagHistory>& history) { return historyWithoutTag(history, w.tagName); };
    try {
        co_await writeTagHistory(w.calls, w.orderId, std::move(rewrite));
    } catch (const std::exception& e) {
        failure = failureOf(e);
    }
    w.state->saving = false;
    if (!w.screen)
        co_return;
    if (failure) {
        showErrorSnackBar(w.screen, SnackContent{*failure});
        co_return;
    }
    if (w.dialog && !w.dialog->isCompleted())
        w.dialog->dismiss();
    showSuccessSnackBar(w.screen, done);
}

}  // namespace

QCoro::Task<> editCustomOrderTagsHistories(OrderListActionsHost host, Order order, std::string tagName)
{
    QWidget* context = host.screen;
    if (!context)
        co_return;
    const i18n::Translations& t = ordersTexts(context);
    const auto& tags = t.ordersView().customTags();
    const ColorScheme& cs = RootScope::themeOf(context).colors;
    const std::optional<CustomOrderTagHistory> entry = tagEntryOf(tagEntriesOf(order), tagName);
    const DateTime date = entry ? entry->createdAt : DateTime::nowLocal();

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("tagHistoryBody"));
    body->setMinimumWidth(340);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The dialog's texts, read again when the language changes while it is open.
    using Tags = std::decay_t<decltype(tags)>;
    using General = std::decay_t<decltype(t.app().general())>;
    const auto tagText = [](const QString& (Tags::*read)() const) {
        return sectionText([](const i18n::Translations& now) -> const auto& { return now.ordersView().customTags(); }, read);
    };
    const auto generalText = [](const QString& (General::*read)() const) {
        return sectionText([](const i18n::Translations& now) -> const auto& { return now.app().general(); }, read);
    };
    auto* noteCaption = new QLabel;
    showWording(noteCaption, tagText(&Tags::note), context);
    column->addWidget(noteCaption);
    auto* note = new QLineEdit;
    note->setObjectName(QStringLiteral("tagNote"));
    note->setText(entry && entry->note ? QString::fromStdString(*entry->note) : QString());
    column->addWidget(note);

    auto* dateRow = new QHBoxLayout;
    auto* calendar = new QLabel;
    calendar->setPixmap(glyphIcon(icons::rounded("calendar_today"), cs.onSurfaceVariant, 20).pixmap(20, 20));
    dateRow->addWidget(calendar, 0, Qt::AlignTop);
    auto* dateColumn = new QVBoxLayout;
    auto* dateCaption = new QLabel;
    showWording(dateCaption, tagText(&Tags::addDate), context);
    dateColumn->addWidget(dateCaption);
    // Digits between words: the page's direction keeps their order.
    const bool rtl = context->layoutDirection() == Qt::RightToLeft;
    const QString shown = tagDateText(date, ordersTexts(context).ordersView().customTags().dateAtTime());
    auto* dateText = new QLabel(QChar(rtl ? 0x200F : 0x200E) + shown);
    dateText->setObjectName(QStringLiteral("tagDate"));
    dateText->setStyleSheet(QStringLiteral("color: %1;").arg(cs.onSurfaceVariant.name()));
    dateColumn->addWidget(dateText);
    dateRow->addLayout(dateColumn, 1);
    column->addLayout(dateRow);

    auto* author = new QLabel;
    author->setObjectName(QStringLiteral("tagAuthor"));
    author->setStyleSheet(QStringLiteral("color: %1; font-size: 10px;").arg(cs.onSurfaceVariant.name()));
    column->addWidget(author);

    // Made under the body: shown by refresh() without a parent, they would open as windows.
    auto* remove = new QPushButton(body);
    showWording(remove, generalText(&General::deleteLabel), context);
    remove->setObjectName(QStringLiteral("tagDelete"));
    remove->setProperty("variant", QStringLiteral("filled"));
    remove->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }").arg(cs.error.name()));
    auto* save = new QPushButton(body);
    showWording(save, generalText(&General::save), context);
    save->setObjectName(QStringLiteral("tagSave"));
    save->setProperty("variant", QStringLiteral("filled"));

    // The author line and the buttons follow the sign-in and the current store.
    QPointer<QWidget> screen(context);
    const auto refresh = [host, screen, entry, author, remove, save] {
        if (!screen)
            return;
        const i18n::Translations& now = ordersTexts(screen.data());
        const std::optional<Store> store = currentStoreOf(host);
        const std::optional<std::string> user = signedInUserOf(screen);
        const TagAuthor who = tagAuthorOf(entry, store, user);
        const QString name = who.kind == TagAuthorKind::you       ? now.app().general().you()
                           : who.kind == TagAuthorKind::unknown ? now.ordersView().customTags().unknown()
                                                                : who.name;
        author->setText(now.ordersView().customTags().addedBy() + QLatin1Char(' ') + name);
        const bool allowed = canEditTagEntry(entry, store, user);
        remove->setVisible(allowed);
        save->setVisible(allowed);
    };
    refresh();
    onLanguageChange(author, refresh);
    if (auto* stores = ReraviriStoresBloc::of(context))
        QObject::connect(stores, &ReraviriStoresBloc::stateChanged, body, refresh);
    if (auto* auth = AuthBloc::of(context))
        QObject::connect(auth, &AuthBloc::stateChanged, body, refresh);

    const Wording titleText = [](const i18n::Translations& now) { return now.ordersView().orderLabel(); };
    QWidget* title = makeTitleRow(icons::rounded("sell"), titleText, cs.onSurface,
                                  QStringLiteral("tagHistoryTitle"));
    Route* route = showIconDialog(context, title, body, {remove, save});
    route->setObjectName(QStringLiteral("tagHistoryDialog"));
    askBeforeLeavingTypedEdits(body);
    QPointer<Route> dialog(route);
    auto state = std::make_shared<TagDialogState>();
    const QString orderId = QString::fromStdString(order.id);
    const Wording tagged = [](const i18n::Translations& t) {
        return t.ordersView().customTags().orderTaggedSuccessfully();
    };
    const Wording deleted = [](const i18n::Translations& t) {
        return t.ordersView().customTags().tagDeletedSuccessfully();
    };

    TagWrite w{screen, dialog, host.calls, state, orderId, tagName, date, QString(), note->text()};
    QPointer<QLineEdit> field(note);
    QObject::connect(save, &QPushButton::clicked, route, [w, field, tagged]() mutable {
        w.note = field ? field->text() : QString();
        saveTagEntry(w, tagged);
    });
    QObject::connect(remove, &QPushButton::clicked, route, [w, deleted] { deleteTagEntry(w, deleted); });
    co_await route->result<std::any>();
}
}  // namespace selvo::ui
