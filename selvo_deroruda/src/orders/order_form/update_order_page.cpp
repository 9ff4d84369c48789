#include "selvo_deroruda/src/orders/order_form/update_order_page.h"

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/channel_follow.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_texts.h"
#include "selvo_deroruda/src/orders/order_form/order_form_view.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/back_arrow.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

QString updateOrderStateText(const UpdateOrderState& state)
{
    return std::visit(
        [](const auto& s) -> QString {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, UpdateOrderInitial>)
                return QStringLiteral("UpdateOrderState.initial()");
            else if constexpr (std::is_same_v<S, UpdateOrderLoading>)
                return QStringLiteral("UpdateOrderState.loading()");
            else if constexpr (std::is_same_v<S, UpdateOrderLoaded>)
                return QStringLiteral("UpdateOrderState.loaded(order: ") + QString::fromStdString(s.order.toString()) + QLatin1Char(')');
            else
                return QStringLiteral("UpdateOrderState.error(exception: ") + s.exception + QLatin1Char(')');
        },
        state);
}

UpdateOrderBloc::UpdateOrderBloc(OrderFormCallsRef calls, QObject* parent) : QObject(parent), m_calls(std::move(calls))
{
}

void UpdateOrderBloc::emitState(UpdateOrderState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

QCoro::Task<> UpdateOrderBloc::load(QString orderId)
{
    const ScopedRequest request = m_loads.start();
    emitState(UpdateOrderLoading{});
    UpdateOrderState next = UpdateOrderInitial{};
    try {
        Order order = co_await m_calls->findOrder(orderId);
        next = UpdateOrderLoaded{std::move(order)};
    } catch (const std::exception& error) {
        next = UpdateOrderError{QString::fromUtf8(error.what())};
    }
    if (!request)
        co_return;
    emitState(std::move(next));
}

QCoro::Task<> UpdateOrderBloc::refresh(QString orderId)
{
    if (!std::holds_alternative<UpdateOrderLoaded>(m_state)) {
        auto loading = load(orderId);
        co_await std::move(loading);
        co_return;
    }
    const ScopedRequest request = m_loads.start();
    std::optional<Order> fresh;
    try {
        auto finding = m_calls->findOrder(orderId);
        fresh = co_await std::move(finding);
    } catch (const std::exception&) {
        // the copy shown stays; the next notice reads it again
    }
    if (!request || !fresh)
        co_return;
    Order order = *fresh;
    emitState(UpdateOrderLoaded{std::move(order)});
}

std::optional<QString> reviewerToWarnAbout(const Order& order, const std::optional<std::string>& me,
                                           const std::optional<Store>& store)
{
    if (order.status != OrderStatus::review)
        return std::nullopt;
    List<OrderHistoryEvent> history;
    try {
        history = order.history();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (history.empty())
        return std::nullopt;
    const std::string& author = history[0].userId;
    if (me && *me == author)
        return std::nullopt;
    if (store)
        if (const StoreMember* member = store->members.find(author); member && !member->name.empty())
            return QString::fromStdString(member->name);
    return QString::fromStdString(author);
}

namespace {

class UpdateOrderView final : public QWidget {
public:
    UpdateOrderView(QString storeId, std::optional<QString> orderId, OrderFormCallsRef calls, QWidget* parent)
        : QWidget(parent), m_storeId(std::move(storeId)), m_orderId(std::move(orderId)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("updateOrderPage"));
        m_bloc = new UpdateOrderBloc(m_calls, this);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        connect(m_bloc, &UpdateOrderBloc::stateChanged, this, [this] { render(); });
        if (RootScope* scope = RootScope::of(parent)) {
            if (auto* auth = scope->holder<AuthBloc>())
                connect(auth, &AuthBloc::stateChanged, this, [this] { render(); });
            if (auto* stores = scope->holder<ReraviriStoresBloc>())
                connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        }
        render();
        // Edits in the form are asked about before the page goes.
        askBeforeLeavingEdits(this, [this] {
            const auto* form = m_shown == Shown::form ? qobject_cast<const CreateOrUpdateOrderForm*>(m_current) : nullptr;
            return form && form->state().hasEdits();
        });
        if (m_orderId) {
            followOrder();
            QPointer<UpdateOrderView> guard(this);
            QTimer::singleShot(0, this, [guard] {
                if (!guard)
                    return;
                guard->m_loadStarted = true;
                guard->m_bloc->load(*guard->m_orderId);
            });
        }
    }

    [[nodiscard]] UpdateOrderBloc* bloc() const { return m_bloc; }

private:
    enum class Shown { none, form, loading, error, warning };

    // However the page was opened (from the list, a notification, a search,
    // an address typed), it follows the hub's channel of the store's orders,
    // so a teammate's change reaches the order shown: the loaded copy before
    // the form shows, the form's own follow after.
    void followOrder()
    {
        m_orderChanges.follow(ChangeFilter{.resource = QStringLiteral("orders"), .storeId = m_storeId, .id = *m_orderId},
                              [this](const std::vector<ChangeNotice>& notices) {
                                  if (m_shown == Shown::form)
                                      return;  // the form reads it again itself
                                  if (std::any_of(notices.begin(), notices.end(),
                                                  [](const ChangeNotice& n) { return n.kind == ChangeKind::updated; }))
                                      m_bloc->refresh(*m_orderId);
                              });
        // Events sent while the hub was away never arrive.
        m_hub.setWhenBack([this] { readAgain(); });
        joinHub();
    }

    QCoro::Task<> joinHub()
    {
        QPointer<UpdateOrderView> guard(this);
        const QString channel = QStringLiteral("stores/") + m_storeId + QStringLiteral("/orders");
        ChannelFollow::Handler none;  // the payloads reach the followers as change notices
        auto joining = m_hub.follow(channel, std::move(none));
        const bool joined = co_await std::move(joining);
        // A load begun before the hub held the channel may have missed a change.
        if (guard && joined && guard->m_loadStarted)
            guard->readAgain();
    }

    void readAgain()
    {
        if (auto* form = m_shown == Shown::form ? qobject_cast<CreateOrUpdateOrderForm*>(m_current) : nullptr)
            form->state().readOrderAgain();
        else
            m_bloc->refresh(*m_orderId);
    }

    void setShown(Shown kind, QWidget* widget)
    {
        if (m_current) {
            m_layout->removeWidget(m_current);
            m_current->deleteLater();
        }
        m_shown = kind;
        m_current = widget;
        m_layout->addWidget(widget);
        if (isVisible())
            focusForm();
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        focusForm();
    }

    // The form shown (the page shown again after its store's loading, or the
    // way back from a page pushed over it) starts at its first field, unless
    // the merchant is in the page or a dialog already.
    void focusForm()
    {
        if (m_shown != Shown::form)
            return;
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<UpdateOrderView>(this), form = QPointer<QWidget>(m_current)] {
                auto* shown = qobject_cast<CreateOrUpdateOrderForm*>(form.data());
                if (!self || !shown || !shown->isVisible())
                    return;
                QWidget* focus = self->window()->focusWidget();
                const Route* in = focus ? Route::of(focus) : nullptr;
                if (focus && focus->isVisible() && (self->isAncestorOf(focus) || (in && !in->isCompleted())))
                    return;
                shown->focusFirstField();
            },
            Qt::QueuedConnection);
    }

    void render()
    {
        const UpdateOrderState& state = m_bloc->state();
        // Decided before the order's form shows: a later change of the session
        // or the store (a session check knows no user for a moment) never puts
        // the warning over the form and what was typed in it.
        if (const auto* loaded = std::get_if<UpdateOrderLoaded>(&state);
            loaded && !m_reviewAccepted && m_shown != Shown::form) {
            RootScope* scope = RootScope::of(this);
            auto* auth = scope ? scope->holder<AuthBloc>() : nullptr;
            auto* stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
            std::optional<std::string> me;
            if (auth && auth->state() && auth->state()->response())
                me = auth->state()->response()->user.id;
            if (auto name = reviewerToWarnAbout(loaded->order, me, stores ? stores->state().store : std::nullopt)) {
                showWarning(*name);
                return;
            }
        }
        // An order's page shows its loading state until the order is in: never a blank new order's form.
        const bool loading = std::holds_alternative<UpdateOrderLoading>(state)
                             || (m_orderId && std::holds_alternative<UpdateOrderInitial>(state));
        if (!loading && std::holds_alternative<UpdateOrderInitial>(state)) {
            if (m_shown != Shown::form)
                setShown(Shown::form, makeForm(std::nullopt));
        } else if (loading) {
            if (m_shown != Shown::loading) {
                auto* box = new QWidget;
                auto* center = new QVBoxLayout(box);
                auto* logo = new SelvoAnimatedLogo;
                logo->setObjectName(QStringLiteral("orderPageLoading"));
                logo->setFixedSize(30, 30);
                center->addWidget(logo, 0, Qt::AlignCenter);
                setShown(Shown::loading, box);
            }
        } else if (const auto* loaded = std::get_if<UpdateOrderLoaded>(&state)) {
            if (m_shown != Shown::form)
                setShown(Shown::form, makeForm(loaded->order));
        } else if (const auto* error = std::get_if<UpdateOrderError>(&state)) {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->addWidget(addBackArrow(box, box, QStringLiteral("orderPageBack")), 0, Qt::AlignTop);
            auto* text = new QLabel(orderFormTexts(this).createOrUpdateOrderForm().errors().error(error->exception));
            text->setObjectName(QStringLiteral("orderPageError"));
            text->setWordWrap(true);
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text, 1);
            setShown(Shown::error, box);
        }
    }

    // The form of `order` (none: a new one), its bar led by the back arrow in
    // every layout: to the orders list, or the page this one was pushed over.
    QWidget* makeForm(std::optional<Order> order)
    {
        std::function<void(const Order&)> onCreated;
        if (!order)
            onCreated = [this](const Order& created) { showCreated(created); };
        auto* form = new CreateOrUpdateOrderForm(
            {.order = std::move(order), .storeId = m_storeId, .calls = m_calls, .onCreated = std::move(onCreated)}, this);
        form->setBarControls(addBackArrow(form, form, QStringLiteral("orderPageBack")), nullptr);
        return form;
    }

    // The created order's own page takes the create page's place: its title and
    // address say which order a next save changes, and the create location
    // starts a new order again.
    void showCreated(const Order& order)
    {
        if (auto* navigation = Navigation::of(this))
            navigation->go(QStringLiteral("/stores/") + m_storeId + QStringLiteral("/orders/")
                           + QString::fromStdString(order.id));
    }

    void showWarning(const QString& name)
    {
        const auto& t = orderFormTexts(this);
        auto* page = new QWidget;
        auto* center = new QVBoxLayout(page);
        auto* card = new SelvoCard;
        card->setObjectName(QStringLiteral("reviewWarning"));
        card->setMaximumWidth(460);
        auto* column = card->contentLayout();
        column->setContentsMargins(24, 24, 24, 16);
        auto* title = new QLabel(t.g().warning());
        title->setObjectName(QStringLiteral("reviewWarningTitle"));
        QFont font = title->font();
        font.setPixelSize(20);
        font.setBold(true);
        title->setFont(font);
        column->addWidget(title);
        auto* text = new QLabel(t.ordersView().thisOrderIsUnderReviewBy(name));
        text->setObjectName(QStringLiteral("reviewWarningText"));
        text->setWordWrap(true);
        column->addWidget(text);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = new QPushButton(t.g().cancel());
        cancel->setObjectName(QStringLiteral("reviewWarningCancel"));
        cancel->setProperty("variant", "text");
        auto* next = new QPushButton(t.g().next());
        next->setObjectName(QStringLiteral("reviewWarningNext"));
        next->setProperty("variant", "filled");
        buttons->addWidget(cancel);
        buttons->addWidget(next);
        column->addLayout(buttons);
        center->addStretch(1);
        center->addWidget(card, 0, Qt::AlignCenter);
        center->addStretch(1);
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (auto* navigation = Navigation::of(this)) {
                if (navigation->canPop())
                    navigation->pop();
                else
                    navigation->go(navigation->location().section(QLatin1Char('/'), 0, -2));
            }
        });
        connect(next, &QPushButton::clicked, this, [this] {
            m_reviewAccepted = true;
            QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
        });
        setShown(Shown::warning, page);
    }

    QString m_storeId;
    std::optional<QString> m_orderId;
    OrderFormCallsRef m_calls;
    UpdateOrderBloc* m_bloc;
    QVBoxLayout* m_layout;
    QWidget* m_current = nullptr;
    Shown m_shown = Shown::none;
    bool m_reviewAccepted = false;
    bool m_loadStarted = false;
    ChangeFollow m_orderChanges;  // last: their handlers read the members above
    ChannelFollow m_hub;
};

}  // namespace

QWidget* createUpdateOrderPage(QString storeId, std::optional<QString> orderId, OrderFormCallsRef calls,
                               QWidget* parent)
{
    return new UpdateOrderView(std::move(storeId), std::move(orderId), std::move(calls), parent);
}

}  // namespace selvo::ui
