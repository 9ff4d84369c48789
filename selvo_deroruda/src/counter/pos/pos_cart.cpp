// The cart side of the point of sale: the cart panel (customer fields, lines,
// checkout section), the cart sheet, clearing, the checkout and the ticket.
#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_app_pos.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_form/order_item_card.h"
#include "selvo_deroruda/src/counter/pos/order_ticket.h"
#include "selvo_deroruda/src/counter/pos/pos_cart_parts.h"
#include "selvo_deroruda/src/counter/pos/pos_catalogue.h"
#include "selvo_deroruda/src/counter/pos/pos_view.h"
#include "selvo_deroruda/src/counter/pos/ticket.h"
#include "selvo_deroruda/src/counter/pos/ticket_printers.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::pos {

namespace {

QFrame* divider(const Theme& theme)
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(theme.dividerColor.name(QColor::HexArgb)));
    return line;
}

// The lines of the cart sheet, painted: avatar, name, "q x price" (or that the
// product was deleted), line total.
class SheetLines final : public QWidget {
public:
    explicit SheetLines(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("posSheetLines"));
    }
    void setCart(const PosCart& cart, QString symbol, Wording deletedText)
    {
        m_lines = cart.lines();
        m_deleted.clear();
        for (const OrderItem& line : m_lines)
            m_deleted.push_back(cart.isDeleted(line.productId));
        m_symbol = std::move(symbol);
        m_deletedText = std::move(deletedText);
        setMinimumHeight(int(m_lines.size()) * kRow);
        updateGeometry();
        update();
    }
    [[nodiscard]] QSize sizeHint() const override { return {360, int(m_lines.size()) * kRow}; }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            update();
    }
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        const QString deletedText = m_deletedText.in(RootScope::translationsOf(this));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Qt::LayoutDirection direction = layoutDirection();
        for (int i = 0; i < int(m_lines.size()); ++i) {
            const OrderItem& line = m_lines[std::size_t(i)];
            const QRectF row(16, i * kRow, width() - 32, kRow);
            paintProductPicture(p, mirrored(QRectF(row.left(), row.top() + 12, 40, 40), row, direction),
                                line.productPhotoUrl, this, 20);
            const QString total = lineTotal(line, m_symbol);
            const QFont bold = theme.text.titleSmall.withWeight(700).font();
            const double totalWidth = QFontMetricsF(bold).horizontalAdvance(total) + 4;
            const QRectF text = mirrored(QRectF(row.left() + 56, row.top() + 10, row.width() - 64 - totalWidth, 44), row, direction);
            const int align = startSide(direction);
            p.setPen(theme.colors.onSurface);
            p.setFont(theme.text.bodyLarge.font());
            p.drawText(QRectF(text.left(), text.top(), text.width(), 24), align | Qt::AlignVCenter,
                       elidedInOwnDirection(QFontMetricsF(p.font()), QString::fromStdString(line.productName), text.width()));
            const bool deleted = m_deleted[std::size_t(i)];
            p.setPen(deleted ? theme.colors.error : theme.colors.onSurfaceVariant);
            p.setFont(theme.text.bodyMedium.font());
            p.drawText(QRectF(text.left(), text.top() + 24, text.width(), 20), align | Qt::AlignVCenter,
                       deleted ? elidedInOwnDirection(QFontMetricsF(p.font()), deletedText, text.width())
                               : shownInParagraph(QString::fromStdString(line.quantity.toString()) +
                                                      QStringLiteral(" x ") +
                                                      QString::fromStdString(line.price.toString()) + m_symbol,
                                                  direction));
            p.setPen(theme.colors.onSurface);
            p.setFont(bold);
            p.drawText(mirrored(QRectF(row.right() - totalWidth, row.top(), totalWidth, kRow), row, direction),
                       Qt::AlignCenter, total);
        }
    }

private:
    static constexpr int kRow = 64;
    std::vector<OrderItem> m_lines;
    std::vector<bool> m_deleted;
    QString m_symbol;
    Wording m_deletedText;
};

}  // namespace

namespace {

Wording newOrderWording()
{
    return [](const i18n::Translations& texts) { return texts.app().orders().createNewOrder(); };
}

Wording productDeletedWording()
{
    return [](const i18n::Translations& texts) { return texts.app().pos().cart().productDeleted(); };
}

// The Checkout as the sale stands when it is read.
Wording checkoutWording(QPointer<const POSView> view)
{
    return [view](const i18n::Translations& texts) {
        const auto& cart = texts.app().pos().cart();
        return view && view->isProcessing() ? cart.processing() : cart.checkout();
    };
}

}  // namespace


