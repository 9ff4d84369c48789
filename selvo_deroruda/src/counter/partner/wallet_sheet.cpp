#include "selvo_deroruda/src/counter/partner/wallet_sheet.h"

#include "selvo/core/list_response.h"
#include "selvo/core/page_counts.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/partner/partner_rules.h"
#include "selvo_deroruda/src/counter/partner/send_money_parts.h"
#include "selvo_deroruda/src/counter/wallet/payment_method_dialog.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QDateTime>
#include <QLoggingCategory>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace selvo::ui::partner {

TransferDirection transferDirection(const Transfer& transfer, const std::string& myId)
{
    if (transfer.debitAccountId == myId)
        return TransferDirection::outgoing;
    if (transfer.creditAccountId == myId)
        return TransferDirection::incoming;
    return TransferDirection::neither;
}

QString signedAmountText(double amount, bool outgoing)
{
    return QString::fromLatin1(outgoing ? "-" : "+") + QString::number(std::llround(amount));
}

QString localTimeText(const DateTime& at)
{
    return QDateTime::fromMSecsSinceEpoch(at.microsecondsSinceEpoch() / 1000)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

WalletRow transferRow(const Transfer& transfer, const std::string& myId, const i18n::Translations& texts,
                      const Theme& theme)
{
    const auto& types = texts.app().wallet().transferTypes();
    const auto& c = theme.colors;
    const TransferDirection direction = transferDirection(transfer, myId);
    const bool outgoing = direction == TransferDirection::outgoing;
    WalletRow row;
    auto colours = [&](const QColor& badge, const QColor& foreground) {
        row.badge = badge;
        row.badgeForeground = foreground;
    };
    const std::optional<TransferType> type = transfer.type.value();
    if (type == TransferType::deposit) {
        row.title = types.deposit();
        row.icon = icons::rounded("add_card");
        colours(c.tertiaryContainer, c.onTertiaryContainer);
    } else if (type == TransferType::aiGeneration) {
        row.title = types.aiGeneration();
        row.icon = icons::rounded("auto_awesome");
        colours(c.tertiaryContainer, c.onTertiaryContainer);
    } else if (type == TransferType::refund) {
        row.title = types.refund();
        row.icon = icons::rounded("undo");
        colours(c.primaryContainer, c.onPrimaryContainer);
    } else if (type == TransferType::userTransfer && direction == TransferDirection::outgoing) {
        row.title = types.userTransferSend();
        row.icon = icons::rounded("north_east");
        colours(c.errorContainer, c.onErrorContainer);
    } else if (type == TransferType::userTransfer && direction == TransferDirection::incoming) {
        row.title = types.userTransferReceive();
        row.icon = icons::rounded("south_west");
        colours(c.primaryContainer, c.onPrimaryContainer);
    } else if (type == TransferType::userTransfer) {
        row.title = types.userTransfer();
        row.icon = icons::rounded("swap_horiz");
        colours(c.secondaryContainer, c.onSecondaryContainer);
    } else {
        // Adjustments and types this build does not know.
        row.title = type == TransferType::adjustment ? types.adjustment() : types.userTransfer();
        row.icon = icons::rounded("tune");
        colours(c.secondaryContainer, c.onSecondaryContainer);
    }
    row.subtitle = localTimeText(transfer.createdAt);
    row.amount = signedAmountText(transfer.amount.toDouble(), outgoing);
    row.amountColor = outgoing ? c.error : c.primary;
    row.currency = dinarSymbol(texts);
    return row;
}

WalletRow depositRow(const Deposit& deposit, const QDateTime& now, const i18n::Translations& texts, const Theme& theme)
{
    const auto& status = texts.app().wallet().depositStatus();
    const auto& c = theme.colors;
    WalletRow row;
    row.title = texts.app().wallet().deposit() + QStringLiteral(" · ") +
                relativeTimeText(deposit.createdAt.toQDateTime(), now, texts);
    const std::optional<DepositStatus> value = deposit.status.value();
    if (value == DepositStatus::completed) {
        row = {.title = row.title, .chip = status.completed(), .icon = icons::rounded("check_circle"),
               .badge = c.primaryContainer, .badgeForeground = c.onPrimaryContainer, .amountColor = c.primary};
    } else if (value == DepositStatus::failed || value == DepositStatus::cancelled) {
        row = {.title = row.title, .chip = value == DepositStatus::failed ? status.failed() : status.cancelled(),
               .icon = icons::rounded("cancel"), .badge = c.errorContainer, .badgeForeground = c.onErrorContainer,
               .amountColor = c.error};
    } else {
        row = {.title = row.title, .chip = status.pending(), .icon = icons::rounded("schedule"),
               .badge = c.secondaryContainer, .badgeForeground = c.onSecondaryContainer, .amountColor = c.secondary};
    }
    row.chipColor = row.badgeForeground;
    row.subtitle = deposit.paymentMethod ? QString::fromStdString(*deposit.paymentMethod) : QString();
    row.amount = signedAmountText(deposit.amount.toDouble(), false);
    row.currency = currencyShown(deposit.currency, texts);
    return row;
}

void WalletRowsModel::setRows(std::vector<WalletRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int WalletRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WalletRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const WalletRow& row = m_rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return row.title;
    if (role == Qt::AccessibleTextRole)
        return row.title + QLatin1Char(' ') + row.amount + QLatin1Char(' ') + row.currency;
    return {};
}

namespace {

Q_LOGGING_CATEGORY(lcWalletSheet, "selvo.ui.partner.wallet")

constexpr int kRowHeight = 76;

// A card per row: badge at the start, title and subtitle (or status chip), the
// amount and its currency at the end.
class WalletRowDelegate final : public QStyledItemDelegate {
public:
    WalletRowDelegate(WalletRowsModel* model, QWidget* view) : QStyledItemDelegate(view), m_model(model), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {320, kRowHeight}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const WalletRow& row = m_model->rowAt(index.row());
        const Theme& theme = RootScope::themeOf(m_view);
        const Qt::LayoutDirection direction = m_view->layoutDirection();
        const bool rtl = direction == Qt::RightToLeft;
        const QRectF card = QRectF(option.rect).adjusted(0, 4, 0, -4);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = roundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12);
        p->fillPath(shape, theme.colors.surface);
        p->setPen(QPen(theme.colors.outlineVariant, 1));
        p->drawPath(shape);
        auto place = [&](QRectF r) { return mirrored(r.translated(card.topLeft()), card, direction); };

        const QRectF badge = place(QRectF(12, (card.height() - 44) / 2, 44, 44));
        p->setPen(Qt::NoPen);
        p->setBrush(row.badge);
        p->drawEllipse(badge);
        paintGlyph(*p, badge, row.icon, row.badgeForeground, 22, rtl);

        const double amountWidth = 110;
        const QRectF amount = place(QRectF(card.width() - 12 - amountWidth, 12, amountWidth, card.height() - 24));
        const int end = endSide(direction);
        const int start = startSide(direction);
        p->setPen(row.amountColor);
        p->setFont(theme.text.titleLarge.withWeight(700).font());
        // Isolated left to right, so the sign stays before the digits in Arabic.
        p->drawText(amount, end | Qt::AlignTop, QChar(0x2066) + row.amount + QChar(0x2069));
        p->setPen(theme.colors.onSurfaceVariant);
        p->setFont(theme.text.labelSmall.font());
        p->drawText(amount, end | Qt::AlignBottom, row.currency);

        const QRectF text = place(QRectF(68, 12, card.width() - 68 - amountWidth - 24, card.height() - 24));
        p->setPen(theme.colors.onSurface);
        p->setFont(theme.text.titleSmall.withWeight(600).font());
        const QFontMetrics titleMetrics(p->font());
        p->drawText(text, start | Qt::AlignTop, elidedInOwnDirection(QFontMetricsF(titleMetrics), row.title, int(text.width())));
        p->setFont(theme.text.labelSmall.font());
        const QFontMetrics small(p->font());
        double x = 0;
        if (!row.chip.isEmpty()) {
            p->setFont(theme.text.labelSmall.withWeight(700).font());
            const double w = QFontMetrics(p->font()).horizontalAdvance(row.chip) + 16;
            const QRectF chip = mirrored(QRectF(text.left(), text.bottom() - 20, w, 20), text, rtl ? direction : Qt::LeftToRight);
            p->setPen(Qt::NoPen);
            p->setBrush(withOpacity(row.badge, 0.3));
            p->drawRoundedRect(chip, 10, 10);
            p->setPen(row.chipColor);
            p->drawText(chip, Qt::AlignCenter, row.chip);
            x = w + 8;
            p->setFont(theme.text.labelSmall.font());
        }
        if (!row.subtitle.isEmpty()) {
            p->setPen(theme.colors.onSurfaceVariant);
            QRectF sub = text.adjusted(rtl ? 0 : x, 0, rtl ? -x : 0, 0);
            p->drawText(sub, start | Qt::AlignBottom, elidedInOwnDirection(QFontMetricsF(small), row.subtitle, int(sub.width())));
        }
        p->restore();
    }

private:
    WalletRowsModel* m_model;
    QWidget* m_view;
};

