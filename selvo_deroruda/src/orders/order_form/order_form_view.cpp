#include "selvo_deroruda/src/orders/order_form/order_form_view.h"

#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/orders/order_form/order_form_dates.h"
#include "selvo_deroruda/src/orders/order_form/order_form_parts.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_texts.h"
#include "selvo_deroruda/src/orders/order_form/order_item_card.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/orders/state/status_looks.h"
#include "selvo_deroruda/src/shared/pickers/pickers.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

const char* orderStatusGlyph(OrderStatus status)
{
    switch (status) {
    case OrderStatus::draft: return "edit_note";
    case OrderStatus::pending: return "schedule";
    case OrderStatus::review: return "visibility";
    case OrderStatus::accepted: return "thumb_up";
    case OrderStatus::processing: return "autorenew";
    case OrderStatus::completed: return "task_alt";
    case OrderStatus::cancelled: return "cancel";
    }
    return "circle";
}

QColor formStatusColor(OrderStatus status)
{
    switch (status) {
    case OrderStatus::draft: return QColor(0x9e, 0x9e, 0x9e);
    case OrderStatus::pending: return QColor(0xff, 0x98, 0x00);
    case OrderStatus::review: return QColor(0x00, 0x96, 0x88);
    case OrderStatus::accepted: return QColor(0x4c, 0xaf, 0x50);
    case OrderStatus::processing: return QColor(0x21, 0x96, 0xf3);
    case OrderStatus::completed: return QColor(0x2e, 0x7d, 0x32);
    case OrderStatus::cancelled: return QColor(0xf4, 0x43, 0x36);
    }
    return {};
}

std::optional<Store> currentStoreOf(const QObject* view)
{
    RootScope* scope = RootScope::of(view);
    auto* stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
    return stores ? stores->state().store : std::nullopt;
}

std::optional<std::string> signedInUserIdOf(const QObject* view)
{
    RootScope* scope = RootScope::of(view);
    auto* auth = scope ? scope->holder<AuthBloc>() : nullptr;
    if (!auth || !auth->state() || !auth->state()->response())
        return std::nullopt;
    return auth->state()->response()->user.id;
}

// The orders list's holder, when the form sits under an orders page.
OrdersBloc* reachableOrdersBloc(const QObject* view)
{
    for (const QObject* at = view; at; at = at->parent())
        if (auto* bloc = at->findChild<OrdersBloc*>(QString(), Qt::FindDirectChildrenOnly))
            return bloc;
    return nullptr;
}

// The store's products, one picked and added as a line; the products list's
// select mode takes this place once that screen lands.
QCoro::Task<> addPickedProduct(QPointer<CreateOrUpdateOrderForm> form, QString storeId)
{
    const std::optional<Product> picked = co_await showProductPicker(form, storeId);
    if (form && picked)
        form->state().addProduct(*picked);
}

using ui::lookOf;  // the payment and delivery statuses
StatusLook lookOf(OrderStatus status) { return {icons::rounded(orderStatusGlyph(status)), formStatusColor(status)}; }

using ui::statusText;  // the payment and delivery statuses
QString statusText(const i18n::Translations& t, OrderStatus status) { return orderStatusText(t, status); }

// Each option shows its status's icon in its colour, as the history timeline
// and the orders list's filters do; its text is set by `nameStatuses`.
template <typename E>
QComboBox* statusPicker(const QString& name, E current)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setIconSize(QSize(18, 18));
    for (const E value : enumValues<E>()) {
        const StatusLook look = lookOf(value);
        box->addItem(glyphIcon(look.icon, look.color, 18), QString(), int(value));
    }
    box->setCurrentIndex(int(current));
    return box;
}

// The options' texts in the form's language.
template <typename E>
void nameStatuses(QComboBox* box, const i18n::Translations& t)
{
    for (int i = 0; box && i < box->count(); ++i)
        if (const QString text = statusText(t, E(box->itemData(i).toInt())); box->itemText(i) != text)
            box->setItemText(i, text);
}

}  // namespace