QWidget* POSView::buildCartPanel()
{
    const Theme& theme = RootScope::themeOf(this);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("posCartPanel"));
    panel->setFixedWidth(380);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, theme.colors.surface);
    panel->setPalette(palette);
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setColor(withOpacity(theme.colors.shadow, 0.10));
    shadow->setOffset(-2, 0);
    shadow->setBlurRadius(8);
    panel->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCustomerInfo());

    m_lines = new QStackedWidget(panel);
    auto* empty = new QWidget(m_lines);
    auto* emptyBox = new QVBoxLayout(empty);
    emptyBox->addStretch();
    auto* cartGlyph = new QLabel(empty);
    cartGlyph->setAlignment(Qt::AlignCenter);
    cartGlyph->setPixmap(glyphIcon(icons::rounded("shopping_cart"), withOpacity(theme.colors.onSurface, 0.38), 72).pixmap(72, 72));
    m_cartEmptyText = new QLabel(empty);
    m_cartEmptyText->setObjectName(QStringLiteral("posCartEmpty"));
    m_cartEmptyText->setAlignment(Qt::AlignCenter);
    m_scanButton = new QPushButton(glyphIcon(icons::rounded("qr_code"), theme.colors.primary, 18), QString(), empty);
    m_scanButton->setObjectName(QStringLiteral("posScanToAdd"));
    m_scanButton->setProperty("variant", QStringLiteral("outlined"));
    connect(m_scanButton, &QPushButton::clicked, this, &POSView::scanBarcode);
    emptyBox->addWidget(cartGlyph);
    emptyBox->addWidget(m_cartEmptyText);
    emptyBox->addSpacing(8);
    emptyBox->addWidget(m_scanButton, 0, Qt::AlignCenter);
    emptyBox->addStretch();
    m_lines->addWidget(empty);

    QPointer<POSView> self(this);
    OrderItemCardHost host{
        .onItemChanged = [self](const OrderItem& item, int) {
            if (!self)
                return;
            self->m_cart.replace(item);
            self->render();
        },
        .onItemDeleted = [self](const OrderItem& item, int) { if (self) self->removeFromCart(item.productId); },
        .productLookup = [calls = m_options.calls](QString id) { return calls->findProduct(std::move(id)); },
        // A line says so when its product was deleted from the store (its key: items.<product id>.productId).
        .errorLookup = [self](const QString& key) -> std::optional<QString> {
            const QString prefix = QStringLiteral("items.");
            const QString suffix = QStringLiteral(".productId");
            if (!self || !key.startsWith(prefix) || !key.endsWith(suffix))
                return std::nullopt;
            const QString id = key.mid(prefix.size(), key.size() - prefix.size() - suffix.size());
            if (!self->m_cart.isDeleted(id.toStdString()))
                return std::nullopt;
            return RootScope::translationsOf(self).app().pos().cart().productDeleted();
        },
        .openProduct = [self](const QString& productId) {
            const Store* current = self ? self->store() : nullptr;
            if (!current)
                return;
            if (auto* navigation = Navigation::of(self))
                navigation->push(QStringLiteral("/stores/") + QString::fromStdString(current->id) +
                                 QStringLiteral("/products/") + productId);
        }};
    m_items = new OrderItemsView(std::move(host));
    m_items->setObjectName(QStringLiteral("posCartItems"));
    auto* scroll = new QScrollArea(m_lines);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* holderBox = new QVBoxLayout(holder);
    holderBox->setContentsMargins(8, 8, 8, 8);
    holderBox->addWidget(m_items);
    holderBox->addStretch();
    scroll->setWidget(holder);
    m_lines->addWidget(scroll);
    column->addWidget(m_lines, 1);
    column->addWidget(buildCheckoutSection());
    return panel;
}

