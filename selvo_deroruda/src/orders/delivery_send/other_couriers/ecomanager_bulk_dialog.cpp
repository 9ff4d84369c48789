#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_form.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

const i18n::TranslationsOrdersViewDialogsEcomanagerAr& ecomanagerTexts(const i18n::Translations& t)
{
    return t.ordersView().dialogs().ecomanager();
}

// The texts the bulk dialogs of several couriers share.
const i18n::TranslationsOrdersViewDialogsEcotrackAr& bulkTexts(const i18n::Translations& t)
{
    return t.ordersView().dialogs().ecotrack();
}

constexpr int kEcoRowHeight = 76;
constexpr int kEcoLine = 18;
constexpr int kEcoButton = 34;

class EcoRowsModel final : public QAbstractListModel {
public:
    EcoRowsModel(const EcomanagerBulkSend* bulk, QObject* parent) : QAbstractListModel(parent), m_bulk(bulk) {}
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_bulk->rows().size()); }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    const EcomanagerBulkSend* m_bulk;
};

int ecoFieldLines(const EcomanagerBulkRow& row)
{
    return row.error ? int(std::min<std::size_t>(3, row.error->errors().size())) : 0;
}

QString ecoBadge(const Order& order)
{
    const Json id = order.metadata["displayId"];
    QString text = id.isString() ? courierText(id->get<std::string>()) : id.isNumber() ? courierText(id->dump()) : QString();
    if (text.isEmpty())
        text = courierText(order.id).left(4);
    return text;
}

// The "Edit and resend" button's place in a row card.
QRectF ecoResendRect(const QRectF& card, int fieldLines, Qt::LayoutDirection dir)
{
    const double top = card.top() + kEcoRowHeight + kEcoLine * fieldLines;
    return mirrored(QRectF(card.left() + 64, top, 200, kEcoButton - 6), card, dir);
}

class EcoRowDelegate final : public QStyledItemDelegate {
public:
    EcoRowDelegate(const EcomanagerBulkSend* bulk, QWidget* view) : QStyledItemDelegate(view), m_bulk(bulk), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& row = m_bulk->rows().at(std::size_t(index.row()));
        return {option.rect.width(), kEcoRowHeight + kEcoLine * ecoFieldLines(row) + (row.error ? kEcoButton : 0)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& row = m_bulk->rows().at(std::size_t(index.row()));
        const Theme& theme = RootScope::themeOf(m_view);
        const auto& t = i18n::translationsOf(m_view).ordersView().dialogs().ecotrack();
        const Qt::LayoutDirection dir = m_view->layoutDirection();
        const QColor green(0x2e, 0x7d, 0x32);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(8, 0, -8, 0);
        if (index.row() > 0) {
            painter->setPen(theme.colors.outlineVariant);
            painter->drawLine(card.topLeft(), card.topRight());
        }
        const QRectF badge = mirrored(QRectF(card.left(), card.top() + 12, 44, 44), card, dir);
        painter->setBrush(theme.colors.primaryContainer);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(badge);
        painter->setPen(theme.colors.onPrimaryContainer);
        painter->setFont(theme.text.labelSmall.font());
        painter->drawText(badge, Qt::AlignCenter, ecoBadge(row.order));
        const QRectF status = mirrored(QRectF(card.right() - 28, card.top() + 24, 24, 24), card, dir);
        if (row.isProcessing) {
            paintGlyph(*painter, status, icons::rounded("progress_activity"), theme.colors.primary, 22);
        } else {
            const Glyph glyph = row.isSuccess ? icons::rounded("check_circle") : row.error ? icons::error()
                                                                                            : icons::rounded("radio_button_unchecked");
            const QColor colour = row.isSuccess ? green : row.error ? theme.colors.error : theme.colors.outline;
            paintGlyph(*painter, status, glyph, colour, 22);
        }
        const int align = Qt::AlignVCenter | Qt::AlignLeading;
        const QRectF text = mirrored(QRectF(card.left() + 56, card.top() + 6, card.width() - 56 - 40, kEcoRowHeight - 12), card, dir);
        const double line = text.height() / 3;
        painter->setPen(theme.colors.onSurface);
        painter->setFont(theme.text.titleSmall.font());
        const QString name = row.order.customerName ? courierText(*row.order.customerName) : t.customerWithoutName();
        painter->drawText(QRectF(text.left(), text.top(), text.width(), line), align, name);
        painter->setFont(theme.text.bodySmall.font());
        painter->setPen(theme.colors.onSurfaceVariant);
        painter->drawText(QRectF(text.left(), text.top() + line, text.width(), line), align, t.orderNumber(courierText(row.order.id)));
        painter->setPen(!row.message ? theme.colors.onSurfaceVariant : row.isSuccess ? green : theme.colors.error);
        const QString message = row.message ? row.message->in(i18n::translationsOf(m_view)) : t.tapToEditDataBeforeSending();
        painter->drawText(QRectF(text.left(), text.top() + 2 * line, text.width(), line), align,
                          elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), message, int(text.width())));
        if (row.error) {
            painter->setPen(theme.colors.error);
            int i = 0;
            for (const auto& [field, messages] : row.error->errors()) {
                if (i == 3)
                    break;
                const QRectF bullet(text.left(), card.top() + kEcoRowHeight - 6 + kEcoLine * i, text.width(), kEcoLine);
                painter->drawText(bullet, align, QStringLiteral("• ") + courierText(joinTexts(messages, ", ")));
                ++i;
            }
            const QRectF button = ecoResendRect(card, ecoFieldLines(row), dir);
            QColor tonal = theme.colors.secondaryContainer;
            if (row.isProcessing)
                tonal.setAlpha(90);
            painter->fillPath(roundedRect(button, button.height() / 2), tonal);
            painter->setPen(theme.colors.onSecondaryContainer);
            painter->setFont(theme.text.labelLarge.font());
            painter->drawText(button, Qt::AlignCenter, t.editAndResend());
        }
        painter->restore();
    }