CreateOrUpdateOrderForm::CreateOrUpdateOrderForm(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("orderForm"));
    RootScope* scope = RootScope::of(parent);
    QPointer<CreateOrUpdateOrderForm> self(this);
    // The form starts once the store of its route is the current one.
    std::optional<Store> store = currentStoreOf(parent);
    const bool storeReady = store && (m_options.storeId.isEmpty() || QString::fromStdString(store->id) == m_options.storeId);
    OrderFormState::Options stateOptions{
        .order = m_options.order,
        .store = storeReady ? store : std::nullopt,
        .storeId = m_options.storeId,
        .calls = m_options.calls,
        .clock = scope ? scope->clock() : nullptr,
        .onSaved = [self](const Order& order, bool created) {
            if (!self)
                return;
            if (created)
                showSuccessSnackBar(self, [](const i18n::Translations& t) {
                    return t.createOrUpdateOrderForm().success().orderCreatedSuccessfully();
                });
            else
                showSuccessSnackBar(self, [](const i18n::Translations& t) {
                    return t.createOrUpdateOrderForm().success().orderUpdatedSuccessfully();
                });
            if (OrdersBloc* list = reachableOrdersBloc(self)) {
                if (created)
                    list->add(orders_event::Add{order});
                else
                    list->add(orders_event::Edit{order});
            }
            // Once the save has ended: the host may replace the form.
            if (created && self->m_options.onCreated)
                QMetaObject::invokeMethod(
                    self,
                    [self, order] {
                        if (self)
                            self->m_options.onCreated(order);
                    },
                    Qt::QueuedConnection);
        }};
    m_state = new OrderFormState(std::move(stateOptions), this);
    build();
    connect(m_state, &OrderFormState::changed, this, &CreateOrUpdateOrderForm::render);
    connect(m_state, &OrderFormState::validateRequested, this, [this] { validateOpenSections(); });
    render();
    if (storeReady || !scope || !scope->holder<ReraviriStoresBloc>()) {
        m_state->start();
        return;
    }
    auto* stores = scope->holder<ReraviriStoresBloc>();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(stores, &ReraviriStoresBloc::stateChanged, this, [this, connection](const ReraviriStoresState& s) {
        if (!s.store || QString::fromStdString(s.store->id) != m_options.storeId)
            return;
        disconnect(*connection);
        m_state->setStore(*s.store);
        m_state->start();
    });
}

CreateOrUpdateOrderForm::~CreateOrUpdateOrderForm() = default;

void CreateOrUpdateOrderForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        render();
        // The checks shown read again in the language switched to.
        if (m_validated)
            validateOpenSections();
    }
    QWidget::changeEvent(event);
}

QLineEdit* CreateOrUpdateOrderForm::addTextField(QVBoxLayout* into, const QString& name, const char* glyph,
                                                 QLabel** errorLabel, std::function<void(const QString&)> onChanged)
{
    // On the field's start side whatever script the caption is in (the work note's is Arabic in every language).
    auto* caption = new StartLabel;
    caption->setObjectName(name + QStringLiteral("Caption"));
    into->addWidget(caption);
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMinimumHeight(36);
    field->addAction(glyphIcon(icons::rounded(glyph), RootScope::themeOf(this).colors.onSurfaceVariant, 18),
                     QLineEdit::LeadingPosition);
    into->addWidget(field);
    auto* error = new QLabel;
    error->setObjectName(name + QStringLiteral("Error"));
    error->setWordWrap(true);
    error->hide();
    into->addWidget(error);
    *errorLabel = error;
    connect(field, &QLineEdit::textEdited, this, [this, onChanged = std::move(onChanged)](const QString& text) {
        onChanged(text);
        if (m_validated)
            validateOpenSections();
    });
    return field;
}

