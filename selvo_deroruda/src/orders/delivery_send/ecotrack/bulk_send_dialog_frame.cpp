#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_dialog_frame.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_order_cards.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(bulkDialogLog, "selvo.ui.bulkSendDialog")

const QColor kBulkOrange(0xEF, 0x6C, 0x00);

// One counter: icon, count in bold, small label, on a tinted card.
class SummaryCard final : public QWidget {
public:
    SummaryCard(const QString& name, Glyph icon, QString label, QColor color)
        : m_icon(std::move(icon)), m_label(std::move(label)), m_color(color)
    {
        setObjectName(name);
        setFixedHeight(64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setValue(int value)
    {
        if (value == m_value)
            return;
        m_value = value;
        update();
    }
    [[nodiscard]] int value() const { return m_value; }
    void setLabel(const QString& label)
    {
        if (label == m_label)
            return;
        m_label = label;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(roundedRect(box, 10), withOpacity(m_color, 0.1));
        paintGlyph(p, QRectF(0, 6, width(), 18), m_icon, m_color, 16);
        QFont bold = font();
        bold.setPixelSize(16);
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(m_color);
        p.drawText(QRectF(0, 24, width(), 20), Qt::AlignCenter, QString::number(m_value));
        QFont small = font();
        small.setPixelSize(11);
        p.setFont(small);
        p.drawText(QRectF(0, 44, width(), 16), Qt::AlignCenter, m_label);
    }

private:
    Glyph m_icon;
    QString m_label;
    QColor m_color;
    int m_value = 0;
};

class BulkSendDialog final : public QWidget {
public:
    explicit BulkSendDialog(std::unique_ptr<BulkDialogCourier> courier) : m_courier(std::move(courier))
    {
        setObjectName(m_courier->name() + QStringLiteral("BulkSendDialog"));
        setAttribute(Qt::WA_StyledBackground);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
    }

    [[nodiscard]] BulkSendCore* state() const { return m_state.get(); }

    [[nodiscard]] QSize sizeHint() const override
    {
        if (!m_state)
            return {360, 140};
        const QWidget* w = window();
        return {600, std::max(420, int((w ? w->height() : 800) * 0.6))};
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Polish && !m_started && isPlacedInWindow(this)) {
            m_started = true;
            // Escape closes as the close button does: not while a send runs.
            if (Route* route = Route::of(this))
                route->setEscapeHandler([this] {
                    if (!m_state || !m_state->isSending())
                        closeDialog();
                });
            buildLoading();
            load();
        }
        if (e->type() == QEvent::LanguageChange && m_state)
            render();
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = RootScope::themeOf(this);
        p.fillPath(roundedRect(QRectF(rect()), 16), theme.colors.surface);
        if (m_header) {
            QPainterPath top = roundedRect(QRectF(0, 0, width(), m_header->height() + 16), 16);
            QPainterPath cut;
            cut.addRect(QRectF(0, m_header->height(), width(), 16));
            p.fillPath(top.subtracted(cut), theme.colors.primaryContainer);
        }
    }

private:
    // One of the courier's texts on `label`, read again on a language switch
    // (the screens before the rows; those render again from the state).
    void showCourierText(QLabel* label, QString BulkDialogTexts::*text)
    {
        showInLanguage(label, this, [this, label, text](const i18n::Translations&) {
            label->setText(m_courier->texts(this, nullptr).*text);
        });
    }

    void clearBody()
    {
        retireLayoutItems(m_column);
        m_header = nullptr;
    }

    void buildLoading()
    {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("bulkLoading"));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(24, 24, 24, 24);
        row->setSpacing(12);
        auto* logo = new SelvoAnimatedLogo({});
        logo->setFixedSize(20, 20);
        row->addWidget(logo);
        auto* text = new QLabel;
        text->setObjectName(QStringLiteral("bulkLoadingText"));
        showCourierText(text, &BulkDialogTexts::preparing);
        row->addWidget(text, 1);
        m_column->addWidget(box);
    }

