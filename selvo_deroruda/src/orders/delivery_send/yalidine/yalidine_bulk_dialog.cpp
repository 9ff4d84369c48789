#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_dialog.h"

#include "selvo/core/http_types.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_rows_view.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_send.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_edit_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_places.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_errors.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr milliseconds kBackgroundTimeout{10000};

QLabel* bulkLabel(const QString& name, QWidget* parent = nullptr)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The bulk dialog: header, notices, summary, progress, the painted rows, the
// errors card and the buttons, drawn from one YalidineBulkSend.
class YalidineBulkDialog final : public QWidget {
public:
    YalidineBulkDialog(YalidineBulkSend* bulk, DeliveryCallsRef calls, QPointer<QWidget> caller, QWidget* parent)
        : QWidget(parent), m_bulk(bulk), m_calls(std::move(calls)), m_caller(std::move(caller))
    {
        setObjectName(QStringLiteral("yalidineBulkDialog"));
        bulk->setParent(this);
        build();
        connect(bulk, &YalidineBulkSend::changed, this, [this] { render(); });
        render();
    }

    [[nodiscard]] YalidineBulkSend* bulk() const { return m_bulk; }
    [[nodiscard]] YalidineBulkRowsView* rowsView() const { return m_rows; }

    // Not while a send runs: its outcome shows here.
    void dismiss()
    {
        if (m_bulk->isSending())
            return;
        if (Route* route = Route::of(this))
            route->dismiss();
    }

    void startSending()
    {
        if (m_bulk->sendingAll())
            return;
        m_bulk->sendOrders();
    }

    QCoro::Task<> editRow(int index, bool resend)
    {
        const i18n::Translations& tr = i18n::translationsOf(this);
        const YalidineBulkRow row = m_bulk->rows()[std::size_t(index)];
        const QString id = QString::fromStdString(row.order.id);
        QPointer<YalidineBulkDialog> guard(this);
        // Named values and the task in a statement of its own: GCC 12 destroys
        // the temporaries of a co_await expression twice.
        const Glyph glyph = icons::rounded("send");
        // Read from the texts, so the open form follows a language change.
        Wording action = [](const i18n::Translations& t) { return t.ordersView().dialogs().ecotrack().saveChanges(); };
        Wording title = [id](const i18n::Translations& t) { return t.ordersView().dialogs().ecotrack().editOrder(id); };
        if (resend) {
            action = [](const i18n::Translations& t) { return t.ordersView().dialogs().ecotrack().confirmAndSend(); };
            title = [id](const i18n::Translations& t) { return t.ordersView().dialogs().ecotrack().editAndSendOrder(id); };
        }
        // The row's error in the language of the moment (its line may be the app's own).
        std::optional<LaravelValidationError> error = row.error;
        if (error && row.message)
            error = LaravelValidationError(row.message->in(tr).toStdString(), error->errors());
        auto editing = showEditYalidineOrder(this, glyph, action, row.request, error, row.order, m_bulk->store(),
                                             title, m_calls);
        std::optional<YalidineOrderCreateRequest> edited = co_await std::move(editing);
        if (!guard || !edited)
            co_return;
        if (resend)
            co_await m_bulk->resendSingleOrder(std::size_t(index), std::move(*edited));
        else
            m_bulk->editOrder(std::size_t(index), std::move(*edited));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24);
        p.fillPath(shape, theme.colors.surface);
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange && m_title)
            render();
    }

    // Sized by the window, not by the wrapped texts of its content.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override
    {
        const QWidget* w = window();
        return {std::min(640, w ? w->width() - 32 : 640), std::min(760, w ? w->height() - 32 : 760)};
    }