void CreateOrUpdateOrderForm::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("orderFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    m_cover = scroll;
    m_content = new QWidget;
    scroll->setWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(0);

    // Title bar.
    auto* bar = new QHBoxLayout;
    m_bar = bar;
    if (m_options.leading)
        bar->addWidget(m_options.leading);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("orderFormTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    bar->addWidget(m_title, 1);
    auto* saveIcon = new QToolButton;
    saveIcon->setObjectName(QStringLiteral("orderFormSaveIcon"));
    saveIcon->setIcon(glyphIcon(icons::save(), RootScope::themeOf(this).colors.primary, 22));
    saveIcon->setAutoRaise(true);
    connect(saveIcon, &QToolButton::clicked, this, &CreateOrUpdateOrderForm::saveAction);
    bar->addWidget(saveIcon);
    if (m_options.action)
        bar->addWidget(m_options.action);
    column->addLayout(bar);
    column->addSpacing(8);

    // Error card.
    m_errorText = new QLabel;
    m_errorText->setObjectName(QStringLiteral("orderFormErrorText"));
    m_errorText->setWordWrap(true);
    m_errorCard = new AlertCard({.icon = icons::error(), .color = RootScope::themeOf(this).colors.error,
                                 .subtitle = m_errorText});
    m_errorCard->setObjectName(QStringLiteral("orderFormErrorCard"));
    m_errorCard->hide();
    column->addWidget(m_errorCard);

    const auto addSection = [&](const QString& name, const char* glyph, bool open) {
        auto* card = new OrderSectionCard(name, icons::rounded(glyph), open);
        m_sections[name] = card;
        column->addWidget(card);
        auto* stick = new QWidget;
        stick->setObjectName(QStringLiteral("stickGap"));
        stick->setFixedHeight(14);
        column->addWidget(stick);
        connect(card, &OrderSectionCard::toggled, this, [this] { render(); });
        return card;
    };

    // Customer.
    {
        auto* card = addSection(QStringLiteral("customer"), "person", false);
        setFocusHome(card->arrow());  // the form's first stop while its fields are folded
        auto* body = new QVBoxLayout(card->body());
        body->setContentsMargins(0, 8, 0, 0);
        m_name = addTextField(body, QStringLiteral("customerName"), "badge", &m_nameError,
                              [this](const QString& t) { m_state->edit([&](OrderFormValues& v) { v.customerName = t; }); });
        m_phone = addTextField(body, QStringLiteral("customerPhone"), "call", &m_phoneError,
                               [this](const QString& t) { m_state->edit([&](OrderFormValues& v) { v.customerPhone = t; }); });
        m_phone->setLayoutDirection(Qt::LeftToRight);
        m_email = addTextField(body, QStringLiteral("customerEmail"), "mail", &m_emailError,
                               [this](const QString& t) { m_state->edit([&](OrderFormValues& v) { v.customerEmail = t; }); });
        m_email->setLayoutDirection(Qt::LeftToRight);
        m_customerNote = addTextField(body, QStringLiteral("customerNote"), "sticky_note_2", &m_customerNoteError,
                                      [this](const QString& t) { m_state->edit([&](OrderFormValues& v) { v.customerNote = t; }); });
        m_callRow = new QWidget;
        auto* calls = new QHBoxLayout(m_callRow);
        calls->setContentsMargins(0, 8, 0, 0);
        auto* call = new QPushButton;
        call->setObjectName(QStringLiteral("callButton"));
        call->setProperty("variant", "filled");
        auto* message = new QPushButton;
        message->setObjectName(QStringLiteral("messageButton"));
        message->setProperty("variant", "outlined");
        calls->addWidget(call, 1);
        calls->addWidget(message, 1);
        auto* footer = new QVBoxLayout(card->footer());
        footer->setContentsMargins(0, 0, 0, 0);
        footer->addWidget(m_callRow);
        connect(call, &QPushButton::clicked, this, [this] {
            openLink(QStringLiteral("tel:"), orderFormTexts(this).createOrUpdateOrderForm().errors().cannotCallThisNumber());
        });
        connect(message, &QPushButton::clicked, this, [this] {
            openLink(QStringLiteral("sms:"), orderFormTexts(this).createOrUpdateOrderForm().errors().cannotSendSmsToThisNumber());
        });
    }

    // Shipping.
    {
        auto* card = addSection(QStringLiteral("shipping"), "location_on", false);
        auto* body = new QVBoxLayout(card->body());
        body->setContentsMargins(0, 8, 0, 0);
        m_shippingBody = createShippingBody(*m_state, card->body());
        body->addWidget(m_shippingBody);
    }

    // Items and totals.
    {
        auto* card = addSection(QStringLiteral("items"), "inventory_2", true);
        auto* add = new QPushButton;
        add->setObjectName(QStringLiteral("addItemButton"));
        add->setProperty("variant", "text");
        add->setIcon(glyphIcon(icons::rounded("add"), RootScope::themeOf(this).colors.primary, 18));
        card->setHeaderExtra(add);
        connect(add, &QPushButton::clicked, this, [this] { addPickedProduct(this, m_state->storeId()); });
        auto* body = new QVBoxLayout(card->body());
        body->setContentsMargins(0, 8, 0, 0);
        QPointer<CreateOrUpdateOrderForm> self(this);
        OrderItemCardHost host{
            .onItemChanged = [self](const OrderItem& item, int index) { if (self) self->m_state->updateOrderItem(item, index); },
            .onItemDeleted = [self](const OrderItem& item, int index) { if (self) self->m_state->removeOrderItem(item, index); },
            .onItemEdited = [self](const OrderItem& opened, const OrderItem& changed, int index) {
                return !self || self->m_state->updateOrderItemFrom(opened, changed, index);
            },
            .onItemAddedAgain = [self](const OrderItem& line) {
                if (self)
                    self->m_state->addOrderItem(line);
            },
            .productLookup = [self](QString id) -> QCoro::Task<Product> {
                if (!self)
                    throw std::runtime_error("form closed");
                co_return co_await self->m_state->getProduct(std::move(id));
            },
            .errorLookup = [self](const QString& key) { return self ? self->m_state->errorMessageOf(key) : std::nullopt; },
            .openProduct = [self](const QString& productId) {
                if (!self)
                    return;
                if (auto* navigation = Navigation::of(self))
                    navigation->push(QStringLiteral("/stores/") + self->m_state->storeId() + QStringLiteral("/products/") + productId);
            }};
        m_items = new OrderItemsView(std::move(host));
        m_items->setObjectName(QStringLiteral("orderItems"));
        body->addWidget(m_items);
        auto* footer = new QVBoxLayout(card->footer());
        footer->setContentsMargins(0, 8, 0, 0);
        m_itemsFooter = createTotalsPanel(*m_state, card->footer());
        footer->addWidget(m_itemsFooter);
    }

    // Custom fields.
    {
        auto* card = addSection(QStringLiteral("customFields"), "dashboard_customize", false);
        auto* body = new QVBoxLayout(card->body());
        body->setContentsMargins(0, 8, 0, 0);
        m_customFieldsBody = createCustomFieldsBody(*m_state, card->body());
        body->addWidget(m_customFieldsBody);
    }

    // History.
    {
        auto* card = addSection(QStringLiteral("history"), "history", false);
        auto* body = new QVBoxLayout(card->body());
        body->setContentsMargins(0, 8, 0, 0);
        m_history = new QWidget;
        m_history->setObjectName(QStringLiteral("orderHistory"));
        new QVBoxLayout(m_history);
        body->addWidget(m_history);
        if (RootScope* scope = RootScope::of(this))
            if (auto* stores = scope->holder<ReraviriStoresBloc>())
                connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] { renderHistory(); });
    }

    // Control.
    {
        auto* card = addSection(QStringLiteral("control"), "tune", false);
        auto* body = new QVBoxLayout(card->body());
        body->setContentsMargins(0, 8, 0, 0);
        m_note = addTextField(body, QStringLiteral("internalNote"), "edit_note", &m_noteError,
                              [this](const QString& t) { m_state->edit([&](OrderFormValues& v) { v.internalNote = t; }); });
        m_controlPickers = new QWidget;
        auto* pickers = new QBoxLayout(QBoxLayout::TopToBottom, m_controlPickers);
        pickers->setContentsMargins(0, 8, 0, 0);
        const auto addPicker = [&](QComboBox* box, std::function<void(int)> pick) {
            auto* cell = new QWidget;
            auto* cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, 0);
            auto* label = new QLabel;
            label->setObjectName(box->objectName() + QStringLiteral("Label"));
            cellLayout->addWidget(label);
            cellLayout->addWidget(box);
            auto* error = new QLabel;
            error->setObjectName(box->objectName() + QStringLiteral("Error"));
            error->hide();
            cellLayout->addWidget(error);
            pickers->addWidget(cell);
            connect(box, &QComboBox::activated, this, [box, pick = std::move(pick)](int) { pick(box->currentData().toInt()); });
        };
        const auto& v = m_state->values();
        addPicker(statusPicker(QStringLiteral("orderStatus"), v.orderStatus),
                  [this](int s) { m_state->edit([&](OrderFormValues& x) { x.orderStatus = OrderStatus(s); }); });
        addPicker(statusPicker(QStringLiteral("paymentStatus"), v.paymentStatus),
                  [this](int s) { m_state->edit([&](OrderFormValues& x) { x.paymentStatus = PaymentStatus(s); }); });
        addPicker(statusPicker(QStringLiteral("deliveryStatus"), v.deliveryStatus),
                  [this](int s) { m_state->edit([&](OrderFormValues& x) { x.deliveryStatus = DeliveryStatus(s); }); });
        body->addWidget(m_controlPickers);
    }

    auto* save = new QPushButton;
    save->setObjectName(QStringLiteral("saveOrderButton"));
    save->setProperty("variant", "filled");
    save->setMinimumHeight(44);
    save->setIcon(glyphIcon(icons::save(), RootScope::themeOf(this).colors.onPrimary, 20));
    connect(save, &QPushButton::clicked, this, &CreateOrUpdateOrderForm::saveAction);
    markMainAction(save);  // Enter in the form's fields saves
    m_saveButton = save;
    column->addWidget(save);
    column->addStretch(1);
}