template <typename L>
bool hasMoreAfter(const L& answer)
{
    if (!answer.currentPage)
        return true;
    const std::int64_t perPage = answer.perPage.value_or(15);
    return pagesEndBefore(*answer.currentPage, perPage, answer.total.value_or(0));
}

}  // namespace

WalletSheet::WalletSheet(User user, Options options, QWidget* parent)
    : QWidget(parent)
    , m_user(std::move(user))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("walletSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    if (m_options.card)
        column->addWidget(m_options.card(this));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    const Theme& theme = RootScope::themeOf(this);
    m_depositButton = new GlyphButton(QStringLiteral("walletDeposit"), "filled", icons::rounded("add"), theme.colors.onPrimary, this);
    m_depositButton->setMinimumHeight(40);
    connect(m_depositButton, &QPushButton::clicked, this, [this] { runDeposit(); });
    buttons->addWidget(m_depositButton, 1);
    if (m_options.send) {
        m_sendButton = new GlyphButton(QStringLiteral("walletSend"), "outlined", icons::rounded("send", true),
                                       theme.colors.primary, this);
        m_sendButton->setMinimumHeight(40);
        connect(m_sendButton, &QPushButton::clicked, this, [this] { runSend(); });
        buttons->addWidget(m_sendButton, 1);
    }
    column->addLayout(buttons);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("walletTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    column->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    m_transferList = buildList(QStringLiteral("transfers"), icons::rounded("receipt_long"), [this] { loadTransfers(true); });
    m_depositList = buildList(QStringLiteral("deposits"), icons::rounded("savings"), [this] { loadDeposits(true); });
    m_pages->addWidget(m_transferList.stack);
    m_pages->addWidget(m_depositList.stack);
    column->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 10px; border: none; border-bottom: 3px solid transparent; }"
                                         "QTabBar::tab:selected { color: %1; border-bottom: 3px solid %1; font-weight: 600; }")
                              .arg(theme.colors.primary.name()));
    renderTexts();
    reload();
}