    QCoro::Task<> load()
    {
        QPointer<BulkSendDialog> guard(this);
        std::unique_ptr<BulkSendCore> state;
        std::exception_ptr failure;
        try {
            state = co_await m_courier->createState();
        } catch (const std::exception& e) {
            qCWarning(bulkDialogLog) << "Bulk send: failed to build the requests" << e.what();
            failure = std::current_exception();
        }
        if (!guard)
            co_return;
        clearBody();
        if (!state) {
            buildLoadError(failure);
            co_return;
        }
        m_state = std::move(state);
        buildLoaded();
        connect(m_state.get(), &BulkSendCore::changed, this, [this] { render(); });
        render();
        if (Route* route = Route::of(this))
            route->relayout();
    }

    void buildLoadError(const std::exception_ptr& failure)
    {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("bulkLoadError"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(24, 20, 24, 16);
        auto* title = new QLabel;
        title->setObjectName(QStringLiteral("bulkLoadErrorTitle"));
        showCourierText(title, &BulkDialogTexts::loadError);
        QFont font = title->font();
        font.setPixelSize(18);
        title->setFont(font);
        column->addWidget(title);
        auto* text = new QLabel;
        text->setObjectName(QStringLiteral("bulkLoadErrorText"));
        if (failure)
            showWording(text, deliveryFailureWording(failure, QStringLiteral("\n")), this);
        text->setWordWrap(true);
        column->addWidget(text);
        auto* close = new QPushButton;
        close->setObjectName(QStringLiteral("bulkLoadErrorClose"));
        showWording(close, [](const i18n::Translations& t) { return t.app().general().close(); }, this);
        close->setProperty("variant", QStringLiteral("text"));
        connect(close, &QPushButton::clicked, this, [this] { closeDialog(); });
        column->addWidget(close, 0, Qt::AlignRight);
        m_column->addWidget(box);
    }

    void buildLoaded()
    {
        const Theme& theme = RootScope::themeOf(this);
        m_header = new QWidget;
        m_header->setObjectName(QStringLiteral("bulkHeader"));
        auto* header = new QHBoxLayout(m_header);
        header->setContentsMargins(20, 16, 12, 16);
        header->addWidget(new GlyphView(icons::rounded("send", true), theme.colors.onPrimaryContainer, 24));
        auto* titles = new QVBoxLayout;
        const BulkDialogTexts t = m_courier->texts(this, m_state.get());
        m_title = new QLabel(t.title);
        m_title->setObjectName(QStringLiteral("bulkTitle"));
        m_title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        QFont titleFont = m_title->font();
        titleFont.setPixelSize(18);
        titleFont.setBold(true);
        m_title->setFont(titleFont);
        titles->addWidget(m_title);
        m_subtitle = new QLabel(t.subtitle);
        m_subtitle->setObjectName(QStringLiteral("bulkSubtitle"));
        m_subtitle->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        titles->addWidget(m_subtitle);
        header->addLayout(titles, 1);
        m_close = new QToolButton;
        m_close->setObjectName(QStringLiteral("bulkClose"));
        m_close->setIcon(glyphIcon(icons::close(), theme.colors.onPrimaryContainer, 20));
        m_close->setAutoRaise(true);
        connect(m_close, &QToolButton::clicked, this, [this] { closeDialog(); });
        header->addWidget(m_close);
        m_column->addWidget(m_header);

        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(16, 8, 16, 12);
        column->setSpacing(10);
        m_progress = new QProgressBar;
        m_progress->setObjectName(QStringLiteral("bulkProgress"));
        m_progress->setFixedHeight(4);
        m_progress->setTextVisible(false);
        m_progress->setRange(0, 1000);
        column->addWidget(m_progress);
        m_sendingLine = new QLabel;
        m_sendingLine->setObjectName(QStringLiteral("bulkSendingLine"));
        m_sendingLine->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        column->addWidget(m_sendingLine);

        auto* counters = new QHBoxLayout;
        counters->setSpacing(8);
        m_pendingCard = new SummaryCard(QStringLiteral("countPending"), icons::rounded("schedule"),
                                        t.pending, theme.colors.onSurfaceVariant);
        m_successCard = new SummaryCard(QStringLiteral("countSuccess"), icons::rounded("check_circle"),
                                        t.sent, QColor(0x2E, 0x7D, 0x32));
        m_failedCard = new SummaryCard(QStringLiteral("countFailed"), icons::rounded("error"), t.failed,
                                       QColor(0xD3, 0x2F, 0x2F));
        m_skippedCard = new SummaryCard(QStringLiteral("countSkipped"), icons::rounded("skip_next", true),
                                        t.skipped, kBulkOrange);
        for (auto* card : {m_pendingCard, m_successCard, m_failedCard, m_skippedCard})
            counters->addWidget(card, 1);
        column->addLayout(counters);

        auto* retryGlobal = new QPushButton(glyphIcon(icons::rounded("refresh"), theme.colors.error, 16),
                                            t.retry);
        retryGlobal->setObjectName(QStringLiteral("globalRetry"));
        retryGlobal->setProperty("variant", QStringLiteral("text"));
        connect(retryGlobal, &QPushButton::clicked, this, [this] { m_state->retryAllFailed(); });
        m_globalError = new AlertCard({.icon = icons::error(), .color = theme.colors.error, .trailing = retryGlobal});
        m_globalError->setObjectName(QStringLiteral("bulkGlobalError"));
        column->addWidget(m_globalError);

        m_model = new BulkRowsModel(m_state.get(), this);
        m_delegate = new OrderCardDelegate(this);
        m_delegate->onEdit = [this](int row) { editOrder(row, false); };
        m_delegate->onRetry = [this](int row) { editOrder(row, true); };
        m_delegate->onCopyTracking = [this](int row) { copyTracking(row); };
        m_list = new OrderCardList;
        m_list->setObjectName(QStringLiteral("bulkOrderList"));
        m_list->setModel(m_model);
        m_list->setItemDelegate(m_delegate);
        m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_list->setSelectionMode(QAbstractItemView::NoSelection);
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setMouseTracking(true);
        m_list->viewport()->setAutoFillBackground(false);
        column->addWidget(m_list, 1);

        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addStretch(1);
        m_cancelOrClose = new QPushButton;
        m_cancelOrClose->setObjectName(QStringLiteral("bulkCancelOrClose"));
        m_cancelOrClose->setProperty("variant", QStringLiteral("text"));
        connect(m_cancelOrClose, &QPushButton::clicked, this, [this] {
            if (m_state->isProcessing())
                m_state->cancel();
            else
                closeDialog();
        });
        m_retryFailed = new QPushButton;
        m_retryFailed->setObjectName(QStringLiteral("bulkRetryFailed"));
        m_retryFailed->setProperty("variant", QStringLiteral("outlined"));
        m_retryFailed->setIcon(glyphIcon(icons::rounded("refresh"), theme.colors.primary, 18));
        connect(m_retryFailed, &QPushButton::clicked, this, [this] { m_state->retryAllFailed(); });
        m_send = new QPushButton;
        m_send->setObjectName(QStringLiteral("bulkSend"));
        m_send->setProperty("variant", QStringLiteral("filled"));
        connect(m_send, &QPushButton::clicked, this, [this] { m_state->sendAll(); });
        actions->addWidget(m_cancelOrClose);
        actions->addWidget(m_retryFailed);
        actions->addWidget(m_send);
        column->addLayout(actions);
        m_column->addWidget(body, 1);
    }

    void render()
    {
        if (!m_state)
            return;
        const Theme& theme = RootScope::themeOf(this);
        const BulkDialogTexts t = m_courier->texts(this, m_state.get());
        const BulkSendCore& s = *m_state;
        const bool busy = s.isProcessing();
        // A row sent alone keeps the dialog too: Cancel stops a batch only.
        const bool singleOnly = s.isSending() && !busy;
        m_batchRan = m_batchRan || busy;
        m_close->setEnabled(!s.isSending());
        m_cancelOrClose->setEnabled(!singleOnly);
        m_progress->setVisible(busy);
        m_progress->setValue(int(s.progress() * 1000));
        m_sendingLine->setVisible(busy);
        // The header and the counters' labels too: a language switch renders again.
        m_title->setText(t.title);
        m_subtitle->setText(t.subtitle);
        m_sendingLine->setText(t.sendingLine);
        m_pendingCard->setLabel(t.pending);
        m_successCard->setLabel(t.sent);
        m_failedCard->setLabel(t.failed);
        m_skippedCard->setLabel(t.skipped);
        m_pendingCard->setValue(s.pendingCount());
        m_successCard->setValue(s.successCount());
        m_failedCard->setValue(s.failedCount());
        m_skippedCard->setValue(s.skippedCount());
        const std::optional<std::string> failure = s.globalError(storesTexts(this));
        m_globalError->setVisible(failure.has_value());
        if (failure)
            m_globalError->setTitle(elidedInOwnDirection(QFontMetricsF(font()), QString::fromStdString(*failure), 420));
        m_cancelOrClose->setText(busy ? t.cancel : t.close);
        m_retryFailed->setVisible(s.hasRetryableOrders() && !busy);
        m_retryFailed->setText(t.retryFailed);
        m_send->setEnabled(s.canSend());
        m_send->setText(t.send);
        m_send->setIcon(busy ? QIcon() : glyphIcon(icons::rounded("send", true), theme.colors.onPrimary, 18));
        m_delegate->setTexts({t.retry, t.copyTracking, t.noName});
        m_list->viewport()->update();
        holdWhileSending(s.isSending());
    }

    // While a send runs the route stays: a store switch or a page left waits
    // for its answers, then closes it. The end of a batch, or of any send once
    // the page was left, is told where the dialog stood, else over its window.
    void holdWhileSending(bool sending)
    {
        if (sending == m_held)
            return;
        m_held = sending;
        if (sending) {
            m_told = OutcomePlace(this);
            setRouteWorking(this, true);
            return;
        }
        const bool left = pageLeftUnder(this);
        setRouteWorking(this, false);  // a route left by its page closes now
        if (std::exchange(m_batchRan, false) || left)
            tellOutcome();
    }

    void tellOutcome()
    {
        QWidget* place = m_told.get();
        if (!place)
            return;
        const BulkDialogTexts t = m_courier->texts(this, m_state.get());
        const int sent = m_state->successCount();
        const int failed = m_state->failedCount();
        if (failed == 0 && sent > 0)
            showSnackBar(place, t.allSent, {.backgroundColor = QColor(0x2E, 0x7D, 0x32)});
        else if (failed > 0)
            showSnackBar(place, t.someFailed, {.backgroundColor = kBulkOrange});
    }

    QCoro::Task<> editOrder(int row, bool andSend)
    {
        const std::size_t index = std::size_t(row);
        if (!m_state->canEdit(index))
            co_return;
        co_await m_courier->editRow(this, *m_state, index, andSend);
    }

    void copyTracking(int row)
    {
        const auto& tracking = m_state->row(std::size_t(row)).trackingCode;
        if (!tracking)
            return;
        if (UrlLauncher* launcher = UrlLauncher::of(this))
            launcher->copyText(QString::fromStdString(*tracking));
        showSnackBar(this, m_courier->texts(this, m_state.get()).trackingCopied,
                     {.duration = std::chrono::milliseconds(1000)});
    }

    void closeDialog()
    {
        if (Route* route = Route::of(this))
            route->dismiss();
    }

    std::unique_ptr<BulkDialogCourier> m_courier;
    std::unique_ptr<BulkSendCore> m_state;
    bool m_started = false;
    bool m_held = false;      // the route waits for a send
    bool m_batchRan = false;  // a batch ran since the hold began
    OutcomePlace m_told;
    QVBoxLayout* m_column;
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_close = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_sendingLine = nullptr;
    SummaryCard* m_pendingCard = nullptr;
    SummaryCard* m_successCard = nullptr;
    SummaryCard* m_failedCard = nullptr;
    SummaryCard* m_skippedCard = nullptr;
    AlertCard* m_globalError = nullptr;
    BulkRowsModel* m_model = nullptr;
    OrderCardDelegate* m_delegate = nullptr;
    OrderCardList* m_list = nullptr;
    QPushButton* m_cancelOrClose = nullptr;
    QPushButton* m_retryFailed = nullptr;
    QPushButton* m_send = nullptr;
};

}  // namespace

QCoro::Task<> showBulkSendDialogFrame(QWidget* context, std::unique_ptr<BulkDialogCourier> courier)
{
    const QString name = courier->name();
    auto* dialog = new BulkSendDialog(std::move(courier));
    Route::Options options;
    options.barrierDismissible = false;
    options.escapeDismisses = false;
    auto* route = new DialogRoute(options, dialog);
    route->setObjectName(name + QStringLiteral("BulkSendRoute"));
    route->open(OverlayHost::rootOf(context));
    auto result = route->result<bool>();
    co_await result;
}

}  // namespace selvo::ui