void CreateOrUpdateOrderForm::setSectionOpen(const QString& name, bool open)
{
    if (auto it = m_sections.find(name); it != m_sections.end())
        it->second->setOpen(open);
}

void CreateOrUpdateOrderForm::focusFirstField()
{
    const QList<QWidget*> controls = controlsInReadingOrder(m_content);
    auto field = std::find_if(controls.cbegin(), controls.cend(), [](QWidget* w) { return isTextField(w); });
    if (field == controls.cend())
        field = std::find_if(controls.cbegin(), controls.cend(), [](QWidget* w) { return isFocusHome(w); });
    if (field != controls.cend())
        (*field)->setFocus(Qt::OtherFocusReason);
}

void CreateOrUpdateOrderForm::render()
{
    if (m_rendering)
        return;
    m_rendering = true;
    const auto& t = orderFormTexts(this);
    const auto& v = m_state->values();
    // The order it saves to: after a create, the created one.
    m_title->setText(m_state->order() ? t.app().orders().updateOrder() : t.app().orders().createNewOrder());
    const QString none = t.app().general().noInformationAvailable();
    m_sections[QStringLiteral("customer")]->setTitle(t.app().orders().form().sections().customerInformation());
    m_sections[QStringLiteral("customer")]->setSummary(customerSummaryText(v), none);
    m_sections[QStringLiteral("shipping")]->setTitle(t.app().orders().form().sections().shippingInformation());
    m_sections[QStringLiteral("shipping")]->setSummary(shippingSummary(*m_state, this), none);
    m_sections[QStringLiteral("items")]->setTitle(t.app().orders().form().sections().orderItems());
    const ItemsTotals totals = itemsTotals(v.items);
    m_sections[QStringLiteral("items")]->setSummary(
        v.items.empty() ? QString()
                        : t.createOrUpdateOrderForm().items().summary().product(totals.count, twoDecimals(totals.amount),
                                                                                 dinarSymbol(t)),
        none);
    if (auto* add = m_sections[QStringLiteral("items")]->findChild<QPushButton*>(QStringLiteral("addItemButton")))
        add->setText(t.app().general().add());
    auto* custom = m_sections[QStringLiteral("customFields")];
    const auto definitions = m_state->customFieldsInForce();
    custom->setVisible(!definitions.empty());
    if (!definitions.empty() && !m_customFieldsOpenDecided) {
        // Open at first when the order holds a value for one of them.
        m_customFieldsOpenDecided = true;
        bool anyValue = false;
        for (const auto& field : definitions)
            anyValue = anyValue || m_state->values().customFields.contains(field.id);
        custom->setOpen(anyValue);
    }
    custom->setTitle(t.createOrUpdateOrderForm().customFields().customFields());
    custom->setSummary(customFieldsSummary(*m_state, this), t.createOrUpdateOrderForm().customFields().noFilledFields());
    m_sections[QStringLiteral("history")]->setTitle(t.app().general().history());
    m_sections[QStringLiteral("control")]->setTitle(t.app().general().control());
    m_sections[QStringLiteral("control")]->setSummary(controlSummaryText(v, t), none);
    static_cast<QPushButton*>(m_saveButton)->setText(t.app().orders().form().actions().saveOrder());
    m_items->setItems(v.items);
    renderTexts();
    renderCustomer();
    renderHistory();
    renderControl();
    renderErrorCard();
    // The saving cover: faded and closed to input while a save runs.
    const bool busy = m_state->saveStatus() == SaveStatus::inProgress;
    m_cover->setEnabled(!busy);
    if (busy && !m_cover->graphicsEffect()) {
        auto* effect = new QGraphicsOpacityEffect(m_cover);
        effect->setOpacity(0.2);
        m_cover->setGraphicsEffect(effect);
    } else if (!busy && m_cover->graphicsEffect()) {
        m_cover->setGraphicsEffect(nullptr);
    }
    m_rendering = false;
}