WalletSheet::ListView WalletSheet::buildList(const QString& name, const Glyph& emptyIcon, std::function<void()> onMore)
{
    ListView list;
    list.stack = new QStackedWidget;
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(new CircularProgress(spinnerPage), 0, Qt::AlignCenter);
    list.stack->addWidget(spinnerPage);

    auto* rowsPage = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rowsPage);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    list.model = new WalletRowsModel(rowsPage);
    list.view = new QListView(rowsPage);
    list.view->setObjectName(name + QStringLiteral("List"));
    list.view->setModel(list.model);
    list.view->setItemDelegate(new WalletRowDelegate(list.model, list.view));
    list.view->setFrameShape(QFrame::NoFrame);
    list.view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.view->setSelectionMode(QAbstractItemView::NoSelection);
    list.view->setUniformItemSizes(true);
    list.view->viewport()->setAutoFillBackground(false);
    rowsLayout->addWidget(list.view, 1);
    list.more = new GlyphButton(name + QStringLiteral("LoadMore"), "outlined", icons::rounded("expand_more"),
                                RootScope::themeOf(this).colors.primary, rowsPage);
    list.more->setFixedHeight(40);
    connect(list.more, &QPushButton::clicked, this, std::move(onMore));
    rowsLayout->addWidget(list.more);
    list.stack->addWidget(rowsPage);

    list.empty = new QWidget;
    list.empty->setObjectName(name + QStringLiteral("Empty"));
    auto* emptyLayout = new QVBoxLayout(list.empty);
    emptyLayout->addStretch();
    auto* badge = new QLabel(list.empty);
    const Theme& theme = RootScope::themeOf(this);
    badge->setPixmap(glyphIcon(emptyIcon, theme.colors.primary, 40).pixmap(40, 40));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(80, 80);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 40px;").arg(theme.colors.primaryContainer.name()));
    emptyLayout->addWidget(badge, 0, Qt::AlignHCenter);
    for (const char* part : {"Title", "Line"}) {
        auto* label = new QLabel(list.empty);
        label->setObjectName(name + QLatin1String(part));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        emptyLayout->addWidget(label);
    }
    emptyLayout->addStretch();
    list.stack->addWidget(list.empty);
    return list;
}