private:
    void build()
    {
        const Theme& theme = RootScope::themeOf(parentWidget());
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(20, 14, 12, 10);
        m_title = bulkLabel(QStringLiteral("yalidineBulkTitle"));
        m_title->setFont(theme.text.titleMedium.withWeight(600).font());
        header->addWidget(m_title, 1);
        m_close = new QToolButton;
        m_close->setObjectName(QStringLiteral("yalidineBulkClose"));
        m_close->setIcon(glyphIcon(icons::close(), theme.colors.onSurface, 20));
        connect(m_close, &QToolButton::clicked, this, [this] { dismiss(); });
        header->addWidget(m_close);
        column->addLayout(header);

        auto* top = new QVBoxLayout;
        top->setContentsMargins(20, 4, 20, 8);
        top->setSpacing(8);
        m_forced = bulkLabel(QStringLiteral("yalidineForcedFree"));
        m_forced->setStyleSheet(QStringLiteral("background: rgba(33,150,243,0.12); color: #1565C0; border-radius: 10px; padding: 8px;"));
        top->addWidget(m_forced);
        m_summary = bulkLabel(QStringLiteral("yalidineSummary"));
        m_summary->setTextFormat(Qt::RichText);
        m_summary->setContentsMargins(10, 6, 10, 6);
        m_summary->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 12px; padding: 4px;")
                                     .arg(withOpacity(theme.colors.outline, 0.4).name(QColor::HexArgb)));
        top->addWidget(m_summary);
        m_progressCard = new QWidget;
        m_progressCard->setObjectName(QStringLiteral("yalidineProgress"));
        auto* progressRow = new QHBoxLayout(m_progressCard);
        progressRow->setContentsMargins(0, 0, 0, 0);
        auto* logo = new SelvoAnimatedLogo;
        logo->setFixedSize(20, 20);
        progressRow->addWidget(logo);
        m_progressText = bulkLabel(QStringLiteral("yalidineProgressText"));
        progressRow->addWidget(m_progressText);
        m_progressBar = new QProgressBar;
        m_progressBar->setTextVisible(false);
        m_progressBar->setMaximumHeight(6);
        progressRow->addWidget(m_progressBar, 1);
        top->addWidget(m_progressCard);
        column->addLayout(top);

        m_rows = new YalidineBulkRowsView(m_bulk);
        m_rows->setMinimumHeight(220);
        connect(m_rows, &YalidineBulkRowsView::rowAction, this, [this](int row, YalidineRowAction action) {
            editRow(row, action == YalidineRowAction::resend);
        });
        auto* rowsBox = new QVBoxLayout;
        rowsBox->setContentsMargins(12, 0, 12, 0);
        rowsBox->addWidget(m_rows, 1);
        column->addLayout(rowsBox, 1);

        m_errors = bulkLabel(QStringLiteral("yalidineErrors"));
        m_errors->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 8px;")
                                    .arg(withOpacity(theme.colors.error, 0.08).name(QColor::HexArgb), theme.colors.error.name()));
        auto* errorsBox = new QVBoxLayout;
        errorsBox->setContentsMargins(20, 8, 20, 0);
        errorsBox->addWidget(m_errors);
        column->addLayout(errorsBox);

        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(20, 12, 20, 14);
        buttons->addStretch(1);
        m_cancel = new QPushButton;
        m_cancel->setObjectName(QStringLiteral("yalidineBulkCancel"));
        m_cancel->setProperty("variant", QStringLiteral("text"));
        connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(); });
        buttons->addWidget(m_cancel);
        m_start = new BusyButton(QString(), icons::rounded("send"));
        m_start->setObjectName(QStringLiteral("yalidineStartSending"));
        m_start->setProperty("variant", QStringLiteral("filled"));
        connect(m_start, &QPushButton::clicked, this, [this] { startSending(); });
        buttons->addWidget(m_start);
        column->addLayout(buttons);
    }


    void render()
    {
        const i18n::Translations& tr = i18n::translationsOf(this);
        const auto& e = tr.ordersView().dialogs().ecotrack();
        const auto& d = tr.ordersView().dialogs();
        const auto& y = tr.yalidine();
        const YalidineBulkSend& b = *m_bulk;
        m_title->setText(y.bulkSend().sendToYalidine());
        m_forced->setText(y.dialog().forceFreeShippingHasBeenEnabled());
        m_forced->setVisible(b.forceFree());

        double total = 0;
        for (const auto& row : b.rows())
            total += row.order.total.toDouble();
        const QString symbol = storeCurrencySymbol(b.store().configs, tr);
        QString summary = QStringLiteral("<div><b>%1</b></div><hr/><div>%2 %3</div><div>%4 %5</div>")
                              .arg(e.ordersSummary().toHtmlEscaped(), e.ordersCount().toHtmlEscaped())
                              .arg(b.rows().size())
                              .arg(d.totalAmount().toHtmlEscaped(),
                                   (QString::number(total, 'f', 2) + QLatin1Char(' ') + symbol).toHtmlEscaped());
        if (b.successCount() > 0 || b.failedCount() > 0)
            summary += QStringLiteral("<div>%1 <span style='color:#2E7D32'>%2</span></div><div>%3 <span style='color:%5'>%4</span></div>")
                           .arg(d.sentSuccessfully().toHtmlEscaped())
                           .arg(b.successCount())
                           .arg(d.sendFailed().toHtmlEscaped())
                           .arg(b.failedCount())
                           .arg(RootScope::themeOf(this).colors.error.name());
        m_summary->setText(summary);

        const bool sending = b.sendingAll();
        m_progressCard->setVisible(sending || b.startQueued());
        if (b.startQueued() && !sending) {
            m_progressText->setText(y.handover().waitingForResend());
            m_progressBar->setValue(0);
        } else {
            const int done = 0;  // one request: the rows arrive together
            m_progressText->setText(e.sending(done, b.batchSize()));
            m_progressBar->setRange(0, std::max(1, b.batchSize()));
            m_progressBar->setValue(done);
        }
        m_rows->rowsModel()->refresh();

        const QStringList lines = b.errorLines(tr);
        m_errors->setVisible(!lines.isEmpty());
        if (!lines.isEmpty()) {
            QStringList shown{e.errors()};
            for (int i = 0; i < std::min<int>(5, int(lines.size())); ++i)
                shown << QStringLiteral("• ") + lines[i].section(QLatin1Char('\n'), 0, 0);
            if (lines.size() > 5)
                shown << e.andMoreErrors(lines.size() - 5);
            m_errors->setText(shown.join(QLatin1Char('\n')));
        }
        m_cancel->setText(tr.app().general().cancel());
        m_cancel->setEnabled(!b.isSending());
        m_close->setEnabled(!b.isSending());
        m_start->setText(sending ? e.sending2() : e.startSending());
        m_start->setBusy(sending);
    }

    YalidineBulkSend* m_bulk;
    DeliveryCallsRef m_calls;
    QPointer<QWidget> m_caller;
    QLabel* m_title = nullptr;
    QLabel* m_forced = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_progressCard = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progressBar = nullptr;
    YalidineBulkRowsView* m_rows = nullptr;
    QLabel* m_errors = nullptr;
    QToolButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyButton* m_start = nullptr;
};