void CreateOrUpdateOrderForm::renderTexts()
{
    const auto& v = m_state->values();
    const auto sync = [](QLineEdit* field, const QString& text) {
        if (field->text() != text && !field->hasFocus())
            field->setText(text);
    };
    sync(m_name, v.customerName);
    sync(m_phone, v.customerPhone);
    sync(m_email, v.customerEmail);
    sync(m_customerNote, v.customerNote);
    sync(m_note, v.internalNote);
}

void CreateOrUpdateOrderForm::renderCustomer()
{
    const auto& t = orderFormTexts(this);
    const auto caption = [this](QLineEdit* field, const QString& text) {
        if (auto* label = m_content->findChild<QLabel*>(field->objectName() + QStringLiteral("Caption")))
            label->setText(text);
    };
    caption(m_name, t.app().orders().fields().customerName().label());
    caption(m_phone, t.app().orders().fields().customerPhone().label());
    caption(m_email, t.createOrUpdateOrderForm().customerEmail().customerEmail());
    caption(m_customerNote, t.app().orders().fields().customerNote().label());
    caption(m_note, t.createOrUpdateOrderForm().control().summary().workNote());
    m_callRow->setVisible(!m_state->values().customerPhone.isEmpty());
    // Looked up by name: none once the form is retired (its names go at once).
    if (auto* call = m_callRow->findChild<QPushButton*>(QStringLiteral("callButton")))
        call->setText(t.createOrUpdateOrderForm().call());
    if (auto* message = m_callRow->findChild<QPushButton*>(QStringLiteral("messageButton")))
        message->setText(t.createOrUpdateOrderForm().message());
    if (!m_validated) {
        showFieldError(m_name, m_nameError, QStringLiteral("customerName"), std::nullopt);
        showFieldError(m_phone, m_phoneError, QStringLiteral("customerPhone"), std::nullopt);
        showFieldError(m_email, m_emailError, QStringLiteral("customerEmail"), std::nullopt);
        showFieldError(m_customerNote, m_customerNoteError, QStringLiteral("customerNote"), std::nullopt);
        showFieldError(m_note, m_noteError, QStringLiteral("note"), std::nullopt);
    }
}

