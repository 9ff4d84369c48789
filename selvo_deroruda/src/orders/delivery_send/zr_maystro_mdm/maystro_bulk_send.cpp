#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/maystro_bulk_send.h"

#include "selvo/delivery/maystro/maystro_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

std::vector<BulkSendRow> maystroRows(std::vector<Order> orders)
{
    std::vector<BulkSendRow> rows;
    for (auto& order : orders) {
        BulkSendRow row{.order = std::move(order)};
        std::optional<std::string> id;
        try {
            id = maystroDeliveryOrderId(row.order);
        } catch (const std::exception&) {
        }
        if (id)  // an empty id counts: the service refuses such an order
            row.status = BulkRowStatus::skipped;
        else if (handoverOutcomeOpen(row.order.id))
            row.status = BulkRowStatus::unknown;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The dialog: title, batch error, summary, one painted line per row, Close and Send.
class MaystroBulkDialog final : public QWidget {
public:
    MaystroBulkDialog(std::vector<Order> orders, Store store, DeliveryCallsRef calls)
    {
        setObjectName(QStringLiteral("maystroBulkSendDialog"));
        setAttribute(Qt::WA_StyledBackground);
        m_state = std::make_unique<MaystroBulkSendState>(std::move(orders), std::move(store), std::move(calls),
                                                         [this]() -> const i18n::Translations& { return storesTexts(this); });
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 16);
        column->setSpacing(8);
        m_title = new QLabel;
        QFont big = m_title->font();
        big.setPixelSize(20);
        m_title->setFont(big);
        column->addWidget(m_title);
        m_error = new QLabel;
        m_error->setObjectName(QStringLiteral("maystroBulkError"));
        m_error->setWordWrap(true);
        column->addWidget(m_error);
        m_summary = new QLabel;
        m_summary->setObjectName(QStringLiteral("maystroBulkSummary"));
        column->addWidget(m_summary);
        m_list = new QListWidget;
        m_list->setObjectName(QStringLiteral("maystroBulkRows"));
        m_list->setSelectionMode(QAbstractItemView::NoSelection);
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setIconSize(QSize(20, 20));
        m_list->setTextElideMode(Qt::ElideRight);
        m_list->setSpacing(4);
        m_list->viewport()->setAutoFillBackground(false);
        m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
        column->addWidget(m_list, 1);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        m_close = new QPushButton;
        m_close->setObjectName(QStringLiteral("maystroBulkClose"));
        m_close->setProperty("variant", QStringLiteral("text"));
        m_send = new QPushButton;
        m_send->setObjectName(QStringLiteral("maystroBulkSend"));
        m_send->setProperty("variant", QStringLiteral("filled"));
        actions->addWidget(m_close);
        actions->addWidget(m_send);
        column->addLayout(actions);
        connect(m_close, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->dismiss();
        });
        connect(m_send, &QPushButton::clicked, this, [this] { sendOnce(); });
        connect(m_state.get(), &BulkSendCore::changed, this, [this] { render(); });
    }

    [[nodiscard]] QSize sizeHint() const override { return {500, 400}; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Polish || e->type() == QEvent::LanguageChange)
            render();
        return QWidget::event(e);
    }

private:
    QCoro::Task<> sendOnce()
    {
        m_sent = true;  // a dialog serves one send
        render();
        co_await m_state->sendAll();
    }

    void render()
    {
        const auto& all = storesTexts(this);
        const Theme& theme = RootScope::themeOf(this);
        m_title->setText(all.app().orders().dialogs().maystro().bulkSendToMaystro());
        m_close->setText(all.app().general().close());
        m_send->setText(all.app().orders().dialogs().maystro().sendToMaystro());
        m_send->setVisible(!m_sent && m_state->canSend());
        const std::optional<std::string> failure = m_state->globalError(all);
        m_error->setVisible(failure.has_value());
        m_error->setText(QString::fromStdString(failure.value_or("")));
        QPalette palette = m_error->palette();
        palette.setColor(QPalette::WindowText, theme.colors.error);
        m_error->setPalette(palette);
        m_summary->setText(m_state->summary());
        while (m_list->count() < int(m_state->size()))
            m_list->addItem(new QListWidgetItem);
        for (std::size_t i = 0; i < m_state->size(); ++i) {
            const BulkSendRow& row = m_state->row(i);
            QListWidgetItem* item = m_list->item(int(i));
            item->setText(QString::fromStdString(row.order.id) + QStringLiteral("  ·  ") +
                          QString::fromStdString(m_state->statusMessage(i)));
            switch (row.status) {
            case BulkRowStatus::success:
                item->setIcon(glyphIcon(icons::rounded("check_circle"), QColor(0x2E, 0x7D, 0x32), 20));
                break;
            case BulkRowStatus::failed:
                item->setIcon(glyphIcon(icons::rounded("error"), theme.colors.error, 20));
                break;
            case BulkRowStatus::skipped:
                item->setIcon(glyphIcon(icons::rounded("skip_next", true), theme.colors.onSurfaceVariant, 20));
                break;
            default:
                item->setIcon(QIcon());
                break;
            }
        }
    }

    std::unique_ptr<MaystroBulkSendState> m_state;
    bool m_sent = false;
    QLabel* m_title;
    QLabel* m_error;
    QLabel* m_summary;
    QListWidget* m_list;
    QPushButton* m_close;
    QPushButton* m_send;
};

}  // namespace