QWidget* POSView::buildCustomerInfo()
{
    const Theme& theme = RootScope::themeOf(this);
    m_customerInfo = new QWidget(this);
    m_customerInfo->setObjectName(QStringLiteral("posCustomerInfo"));
    auto* column = new QVBoxLayout(m_customerInfo);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_customerHeader = new QPushButton(m_customerInfo);
    m_customerHeader->setObjectName(QStringLiteral("posCustomerHeader"));
    m_customerHeader->setProperty("variant", QStringLiteral("text"));
    m_customerHeader->setIcon(glyphIcon(icons::rounded("person"), theme.colors.primary, 22));
    m_customerHeader->setMinimumHeight(52);
    m_customerHeader->setFont(theme.text.titleMedium.font());
    m_customerHeader->setStyleSheet(QStringLiteral("text-align: left; padding: 0 16px;"));
    connect(m_customerHeader, &QPushButton::clicked, this, [this] {
        m_customerOpen = !m_customerOpen;
        m_customerFields->setVisible(m_customerOpen);
    });
    column->addWidget(m_customerHeader);
    m_customerFields = new QWidget(m_customerInfo);
    auto* fields = new QVBoxLayout(m_customerFields);
    fields->setContentsMargins(16, 0, 16, 12);
    fields->setSpacing(8);
    auto field = [&](const char* name, const char* glyph) {
        auto* edit = new QLineEdit(m_customerFields);
        edit->setObjectName(QString::fromLatin1(name));
        edit->addAction(glyphIcon(icons::rounded(glyph), theme.colors.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
        edit->setMinimumHeight(44);
        fields->addWidget(edit);
        return edit;
    };
    m_phone = field("posCustomerPhone", "phone");
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_name = field("posCustomerName", "person");
    m_note = field("posCustomerNote", "note");
    connect(m_phone, &QLineEdit::returnPressed, m_name, [this] { m_name->setFocus(Qt::TabFocusReason); });
    connect(m_name, &QLineEdit::returnPressed, m_note, [this] { m_note->setFocus(Qt::TabFocusReason); });
    connect(m_note, &QLineEdit::returnPressed, this, [this] { m_entry->setFocus(Qt::OtherFocusReason); });
    m_customerFields->setVisible(false);
    column->addWidget(m_customerFields);
    column->addWidget(divider(theme));
    return m_customerInfo;
}

QWidget* POSView::buildCheckoutSection()
{
    const Theme& theme = RootScope::themeOf(this);
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("posCheckoutSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(10);
    column->addWidget(divider(theme));
    auto* first = new QHBoxLayout;
    m_skip = new QCheckBox(section);
    m_skip->setObjectName(QStringLiteral("posSkipPrint"));
    connect(m_skip, &QCheckBox::toggled, this, [this](bool on) { m_skipPrintDialog = on; });
    m_subtotal = new QLabel(section);
    m_subtotal->setObjectName(QStringLiteral("posSubtotal"));
    QFont big = theme.text.headlineSmall.withWeight(700).font();
    m_subtotal->setFont(big);
    m_subtotal->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.primary.name()));
    first->addWidget(m_skip);
    first->addStretch();
    first->addWidget(m_subtotal);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    m_checkout = new BusyButton(QString(), icons::rounded("check"), section);
    m_checkout->setObjectName(QStringLiteral("posCheckout"));
    m_checkout->setProperty("variant", QStringLiteral("filled"));
    m_checkout->setMinimumHeight(48);
    connect(m_checkout, &QPushButton::clicked, this, [this] {
        auto task = createOrder();
        (void)task;
    });
    m_clearCart = new QToolButton(section);
    m_clearCart->setObjectName(QStringLiteral("posClearCart"));
    m_clearCart->setAutoRaise(true);
    m_clearCart->setIcon(glyphIcon(icons::rounded("delete_outline"), theme.colors.error, 24));
    m_clearCart->setIconSize(QSize(24, 24));
    connect(m_clearCart, &QToolButton::clicked, this, &POSView::askClearCart);
    second->addWidget(m_checkout, 1);
    second->addWidget(m_clearCart);
    column->addLayout(second);
    return section;
}

void POSView::retranslateCart()
{
    if (!m_skip)
        return;
    const auto& tr = RootScope::translationsOf(this).app();
    m_phone->setPlaceholderText(tr.orders().fields().customerPhone().label());
    m_name->setPlaceholderText(tr.orders().fields().customerName().label());
    m_note->setPlaceholderText(tr.orders().fields().customerNote().label());
    m_cartEmptyText->setText(tr.pos().cart().cartIsEmpty());
    m_scanButton->setText(tr.pos().scanToAddProducts());
    m_skip->setText(tr.pos().ticket().skipPrintDialog());
    m_clearCart->setToolTip(tr.pos().cart().clearCart());
}

void POSView::renderCart()
{
    if (!m_checkout)
        return;
    const auto& tr = RootScope::translationsOf(this).app();
    const QString currency = symbol();
    const bool empty = m_cart.isEmpty();
    m_customerInfo->setVisible(!empty);
    m_customerHeader->setText(m_phone->text().isEmpty() ? tr.orders().fields().customerPhone().label() : m_phone->text());
    m_lines->setCurrentIndex(empty ? 0 : 1);
    if (!(m_items->items() == m_cart.lines()))
        m_items->setItems(m_cart.lines());
    std::vector<std::string> deleted;
    for (const OrderItem& line : m_cart.deletedLines())
        deleted.push_back(line.productId);
    if (deleted != m_shownDeleted) {
        m_shownDeleted = std::move(deleted);
        m_items->errorsChanged();
    }
    m_subtotal->setText(amountText(m_cart.subtotalCentimes(), 0, currency));
    m_checkout->setText(checkoutWording(this).in(RootScope::translationsOf(this)));
    m_checkout->setBusy(m_processing);
    m_checkout->setEnabled(!empty && !m_processing);
    m_clearCart->setVisible(!empty);
    m_cartBar->setVisible(m_narrow);
    m_cartBar->setCart(m_cart.lines(), empty ? tr.pos().cart().cart() : amountText(m_cart.subtotalCentimes(), 2, currency),
                       !m_processing);
    placeCartBar();
}

void POSView::placeCartBar()
{
    if (!m_cartBar || !m_narrow)
        return;
    const int width = std::min(m_catalogue->width() - 24, 460);
    const int height = 64;
    m_cartBar->setGeometry((m_catalogue->width() - width) / 2, m_catalogue->height() - height - 12, width, height);
    m_cartBar->raise();
}

void POSView::clearCart()
{
    m_cart.clear();
    m_phone->clear();
    m_name->clear();
    m_note->clear();
    render();
}

void POSView::askClearCart()
{
    const Theme& theme = RootScope::themeOf(this);
    // Texts that follow the language while the question stands.
    QLabel* text = makeDialogMessage([](const i18n::Translations& t) { return t.app().pos().cart().confirmClearCart(); },
                                     QStringLiteral("posClearCartText"));
    auto* cancel = new QPushButton;
    showWording(cancel, [](const i18n::Translations& t) { return t.app().general().cancel(); }, this);
    cancel->setObjectName(QStringLiteral("posClearCartCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* confirm = new QPushButton;
    showWording(confirm, [](const i18n::Translations& t) { return t.app().general().confirm(); }, this);
    confirm->setObjectName(QStringLiteral("posClearCartConfirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    Route* route = showIconDialog(this,
                                  makeTitleRow(icons::rounded("delete_outline"),
                                               [](const i18n::Translations& t) { return t.app().pos().cart().clearCart(); },
                                               theme.colors.error, QStringLiteral("posClearCartTitle")),
                                  text, {cancel, confirm});
    route->setObjectName(QStringLiteral("posClearCartDialog"));
    QPointer<POSView> guard(this);
    connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    connect(confirm, &QPushButton::clicked, route, [route, guard] {
        if (route->isCompleted())
            return;
        if (guard)
            guard->clearCart();
        route->close(true);
    });
}

void POSView::setSkipPrintDialog(bool skip)
{
    m_skip->setChecked(skip);
    m_skipPrintDialog = skip;
}

void POSView::showCartSheet()
{
    const Theme& theme = RootScope::themeOf(this);
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("posCartSheet"));
    sheet->setAutoFillBackground(true);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, theme.colors.surfaceContainerLow);
    sheet->setPalette(palette);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(8);
    auto* title = new QLabel(sheet);
    showWording(title, [](const i18n::Translations& t) { return t.app().pos().cart().cartItems(); }, this);
    title->setObjectName(QStringLiteral("posCartSheetTitle"));
    title->setFont(theme.text.titleLarge.font());
    title->setContentsMargins(16, 0, 16, 0);
    column->addWidget(title);
    column->addWidget(divider(theme));
    auto* scroll = new QScrollArea(sheet);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* lines = new SheetLines;
    lines->setCart(m_cart, symbol(), productDeletedWording());
    scroll->setWidget(lines);
    scroll->setMinimumHeight(std::min(64 * std::max(1, m_cart.size()), 320));
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    auto* checkout = new QPushButton(sheet);
    const Wording checkoutText = checkoutWording(this);
    showWording(checkout, checkoutText, this);
    checkout->setObjectName(QStringLiteral("posSheetCheckout"));
    checkout->setProperty("variant", QStringLiteral("tonal"));
    checkout->setMinimumHeight(44);
    checkout->setEnabled(!m_cart.isEmpty() && !m_processing);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(16, 0, 16, 0);
    buttonRow->addWidget(checkout);
    column->addLayout(buttonRow);
    QPointer<POSView> guard(this);
    connect(checkout, &QPushButton::clicked, this, [this] {
        auto task = createOrder();
        (void)task;
    });
    auto* route = new SheetRoute(Route::Options{}, sheet, 0.8);
    route->setObjectName(QStringLiteral("posCartSheetRoute"));
    // The lines and the button follow the cart (a price changed in the store,
    // a product deleted); the sheet goes once the cart it lists is sold.
    connect(this, &POSView::changed, checkout, [this, button = checkout, lines, route, checkoutText] {
        if (m_cart.isEmpty() && !route->isCompleted()) {
            route->dismiss();
            return;
        }
        lines->setCart(m_cart, symbol(), productDeletedWording());
        button->setText(checkoutText.in(RootScope::translationsOf(this)));
        button->setEnabled(!m_cart.isEmpty() && !m_processing);
    });
    route->open(OverlayHost::of(this));
}

QCoro::Task<> POSView::createOrder()
{
    if (m_cart.isEmpty()) {
        notify([](const i18n::Translations& texts) { return texts.app().pos().cart().cartIsEmpty(); }, int(PosSnack::warning));
        co_return;
    }
    if (m_processing)
        co_return;
    if (const std::vector<OrderItem> deleted = m_cart.deletedLines(); !deleted.empty()) {
        // Nothing deleted from the store is sold, nor taken out of the cart unasked.
        QStringList names;
        for (const OrderItem& line : deleted)
            names << QString::fromStdString(line.productName);
        // Told at once, not after the bars still queued.
        withdrawPosSnackBars(this);
        notify([names = names.join(QStringLiteral(", "))](const i18n::Translations& texts) {
            return texts.app().pos().cart().removeDeletedToCheckout(names);
        }, int(PosSnack::error));
        co_return;
    }
    m_processing = true;
    render();
    QPointer<POSView> guard(this);
    // The window tells the outcome when the screen is closed meanwhile.
    const OutcomePlace told(this);
    std::optional<Order> created;
    std::optional<Store> store;
    std::exception_ptr failure;
    std::vector<std::string> refusedProducts;  // the lines a refusal names by their product
    // Scans and typing go on while the order is on its way (and while a lost
    // one is looked for): the order is the sale as Checkout found it, and the
    // success takes away only what it sold.
    const std::vector<OrderItem> sold = m_cart.lines();
    const std::uint64_t revision = m_cart.revision();
    const PosCustomer who = customer();
    if (const Store* current = this->store();
        current && m_lostSale && m_checkoutId.idFor(revision, who) != m_lostSale->id) {
        // The sale changed since a checkout whose answer was lost: that order may stand, and
        // another one of the same lines would sell them twice.
        const LostSale lost = *m_lostSale;
        const Store shop = *current;
        std::optional<Order> earlier;
        std::exception_ptr unread;
        try {
            auto finding = m_options.calls->findOrder(QString::fromStdString(lost.id));
            earlier = co_await std::move(finding);
        } catch (const std::exception&) {
            unread = std::current_exception();
        }
        if (!guard)
            co_return;
        if (unread) {
            m_processing = false;
            render();
            notify(failureWording(unread), int(PosSnack::error));
            co_return;
        }
        m_lostSale.reset();
        if (earlier) {
            // It was made: its lines leave the cart, what came since waits for the next checkout.
            auto completing = completeSale(*earlier, shop, lost.sold, lost.customer);
            co_await std::move(completing);
            co_return;
        }
    }
    std::string id;
    bool sent = false;
    try {
        if (!this->store())
            throw std::runtime_error("No store selected");
        store = *this->store();
        id = m_checkoutId.idFor(revision, who);
        auto task = m_options.calls->createOrder(posOrderCreate(sold, who, store->id, id));
        sent = true;
        created = co_await std::move(task);
    } catch (const SelvoValidationException& error) {
        failure = std::current_exception();
        refusedProducts = refusedLineProducts(error, sold);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!guard) {
        // Sold or refused, the merchant learns it at once (the screen's own
        // bars go with it): a sale untold is sold twice.
        QWidget* over = told.get();
        if (!over)
            co_return;
        withdrawPosSnackBars(over);
        Wording outcome = created ? newOrderWording() : failureWording(failure);
        showPosSnackBar(over, std::move(outcome), created ? PosSnack::success : PosSnack::error);
        co_return;
    }
    if (!created) {
        if (sent)
            m_lostSale = mayHaveLanded(failure) ? std::optional<LostSale>(LostSale{id, sold, who}) : std::nullopt;
        m_processing = false;
        render();
        notify(failureWording(failure), int(PosSnack::error));
        // A line refused for its product: read it, and a product gone marks its line.
        for (const std::string& productId : refusedProducts)
            if (m_cart.line(productId))
                readCartLine(productId);
        co_return;
    }
    m_lostSale.reset();
    auto completing = completeSale(*created, *store, sold, who);
    co_await std::move(completing);
}

QCoro::Task<> POSView::completeSale(Order order, Store store, std::vector<OrderItem> sold, PosCustomer who)
{
    QPointer<POSView> guard(this);
    m_checkoutId.settled();
    m_cart.settle(sold);
    const auto clearSent = [](QLineEdit* field, const QString& sent) {
        if (field->text() == sent)
            field->clear();
    };
    clearSent(m_phone, who.phone);
    clearSent(m_name, who.name);
    clearSent(m_note, who.note);
    m_processing = false;
    render();
    notify(newOrderWording(), int(PosSnack::success));
    if (m_skipPrintDialog) {
        auto print = printOrderTicket(order);
        co_await std::move(print);
    } else {
        auto preview = showTicketPreview(this, order, store, [guard, order] {
            if (guard) {
                auto print = guard->printOrderTicket(order);
                (void)print;
            }
        });
        co_await std::move(preview);
    }
    if (guard)
        m_entry->setFocus(Qt::OtherFocusReason);
}

Q_DECLARE_LOGGING_CATEGORY(lcPos)

namespace {

// What the merchant reads after "Printing error:": what the printing met, else the kit's wording.
Wording printFailureWording(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TicketPrintFailure& e) {
        return [problem = e.problem(), printer = e.printer()](const i18n::Translations& t) {
            const auto& ticket = t.app().pos().ticket();
            switch (problem) {
            case TicketPrintProblem::noStore:
                return ticket.noStoreSelected();
            case TicketPrintProblem::noFont:
                return ticket.ticketFontNotLoaded();
            case TicketPrintProblem::noPrinter:
                return ticket.noPrinterFound();
            case TicketPrintProblem::printerGone:
                return ticket.printerNotFound(printer);
            case TicketPrintProblem::notInstalled:
                break;
            }
            return ticket.printingNotAvailable();
        };
    } catch (...) {
        return failureWording(failure);
    }
}

}  // namespace

QCoro::Task<> POSView::printOrderTicket(Order order)
{
    try {
        const Store* current = store();
        if (!current)
            throw TicketPrintFailure(TicketPrintProblem::noStore, "No store selected");
        const std::optional<QString> family = registerTicketFont(m_fontData);
        if (!family)
            throw TicketPrintFailure(TicketPrintProblem::noFont, "the ticket font is not loaded");
        const i18n::Translations& texts = RootScope::translationsOf(this);
        const TicketData data = ticketData(order, *current, texts);
        const QString thankYou = texts.app().pos().ticket().thankYouForShoppingWithUs();
        const QPageLayout page = ticketPageLayout(data, *family, thankYou);
        TicketPainter paint = ticketPainter(data, *family, thankYou);
        if (m_skipPrintDialog) {
            const std::optional<QString> printer = choosePrinter(m_options.printers->printers());
            if (!printer)
                throw TicketPrintFailure(TicketPrintProblem::noPrinter, "no printer found");
            m_options.printers->print(*printer, page, paint);
        } else {
            m_options.printers->openDialog(this, page, std::move(paint));
        }
    } catch (const std::exception& error) {
        qCWarning(lcPos).noquote() << "Printing failed:" << QString::fromUtf8(error.what());
        notify([why = printFailureWording(std::current_exception())](const i18n::Translations& texts) {
            return texts.app().pos().ticket().printFailed(why.in(texts));
        }, int(PosSnack::error));
    }
    co_return;
}

}  // namespace selvo::ui::pos