void CreateOrUpdateOrderForm::showFieldError(QLineEdit* field, QLabel* label, const QString& key, std::optional<QString> local)
{
    std::optional<QString> message = std::move(local);
    if (!message)
        message = m_state->errorMessageOf(key);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.error.name()));
    setErrorLine(label, message);
    setFieldInvalid(field, message.has_value());
}

void CreateOrUpdateOrderForm::renderHistory()
{
    const auto& t = orderFormTexts(this);
    auto* layout = static_cast<QVBoxLayout*>(m_history->layout());
    retireLayoutItems(layout);
    // The form's copy: it follows the hub and takes each save's answer.
    List<OrderHistoryEvent> entries;
    if (const std::optional<Order>& order = m_state->order()) {
        try {
            entries = order->history();
        } catch (const std::exception&) {
        }
    }
    const Theme& theme = RootScope::themeOf(this);
    auto* card = m_sections[QStringLiteral("history")];
    if (entries.empty()) {
        card->setSummary({}, t.app().general().noInformationAvailable());
        auto* empty = new QLabel(QStringLiteral("<i>%1</i><br>%2")
                                     .arg(t.createOrUpdateOrderForm().history().summary().noOrderHistory().toHtmlEscaped(),
                                          t.createOrUpdateOrderForm().history().summary().madeOnUpdate().toHtmlEscaped()));
        empty->setObjectName(QStringLiteral("noOrderHistory"));
        empty->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.outline.name()));
        layout->addWidget(empty);
        return;
    }
    const auto& ago = t.createOrUpdateOrderForm().history().summary().timeAgo();
    const TimeAgoWords words{ago.days(0).mid(1), ago.hours(0).mid(1), ago.minutes(0).mid(1), ago.now()};
    const TimeAgoWords spaced{words.days, words.hours, words.minutes, words.now};
    const std::int64_t now = DateTime::nowUtc().microsecondsSinceEpoch();
    const auto store = currentStoreOf(this);
    const std::optional<StoreConfigs> configs = store ? store->configs : std::nullopt;
    // Named as the orders list names a status: the store's custom status set then, else the tables' word.
    const auto statusOf = [&](const OrderHistoryEvent& entry) {
        return customStatusMappingNamed(configs, entry.customStatus);
    };
    const auto& first = entries[0];
    card->setSummary(statusLabel(t, first.status, statusOf(first)) + QStringLiteral(" • ")
                         + formatTimeAgo(now, first.createdAt.microsecondsSinceEpoch(), spaced),
                     t.app().general().noInformationAvailable());
    const auto me = signedInUserIdOf(this);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (i > 0) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setObjectName(QStringLiteral("historyDivider"));
            layout->addWidget(divider);
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("historyEntry"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        auto* badge = new QLabel;
        badge->setFixedSize(28, 28);
        badge->setAlignment(Qt::AlignCenter);
        const std::optional<CustomStatusMapping> custom = statusOf(entry);
        const QColor colour = custom && custom->color ? argbColor(*custom->color) : formStatusColor(entry.status);
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(colour.name()));
        const Glyph glyph = custom ? icons::rounded("label") : icons::rounded(orderStatusGlyph(entry.status));
        badge->setPixmap(glyphIcon(glyph, contrastForeground(colour), 16).pixmap(16, 16));
        h->addWidget(badge, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* top = new QHBoxLayout;
        auto* status = new QLabel(statusLabel(t, entry.status, custom));
        status->setObjectName(QStringLiteral("historyStatus"));
        top->addWidget(status);
        QString author;
        if (me && *me == entry.userId) {
            author = t.app().general().you();
        } else {
            author = QString::fromStdString(entry.userId);
            if (store)
                if (const StoreMember* member = store->members.find(entry.userId); member && !member->name.empty())
                    author = QString::fromStdString(member->name);
        }
        auto* authorLabel = new QLabel(author);
        authorLabel->setObjectName(QStringLiteral("historyAuthor"));
        if (me && *me == entry.userId)
            authorLabel->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 0 6px;")
                                           .arg(theme.colors.primaryContainer.name(), theme.colors.onPrimaryContainer.name()));
        top->addWidget(authorLabel);
        top->addStretch(1);
        auto* when = new QLabel(formatDateAndTime(entry.createdAt.toQDateTime().toLocalTime(), "ar-DZ"));
        when->setObjectName(QStringLiteral("historyDate"));
        when->setFont(theme.text.bodySmall.font());
        top->addWidget(when);
        texts->addLayout(top);
        if (!entry.message.empty())
            texts->addWidget(new QLabel(QString::fromStdString(entry.message)));
        h->addLayout(texts, 1);
        layout->addWidget(row);
    }
}