private:
    const EcomanagerBulkSend* m_bulk;
    QWidget* m_view;
};

class EcomanagerBulkBody final : public QWidget {
public:
    EcomanagerBulkBody(EcomanagerBulkSend* bulk, QPointer<QWidget> screen, Store store, QWidget* parent)
        : QWidget(parent), m_bulk(bulk), m_screen(std::move(screen)), m_store(std::move(store))
    {
        setObjectName(QStringLiteral("ecomanagerBulkBody"));
        bulk->setParent(this);
        const Theme& theme = RootScope::themeOf(parent);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        m_summary = new QLabel;
        m_summary->setObjectName(QStringLiteral("ecoSummary"));
        m_summary->setWordWrap(true);
        m_summary->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 12px; padding: 10px;")
                                     .arg(theme.colors.outlineVariant.name()));
        column->addWidget(m_summary);
        m_progressCard = new QWidget;
        m_progressCard->setObjectName(QStringLiteral("ecoProgress"));
        m_progressCard->setAttribute(Qt::WA_StyledBackground);
        m_progressCard->setStyleSheet(QStringLiteral("#ecoProgress { background: #e3f2fd; border-radius: 12px; }"));
        auto* progressRow = new QHBoxLayout(m_progressCard);
        auto* logo = new SelvoAnimatedLogo;
        logo->setFixedSize(20, 20);
        progressRow->addWidget(logo);
        m_progressText = new QLabel;
        m_progressText->setObjectName(QStringLiteral("ecoProgressText"));
        progressRow->addWidget(m_progressText);
        m_progress = new QProgressBar;
        m_progress->setTextVisible(false);
        progressRow->addWidget(m_progress, 1);
        column->addWidget(m_progressCard);
        m_model = new EcoRowsModel(bulk, this);
        m_list = new QListView;
        m_list->setObjectName(QStringLiteral("ecoRows"));
        m_list->setModel(m_model);
        m_list->setItemDelegate(new EcoRowDelegate(bulk, m_list));
        m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_list->setMinimumHeight(220);
        m_list->setStyleSheet(QStringLiteral("QListView { border: 1px solid %1; border-radius: 12px; background: transparent; }")
                                  .arg(theme.colors.outlineVariant.name()));
        m_list->viewport()->installEventFilter(this);
        column->addWidget(m_list, 1);
        m_errors = new QLabel;
        m_errors->setObjectName(QStringLiteral("ecoErrors"));
        m_errors->setWordWrap(true);
        m_errors->setStyleSheet(QStringLiteral("background: #ffebee; color: %1; border-radius: 12px; padding: 10px;")
                                    .arg(theme.colors.error.name()));
        column->addWidget(m_errors);
        connect(bulk, &EcomanagerBulkSend::changed, this, &EcomanagerBulkBody::render);
        render();
    }

    QCoro::Task<> sendAll();
    // A tap on a row: "Edit and resend" when it hits that button, else the edit.
    void tapRow(std::size_t row, bool onResend)
    {
        const auto& r = m_bulk->rows().at(row);
        if (r.isProcessing || r.changed)  // a changed order is sent again from the list
            return;
        if (onResend && r.error)
            resendRow(row);
        else
            editRow(row);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QModelIndex index = m_list->indexAt(at);
            if (index.isValid()) {
                const auto& row = m_bulk->rows().at(std::size_t(index.row()));
                const QRectF card = QRectF(m_list->visualRect(index)).adjusted(8, 0, -8, 0);
                tapRow(std::size_t(index.row()),
                       row.error && ecoResendRect(card, ecoFieldLines(row), m_list->layoutDirection()).contains(at));
            }
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            render();
        QWidget::changeEvent(event);
    }