void WalletSheet::renderTexts()
{
    const auto& texts = RootScope::translationsOf(this).app().wallet();
    m_depositButton->setLabel(texts.deposit());
    if (m_sendButton)
        m_sendButton->setLabel(texts.send());
    m_tabs->setTabText(0, texts.transfers());
    m_tabs->setTabText(1, texts.deposits());
    auto setLabel = [this](const QString& name, const QString& text) {
        if (auto* label = findChild<QLabel*>(name))
            label->setText(text);
    };
    setLabel(QStringLiteral("transfersTitle"), texts.noTransfersYet());
    setLabel(QStringLiteral("transfersLine"), texts.allYourTransfersWillAppearHere());
    setLabel(QStringLiteral("depositsTitle"), texts.noDepositsYet());
    setLabel(QStringLiteral("depositsLine"), texts.allYourDepositsWillAppearHere());
    render();
}

void WalletSheet::render()
{
    const auto& texts = RootScope::translationsOf(this);
    const Theme& theme = RootScope::themeOf(this);
    const std::string me = [this] {
        const AuthBloc* auth = AuthBloc::of(this);
        return auth && auth->currentUser() ? auth->currentUser()->id : std::string();
    }();
    auto show = [&](ListView& list, bool loading, bool hasMore, std::vector<WalletRow> rows) {
        const bool any = !rows.empty();
        list.model->setRows(std::move(rows));
        showStackPage(list.stack, list.stack->widget(loading && !any ? 0 : any ? 1 : 2));
        list.more->setVisible(hasMore);
        list.more->setEnabled(!loading);
        list.more->setLabel(loading ? texts.app().wallet().loading() : texts.app().wallet().loadMore());
        list.more->setBusy(loading);
    };
    std::vector<WalletRow> transferRows;
    for (const Transfer& transfer : m_transfers.items)
        transferRows.push_back(transferRow(transfer, me, texts, theme));
    show(m_transferList, m_transfers.loading, m_transfers.hasMore, std::move(transferRows));
    std::vector<WalletRow> depositRows;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Deposit& deposit : m_deposits.items)
        depositRows.push_back(depositRow(deposit, now, texts, theme));
    show(m_depositList, m_deposits.loading, m_deposits.hasMore, std::move(depositRows));
}

void WalletSheet::reload()
{
    loadTransfers();
    loadDeposits();
}

QCoro::Task<> WalletSheet::loadTransfers(bool loadMore)
{
    if (m_transfers.loading) {
        // One request at a time: a reload asked for meanwhile runs after it.
        m_transfers.reloadAfter |= !loadMore;
        co_return;
    }
    QPointer<WalletSheet> guard(this);
    m_transfers.loading = true;
    if (!loadMore) {
        m_transfers.page = 1;
        m_transfers.items.clear();
    }
    const int page = loadMore ? m_transfers.page + 1 : 1;
    render();
    std::optional<ListResponse<Transfer>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await m_options.calls->listTransfers(page, QString::fromStdString(m_user.id));
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_transfers.loading = false;
    if (std::exchange(m_transfers.reloadAfter, false)) {
        // The answer is older than what the reload was asked for.
        loadTransfers();
        co_return;
    }
    if (!answer) {
        qCDebug(lcWalletSheet).noquote() << "Error loading transfers: " + errorTextForm(failure);
        showSnackBar(this, [why = failureWording(failure)](const i18n::Translations& t) {
            return t.g().labelled(t.app().wallet().errorLoadingTransfers(), why.in(t));
        });
        render();
        co_return;
    }
    const bool more = hasMoreAfter(*answer);
    qCDebug(lcWalletSheet).noquote() << QStringLiteral("Transfers loaded: page=%1, count=%2, total=%3, hasMore=%4")
                              .arg(page)
                              .arg(answer->data.size())
                              .arg(answer->total.value_or(0))
                              .arg(more ? "true" : "false");
    for (Transfer& transfer : answer->data)
        m_transfers.items.push_back(std::move(transfer));
    m_transfers.page = answer->currentPage ? int(*answer->currentPage) : page;
    m_transfers.hasMore = more;
    render();
}