// The second preparation pass: refines rows still waiting, stopped after 10 s.
QCoro::Task<> yalidineBackgroundPass(QPointer<YalidineBulkSend> bulk, std::vector<Order> orders, Store store,
                                     YalidineBulkTexts texts, DeliveryCallsRef calls, Clock* clock)
{
    CancelToken token;
    auto timedOut = std::make_shared<bool>(false);
    clock->singleShot(kBackgroundTimeout, bulk.data(), [token, timedOut] {
        *timedOut = true;
        token.cancel();
    });
    std::vector<YalidineBulkRow> fresh;
    try {
        fresh = co_await initializeOrderStatesWithCityMatching(std::move(orders), std::move(store), std::move(texts),
                                                            std::move(calls), token);
    } catch (const RequestCancelled&) {
        qCInfo(yalidineSendLog) << "City matching timeout, proceeding without city matching";
        co_return;
    } catch (const std::exception& error) {
        qCInfo(yalidineSendLog) << "Background city matching failed:" << error.what();
        co_return;
    }
    if (*timedOut) {
        qCInfo(yalidineSendLog) << "City matching timeout, proceeding without city matching";
        co_return;
    }
    token.cancel();  // disarms nothing in flight; the timer finds the pass done
    if (bulk)
        bulk->applyBackgroundRows(fresh);
}

}  // namespace

QCoro::Task<> showBulkSendToYalidineDialog(QWidget* context, std::vector<Order> orders, Store store,
                                          DeliveryCallsRef calls)
{
    if (!context)
        co_return;
    QPointer<QWidget> guard(context);
    const i18n::Translations& tr = i18n::translationsOf(context);
    if (orders.empty()) {
        showInfoSnackBar(context, [](const i18n::Translations& t) {
            return t.yalidine().bulkSend().noOrdersSelected();
        });
        co_return;
    }
    if (!store.integrations.yalidine) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.yalidine().bulkSend().yalidineIsNotConnectedToStore();
        });
        co_return;
    }
    const YalidineBulkTexts texts = yalidineBulkTexts(tr);
    auto service = std::make_shared<YalidineDeliveryService>(*store.integrations.yalidine, calls->client);
    std::vector<YalidineBulkRow> rows;
    std::exception_ptr failure;
    try {
        rows = co_await initializeOrderStatesWithCityMatching(orders, store, texts, calls);
    } catch (const std::exception& error) {
        qCWarning(yalidineSendLog) << "Yalidine bulk rows not prepared:" << error.what();
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(context, yalidineRequestWording(failure));
        co_return;
    }
    auto* bulk = new YalidineBulkSend(store, std::move(rows), texts, service);
    bulk->setNoticeHandler([guard](YalidineBulkSend::Notice notice, const Wording& text) {
        if (!guard)
            return;
        if (notice == YalidineBulkSend::Notice::error)
            showErrorSnackBar(guard, text);
        else if (notice == YalidineBulkSend::Notice::success)
            showSuccessSnackBar(guard, text);
        else
            showInfoSnackBar(guard, text);
    });
    QWidget* window = context->window();
    auto* dialog = new YalidineBulkDialog(bulk, calls, guard, window);
    OverlayHost* host = OverlayHost::rootOf(context);
    Route::Options options;
    options.barrierDismissible = false;
    auto* route = new DialogRoute(options, dialog, QMargins(16, 16, 16, 16));
    route->setObjectName(QStringLiteral("yalidineBulkRoute"));
    route->setEscapeHandler([dialog = QPointer<YalidineBulkDialog>(dialog)] {
        if (dialog)
            dialog->dismiss();
    });
    route->open(host);
    broadcastLanguageChange(dialog);
    yalidineBackgroundPass(QPointer<YalidineBulkSend>(bulk), std::move(orders), std::move(store), texts, calls,
                           RootScope::clockOf(context));
    co_await route->result<bool>();
}

}  // namespace selvo::ui