void CreateOrUpdateOrderForm::renderControl()
{
    const auto& t = orderFormTexts(this);
    const auto& v = m_state->values();
    auto* layout = static_cast<QBoxLayout*>(m_controlPickers->layout());
    layout->setDirection(m_controlPickers->width() >= 500 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const std::array<std::pair<const char*, QString>, 3> labels{
        std::pair{"orderStatus", t.app().orders().fields().status().label()},
        std::pair{"paymentStatus", t.app().orders().fields().paymentStatus().label()},
        std::pair{"deliveryStatus", t.app().orders().fields().deliveryStatus().label()}};
    const std::array<int, 3> values{int(v.orderStatus), int(v.paymentStatus), int(v.deliveryStatus)};
    nameStatuses<OrderStatus>(m_controlPickers->findChild<QComboBox*>(QStringLiteral("orderStatus")), t);
    nameStatuses<PaymentStatus>(m_controlPickers->findChild<QComboBox*>(QStringLiteral("paymentStatus")), t);
    nameStatuses<DeliveryStatus>(m_controlPickers->findChild<QComboBox*>(QStringLiteral("deliveryStatus")), t);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QString name = QString::fromLatin1(labels[i].first);
        if (auto* label = m_controlPickers->findChild<QLabel*>(name + QStringLiteral("Label")))
            label->setText(labels[i].second);
        if (auto* box = m_controlPickers->findChild<QComboBox*>(name); box && box->currentIndex() != values[i])
            box->setCurrentIndex(values[i]);
        if (auto* error = m_controlPickers->findChild<QLabel*>(name + QStringLiteral("Error"))) {
            error->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.error.name()));
            setErrorLine(error, m_state->errorMessageOf(name));
        }
    }
}