private:
    QCoro::Task<> editRow(std::size_t row);
    QCoro::Task<> resendRow(std::size_t row);
    // The row's error as its form shows it: titled with the row's line in the language of now.
    [[nodiscard]] std::optional<LaravelValidationError> errorAsShown(const EcomanagerBulkRow& row) const
    {
        if (!row.error || !row.message)
            return row.error;
        return LaravelValidationError(row.message->in(i18n::translationsOf(this)).toStdString(), row.error->errors());
    }

    void render()
    {
        const auto& d = i18n::translationsOf(this).ordersView().dialogs();
        const auto& t = d.ecotrack();
        const std::size_t count = m_bulk->rows().size();
        double total = 0;
        for (const auto& row : m_bulk->rows())
            total += row.order.total.toDouble();
        QString summary = QStringLiteral("<b>%1</b><br>%2 %3 &nbsp;·&nbsp; %4 %5")
                              .arg(t.ordersSummary().toHtmlEscaped(), t.ordersCount().toHtmlEscaped())
                              .arg(count)
                              .arg(d.totalAmount().toHtmlEscaped(),
                                   (QString::number(total, 'f', 2) + QLatin1Char(' ')
                                    + storeCurrencySymbol(m_store.configs, i18n::translationsOf(this)))
                                       .toHtmlEscaped());
        if (m_bulk->successCount() > 0 || m_bulk->failedCount() > 0)
            summary += QStringLiteral("<br>%1 %2 &nbsp;·&nbsp; %3 %4")
                           .arg(d.sentSuccessfully().toHtmlEscaped())
                           .arg(m_bulk->successCount())
                           .arg(d.sendFailed().toHtmlEscaped())
                           .arg(m_bulk->failedCount());
        m_summary->setText(summary);
        m_progressCard->setVisible(m_bulk->isSending());
        m_progressText->setText(t.sending(m_bulk->successCount(), qint64(count)));
        m_progress->setRange(0, int(std::max<std::size_t>(count, 1)));
        m_progress->setValue(m_bulk->successCount());
        m_model->refresh();
        const QStringList lines = m_bulk->errorLines(i18n::translationsOf(this));
        QStringList shown{QStringLiteral("<b>") + t.errors().toHtmlEscaped() + QStringLiteral("</b>")};
        for (int i = 0; i < lines.size() && i < 5; ++i)
            shown << QStringLiteral("• ") + lines[i].toHtmlEscaped();
        if (lines.size() > 5)
            shown << t.andMoreErrors(lines.size() - 5).toHtmlEscaped();
        m_errors->setText(shown.join(QStringLiteral("<br>")));
        m_errors->setVisible(!lines.isEmpty());
    }

    EcomanagerBulkSend* m_bulk;
    QPointer<QWidget> m_screen;
    Store m_store;
    QLabel* m_summary;
    QWidget* m_progressCard;
    QLabel* m_progressText;
    QProgressBar* m_progress;
    EcoRowsModel* m_model;
    QListView* m_list;
    QLabel* m_errors;
};

QCoro::Task<> EcomanagerBulkBody::sendAll()
{
    const int total = int(m_bulk->rows().size());
    const auto partialOf = [total](int sent) {
        return [total, sent](const i18n::Translations& t) { return ecomanagerTexts(t).ofOrderSent(sent, total); };
    };
    // The dialog or its list may go while the batch is on its way: its outcome is told over the window then.
    const OutcomePlace dialog(this);
    const OutcomePlace told(m_screen ? m_screen.data() : static_cast<QWidget*>(this));
    const EcomanagerBulkSend::BatchOutcome outcome = co_await m_bulk->sendOrders();
    const QString why = outcome.text;
    const Wording failed = [why](const i18n::Translations& t) { return ecomanagerTexts(t).failedToSendOrders(QString()) + why; };
    switch (outcome.kind) {
    case EcomanagerBulkSend::BatchOutcome::answered:
        if (outcome.anyFailure)
            told.showError(partialOf(outcome.accepted));
        else if (outcome.unknown > 0)
            told.showError([partial = Wording(partialOf(outcome.accepted))](const i18n::Translations& t) {
                return partial.in(t) + QLatin1Char('\n') + t.ordersView().dialogs().zimou().outcomeUnknown();
            });
        else
            told.showSuccess([total](const i18n::Translations& t) {
                return ecomanagerTexts(t).orderSentToEcomanagerSuccessfully(total);
            });
        break;
    case EcomanagerBulkSend::BatchOutcome::refusedWhole:
        // Its rows say why while the dialog stands.
        if (!dialog.stands())
            told.showError(failed);
        break;
    case EcomanagerBulkSend::BatchOutcome::http:
        told.showError([why](const i18n::Translations& t) {
            return ecomanagerTexts(t).connectionError(QString())
                   + (why.isEmpty() ? t.ordersView().dialogs().unknownError() : why);
        });
        break;
    case EcomanagerBulkSend::BatchOutcome::other:
        told.showError(failed);
        break;
    default:
        break;
    }
}

