#include "selvo_deroruda/src/orders/orders_list/order_form_pane.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_view.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

OrderFormPane::OrderFormPane(Hooks hooks, QWidget* parent) : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("orderFormPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Escape closes the pane wherever the focus is on the page (its icon buttons take none when clicked).
    closeOnEscape(this, [this] { escape(); });
    // One column of sections: Tab reads each header row from its start side (Add before the arrow).
    setReadingTabOrder(this, {{this}});
    // Another page, a store switch, the window's close: typed edits are asked about first.
    askBeforeLeavingEdits(this, [this] { return hasEdits(); });
}

bool OrderFormPane::hasEdits() const
{
    return m_form && m_form != m_dropAgreed && m_form->state().saveStatus() != SaveStatus::inProgress &&
           m_form->state().hasEdits();
}

void OrderFormPane::dropFormThen(std::function<void()> drop)
{
    if (!drop)
        return;
    if (!hasEdits()) {
        drop();
        return;
    }
    if (m_asking)
        return;
    auto task = askThenDrop(std::move(drop));
    Q_UNUSED(task);
}

QCoro::Task<> OrderFormPane::askThenDrop(std::function<void()> drop)
{
    m_asking = true;
    QPointer<OrderFormPane> pane(this);
    QPointer<CreateOrUpdateOrderForm> asked = m_form;
    auto asking = askToLeaveEdits(this);
    const bool leave = co_await std::move(asking);
    if (!pane)
        co_return;
    m_asking = false;
    if (!leave || m_form != asked)
        co_return;  // kept, or another form stands there meanwhile
    m_dropAgreed = asked;
    drop();
}

void OrderFormPane::closeWith(const std::function<void()>& hook)
{
    if (!hook)
        return;
    if (!m_order) {
        hook();  // a new order's form stays, with what was typed in it
        return;
    }
    dropFormThen(hook);
}

void OrderFormPane::present(const std::optional<Order>& order, bool wide)
{
    const auto idOf = [](const std::optional<Order>& o) { return o ? o->id : std::string(); };
    if (!m_built || !m_form || idOf(m_order) != idOf(order)) {
        m_wide = wide;
        m_order = order;
        rebuild(order);
        return;
    }
    // The same order: the form and what was typed in it stay.
    m_order = order;
    if (m_wide == wide)
        return;
    m_wide = wide;
    const BarControls controls = barControls();
    m_form->setBarControls(controls.leading, controls.action);
    static_cast<QVBoxLayout*>(layout())->setContentsMargins(0, m_wide ? 0 : 4, 0, 0);
    setSheetSize(m_sheetSize);
}

void OrderFormPane::letGo(CreateOrUpdateOrderForm* form)
{
    if (!form || form->state().saveStatus() != SaveStatus::inProgress) {
        retireWidget(form);  // its own buttons may be closing it
        return;
    }
    // Its save on its way ends in the form, out of view: the list still takes
    // the order, and the merchant learns how it ended.
    retireWidgetKeeping(form);
    QPointer<OrderFormPane> pane(this);
    connect(&form->state(), &OrderFormState::changed, form, [form, pane] {
        const OrderFormState& state = form->state();
        if (state.saveStatus() == SaveStatus::inProgress)
            return;
        if (state.saveStatus() == SaveStatus::error && state.saveError() && pane)
            showErrorSnackBar(pane, SnackContent{saveErrorText(*state.saveError())});
        form->deleteLater();
    });
}

void OrderFormPane::rebuild(const std::optional<Order>& order)
{
    m_built = true;
    m_order = order;
    letGo(m_form);
    m_form = nullptr;
    CreateOrUpdateOrderForm::Options o;
    o.order = order;
    o.storeId = m_hooks.storeId;
    o.calls = sdkOrderFormCalls();
    // A created order joins the list; the pane starts the next one blank, unless
    // it was let go meanwhile and another form stands there.
    auto made = std::make_shared<QPointer<CreateOrUpdateOrderForm>>();
    if (!order)
        o.onCreated = [this, made](const Order&) {
            if (*made && *made == m_form)
                rebuild(std::nullopt);
        };
    const BarControls controls = barControls();
    o.leading = controls.leading;
    o.action = controls.action;
    m_form = new CreateOrUpdateOrderForm(std::move(o), this);
    *made = m_form;
    static_cast<QVBoxLayout*>(layout())->setContentsMargins(0, m_wide ? 0 : 4, 0, 0);
    layout()->addWidget(m_form);
    setSheetSize(m_sheetSize);
}

OrderFormPane::BarControls OrderFormPane::barControls()
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& t = ordersTexts(this).ordersView().ui();
    BarControls controls;
    m_toggle = nullptr;
    if (m_wide) {
        if (m_order) {
            auto* cancel = new QPushButton(t.cancel());
            cancel->setObjectName(QStringLiteral("formCancelButton"));
            cancel->setProperty("variant", QStringLiteral("filled"));
            cancel->setIcon(glyphIcon(icons::close(), theme.colors.onPrimary, 18));
            connect(cancel, &QPushButton::clicked, this, [this] { closeWith(m_hooks.onCancel); });
            controls.action = cancel;
        }
        return controls;
    }
    m_toggle = new QToolButton;
    m_toggle->setObjectName(QStringLiteral("sheetToggle"));
    m_toggle->setAutoRaise(true);
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        if (m_hooks.onToggle)
            m_hooks.onToggle();
    });
    controls.leading = m_toggle;
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setAutoRaise(true);
    close->setIcon(glyphIcon(icons::close(), theme.colors.onSurface, 20));
    connect(close, &QToolButton::clicked, this, [this] { closeWith(m_hooks.onClose); });
    controls.action = close;
    return controls;
}

void OrderFormPane::setSheetSize(double size)
{
    m_sheetSize = size;
    if (m_toggle)
        m_toggle->setIcon(glyphIcon(icons::rounded(size >= 0.9 ? "keyboard_arrow_down" : "keyboard_arrow_up"),
                                    RootScope::themeOf(this).colors.onSurface, 22));
}

void OrderFormPane::escape()
{
    if (!m_wide)
        closeWith(m_hooks.onClose);
    else if (m_order)
        closeWith(m_hooks.onCancel);
}

void OrderFormPane::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_wide) {
        p.fillRect(rect(), theme.colors.surface);
        return;
    }
    // The raised card of the sheet with its thin primary bar.
    const QPainterPath card = roundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16);
    p.fillPath(card, theme.colors.surfaceContainerLow);
    p.save();
    p.setClipPath(card);
    p.fillRect(QRectF(0, 0, width(), 4), theme.colors.primary);
    p.restore();
}

}  // namespace selvo::ui