MaystroBulkSendState::MaystroBulkSendState(std::vector<Order> orders, Store store, DeliveryCallsRef calls,
                                           TextsSource texts)
    : BulkSendCore(QStringLiteral("MaystroBulkSend"), {}, std::move(calls)), m_store(std::move(store)), m_texts(std::move(texts))
{
    for (const auto& order : orders)
        m_requests.push_back(MaystroDeliveryService::buildDefaultRequest(order));
    m_rows = maystroRows(std::move(orders));
}

const i18n::Translations& MaystroBulkSendState::texts() const
{
    return m_texts ? m_texts() : storesTexts(nullptr);
}

std::string MaystroBulkSendState::statusMessage(std::size_t index) const
{
    const auto& s = texts().app().orders().dialogs().maystro().status();
    const auto& parcel = texts().app().orders().dialogs().parcelSend();
    BulkStatusTexts t{.pending = s.pending(), .validating = s.validating(), .sending = s.sending(), .sent = s.success(),
                      .failed = s.failed(), .skipped = s.skipped(), .outcomeUnknown = parcel.outcomeUnknown()};
    t.sentWithTracking = [&s](const QString& tracking) { return s.successWithTracking(tracking); };
    t.createdNotRecorded = [&parcel](const QString& tracking) { return parcel.createdNotRecorded(tracking); };
    return bulkStatusLine(m_rows.at(index), t, texts());
}

QString MaystroBulkSendState::summary() const
{
    return texts().app().orders().dialogs().maystro().bulkSummary(successCount(), failedCount(), skippedCount());
}

QCoro::Task<DeliveryBulkSendApiResult> MaystroBulkSendState::postRows(std::vector<std::size_t> indexes)
{
    std::vector<Order> orders;
    std::vector<MaystroCreateOrderRequest> requests;
    for (const auto i : indexes) {
        orders.push_back(m_rows[i].order);
        requests.push_back(m_requests[i]);
    }
    MaystroDeliveryService service(*m_store.integrations.maystroDelivery, calls().client, m_store.id);
    co_return co_await service.sendMany(std::move(orders), std::move(requests));
}

QCoro::Task<std::string> MaystroBulkSendState::sendRow(std::size_t index)
{
    const Order order = m_rows[index].order;
    MaystroDeliveryService service(*m_store.integrations.maystroDelivery, calls().client, m_store.id);
    const MaystroCreateOrderResponse answer = co_await service.send(order, m_requests[index]);
    co_return answer.trackingNumber.value_or(std::string());
}

std::optional<std::string> MaystroBulkSendState::trackingOf(const Json& entry) const
{
    const auto tracking = entry.isObject() ? bulkEntryKeyText(entry["trackingNumber"]) : std::nullopt;
    return tracking && !tracking->empty() ? tracking : std::nullopt;
}

QCoro::Task<> showBulkSendToMaystroDialog(QWidget* context, std::vector<Order> orders, Store store,
                                         DeliveryCallsRef calls)
{
    if (!store.integrations.maystroDelivery)
        co_return;
    auto* dialog = new MaystroBulkDialog(std::move(orders), std::move(store), std::move(calls));
    const Theme& theme = RootScope::themeOf(context);
    dialog->setStyleSheet(QStringLiteral("#maystroBulkSendDialog { background: %1; border-radius: 20px; }")
                              .arg(theme.colors.surface.name()));
    dialog->setMaximumSize(500, 400);
    auto* route = new DialogRoute(Route::Options{}, dialog);
    route->setObjectName(QStringLiteral("maystroBulkSendRoute"));
    route->open(OverlayHost::rootOf(context));
    auto result = route->result<bool>();
    co_await result;
}

}  // namespace selvo::ui