QCoro::Task<> EcomanagerBulkBody::editRow(std::size_t row)
{
    QPointer<EcomanagerBulkBody> guard(this);
    const EcomanagerBulkRow& r = m_bulk->rows().at(row);
    const Wording saved = [id = courierText(r.order.id)](const i18n::Translations& t) {
        return t.ordersView().dialogs().ecotrack().changesSavedForOrder(id);
    };
    const QString id = courierText(r.order.id);
    EcomanagerFormOptions options{.title = [id](const i18n::Translations& t) { return bulkTexts(t).editOrder(id); },
                                  .submitLabel = [](const i18n::Translations& t) { return bulkTexts(t).saveChanges(); },
                                  .payload = r.payload,
                                  .error = errorAsShown(r)};
    auto editing = showEditEcomanagerOrder(this, r.order, std::move(options));
    const auto edited = co_await std::move(editing);
    if (!guard || !edited)
        co_return;
    m_bulk->applyEdit(row, edited->toPayload());
    if (m_screen)
        showInfoSnackBar(m_screen, saved);
}

QCoro::Task<> EcomanagerBulkBody::resendRow(std::size_t row)
{
    QPointer<EcomanagerBulkBody> guard(this);
    const EcomanagerBulkRow& r = m_bulk->rows().at(row);
    const QString id = courierText(r.order.id);
    EcomanagerFormOptions options{.title = [id](const i18n::Translations& t) { return bulkTexts(t).editAndSendOrder(id); },
                                  .submitLabel = [](const i18n::Translations& t) { return bulkTexts(t).confirmAndSend(); },
                                  .submitIcon = courierSendIcon(),
                                  .payload = r.payload,
                                  .error = errorAsShown(r)};
    auto editing = showEditEcomanagerOrder(this, r.order, std::move(options));
    const auto edited = co_await std::move(editing);
    if (!guard || !edited)
        co_return;
    const OutcomePlace told(m_screen ? m_screen.data() : static_cast<QWidget*>(this));
    const auto failure = co_await m_bulk->resend(row, edited->toPayload());
    if (failure)
        told.showError([why = *failure](const i18n::Translations& t) {
            const QString said = why.in(t);
            return bulkTexts(t).resendFailed(QString()) + (said.isEmpty() ? bulkTexts(t).networkError() : said);
        });
    else
        told.showSuccess([id](const i18n::Translations& t) { return bulkTexts(t).orderResentSuccessfully(id); });
}

}  // namespace

QCoro::Task<> showBulkSendToEcomanagerDialog(QWidget* context, std::vector<Order> orders, Store store)
{
    if (!context)
        co_return;
    if (orders.empty()) {
        showInfoSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().ecomanager().noOrdersSelectedToSendTo();
        });
        co_return;
    }
    auto* bulk = new EcomanagerBulkSend(std::move(orders));
    auto* body = new EcomanagerBulkBody(bulk, QPointer<QWidget>(context), store, context->window());
    QPointer<EcomanagerBulkBody> bodyGuard(body);
    FormDialog::Options o;
    o.title = [](const i18n::Translations& t) { return t.ordersView().dialogs().ecomanager().sendMultipleOrdersToEcomanager(); };
    o.fields = body;
    o.submitLabel = [](const i18n::Translations& t) { return bulkTexts(t).startSending(); };
    o.submitIcon = courierSendIcon();
    o.showCancelButton = true;
    o.popOnSuccess = false;
    o.fullscreenOnMobile = true;
    o.onSubmit = [bodyGuard]() -> QCoro::Task<std::any> {
        QPointer<EcomanagerBulkBody> target = bodyGuard;
        if (target)
            co_await target->sendAll();
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("ecomanagerBulkDialog"));
    auto result = showFormDialog<bool>(context, dialog);
    broadcastLanguageChange(dialog);
    co_await result;
}

}  // namespace selvo::ui