void CreateOrUpdateOrderForm::renderErrorCard()
{
    const auto& error = m_state->saveError();
    m_errorCard->setVisible(error.has_value());
    if (!error)
        return;
    m_errorText->setText(saveErrorText(*error).in(orderFormTexts(this)));
}

bool CreateOrUpdateOrderForm::validateOpenSections()
{
    m_validated = true;
    bool ok = true;
    const auto& t = orderFormTexts(this);
    const auto& v = m_state->values();
    if (m_sections[QStringLiteral("customer")]->isOpen()) {
        std::optional<QString> phone;
        if (!isNumericText(v.customerPhone))
            phone = t.app().orders().form().validation().invalidPhoneNumber();
        std::optional<QString> email;
        if (!v.customerEmail.trimmed().isEmpty() && !isEmailShape(v.customerEmail))
            email = t.createOrUpdateOrderForm().customerEmail().invalidEmailAddress();
        showFieldError(m_name, m_nameError, QStringLiteral("customerName"), std::nullopt);
        showFieldError(m_phone, m_phoneError, QStringLiteral("customerPhone"), phone);
        showFieldError(m_email, m_emailError, QStringLiteral("customerEmail"), email);
        showFieldError(m_customerNote, m_customerNoteError, QStringLiteral("customerNote"), std::nullopt);
        ok = ok && !phone && !email;
    }
    if (m_sections[QStringLiteral("control")]->isOpen()) {
        std::optional<QString> note;
        if (const auto tooLong = fieldRules().maxLength(1000)(v.internalNote))
            note = tooLong->in(t);
        showFieldError(m_note, m_noteError, QStringLiteral("note"), note);
        ok = ok && !note;
    }
    if (m_sections[QStringLiteral("customFields")]->isOpen() && m_sections[QStringLiteral("customFields")]->isVisible())
        ok = validateCustomFields(m_customFieldsBody) && ok;
    // The final amount is checked whatever is open: a typo would otherwise be
    // dropped from the save without a word.
    ok = validateTotals(m_itemsFooter) && ok;
    return ok;
}

void CreateOrUpdateOrderForm::saveAction()
{
    if (m_state->saveStatus() == SaveStatus::inProgress || m_waitingForFields)
        return;
    // A refused Save shows its first field.
    if (!checkShowingFirstProblem(this, [this] { return validateOpenSections(); }))
        return;
    if (fieldWorkRunning(this)) {
        // A custom field's picture on its way first: the order is saved with its address.
        m_waitingForFields = true;
        m_saveButton->setEnabled(false);
        afterFieldWork(this, [this](std::optional<QString> failure) {
            m_waitingForFields = false;
            m_saveButton->setEnabled(true);
            if (!failure)
                saveAction();
        });
        return;
    }
    m_validated = false;
    m_state->save();
}

void CreateOrUpdateOrderForm::openLink(const QString& scheme, const QString& failure)
{
    const QUrl url(scheme + m_state->values().customerPhone);
    if (!url.isValid() || !UrlLauncher::of(this)->launch(url))
        showErrorSnackBar(this, failure);
}

void CreateOrUpdateOrderForm::setBarControls(QWidget* leading, QWidget* action)
{
    for (QWidget* old : {m_options.leading, m_options.action})
        if (old && old != leading && old != action)
            retireWidget(old);
    m_options.leading = leading;
    m_options.action = action;
    if (!m_bar)
        return;
    if (leading)
        m_bar->insertWidget(0, leading);
    if (action)
        m_bar->addWidget(action);
}

}  // namespace selvo::ui