QCoro::Task<> WalletSheet::loadDeposits(bool loadMore)
{
    if (m_deposits.loading) {
        // One request at a time: a reload asked for meanwhile runs after it.
        m_deposits.reloadAfter |= !loadMore;
        co_return;
    }
    QPointer<WalletSheet> guard(this);
    m_deposits.loading = true;
    if (!loadMore) {
        m_deposits.page = 1;
        m_deposits.items.clear();
    }
    const int page = loadMore ? m_deposits.page + 1 : 1;
    render();
    std::optional<ListResponse<Deposit>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await m_options.calls->listDeposits(page, m_user.id);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_deposits.loading = false;
    if (std::exchange(m_deposits.reloadAfter, false)) {
        // The answer is older than what the reload was asked for.
        loadDeposits();
        co_return;
    }
    if (!answer) {
        qCDebug(lcWalletSheet).noquote() << "Error loading deposits: " + errorTextForm(failure);
        showSnackBar(this, [why = failureWording(failure)](const i18n::Translations& t) {
            return t.g().labelled(t.app().wallet().errorLoadingDeposits(), why.in(t));
        });
        render();
        co_return;
    }
    for (Deposit& deposit : answer->data)
        m_deposits.items.push_back(std::move(deposit));
    m_deposits.page = answer->currentPage ? int(*answer->currentPage) : page;
    m_deposits.hasMore = hasMoreAfter(*answer);
    render();
}

// A flow that fails once its money moved (the session read again after it
// refused) still leaves the lists read again.
QCoro::Task<> WalletSheet::runDeposit()
{
    QPointer<WalletSheet> guard(this);
    PaymentWizardOptions wizard{.calls = m_options.calls->wallet};
    try {
        if (m_options.deposit)
            co_await m_options.deposit(this);
        else
            co_await showPaymentMethodDialog(this, std::move(wizard));
    } catch (...) {
        qCWarning(lcWalletSheet).noquote() << "Deposit flow failed: " + errorTextForm(std::current_exception());
    }
    if (guard)
        reload();
}

QCoro::Task<> WalletSheet::runSend()
{
    QPointer<WalletSheet> guard(this);
    try {
        co_await m_options.send(this);
    } catch (...) {
        qCWarning(lcWalletSheet).noquote() << "Send flow failed: " + errorTextForm(std::current_exception());
    }
    if (guard)
        reload();
}

void WalletSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    renderTexts();  // built before it was placed under the scope's language
}

void WalletSheet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        renderTexts();
}

void WalletSheet::takeUser(const User& user)
{
    if (user.id != m_user.id || user.wallet == m_user.wallet)
        return;
    m_user = user;
    reload();
}

void openWalletSheet(QWidget* context, WalletSheet::Options options)
{
    const AuthBloc* auth = AuthBloc::of(context);
    if (!auth || !auth->currentUser() || !options.calls->featureActive("wallet"))
        return;
    auto* sheet = new WalletSheet(*auth->currentUser(), std::move(options));
    QObject::connect(auth, &AuthBloc::currentUserChanged, sheet, [sheet, auth] {
        if (auth->currentUser())
            sheet->takeUser(*auth->currentUser());
    });
    auto* content = new StandardPanelContent(sheet, {.mode = PanelMode::automatic, .showCloseButton = true, .expandChild = true});
    openPanel(context, content, {.mode = PanelMode::automatic});
}

}  // namespace selvo::ui::partner
