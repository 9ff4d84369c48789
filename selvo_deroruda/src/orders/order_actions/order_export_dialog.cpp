#include "selvo_deroruda/src/orders/order_actions/order_export_dialog.h"

#include "selvo/core/page_counts.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(exportLog, "selvo.ui.ordersExport")

const i18n::TranslationsOrdersViewExportDialogAr& exportIn(const i18n::Translations& texts)
{
    return texts.ordersView().exportDialog();
}

const i18n::TranslationsOrdersViewExportDialogAr& exportTexts(const QWidget* view)
{
    return exportIn(RootScope::translationsOf(view));
}

// A choice tile: icon, title over subtitle, radio mark; the whole tile picks.
class ExportChoiceTile final : public QWidget {
public:
    ExportChoiceTile(const QString& name, const Glyph& glyph, bool withRadio, std::function<void()> onPick)
        : m_onPick(std::move(onPick)), m_glyph(glyph)
    {
        setObjectName(name);
        setAttribute(Qt::WA_StyledBackground);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        m_icon = new QLabel;
        m_icon->setFixedSize(24, 24);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = new QLabel;
        m_subtitle = new QLabel;
        m_subtitle->setWordWrap(true);
        QFont small = m_subtitle->font();
        small.setPixelSize(12);
        m_subtitle->setFont(small);
        // At the start edge in every language, Latin titles ("CSV") in Arabic too.
        m_title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        m_subtitle->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        texts->addWidget(m_title);
        texts->addWidget(m_subtitle);
        row->addWidget(m_icon, 0, Qt::AlignTop);
        row->addLayout(texts, 1);
        if (withRadio) {
            m_radio = new QRadioButton;
            m_radio->setObjectName(name + QStringLiteral("Radio"));
            row->addWidget(m_radio, 0, Qt::AlignVCenter);
            connect(m_radio, &QRadioButton::clicked, this, [this] {
                if (m_onPick)
                    m_onPick();
                refresh();
            });
        } else {
            // Without a radio the tile itself is the Tab stop; Space and Enter pick it.
            chooseOnKeys(this, m_onPick, [this] { return m_chosen; });
            setProperty("focusRadius", 12);
        }
    }

    void setTexts(const QString& title, const QString& subtitle)
    {
        m_title->setText(title);
        m_subtitle->setText(subtitle);
    }
    void setState(bool enabled, bool chosen, bool locked)
    {
        m_enabled = enabled;
        m_chosen = chosen;
        m_locked = locked;
        refresh();
    }
    [[nodiscard]] bool isChosen() const { return m_chosen; }
    [[nodiscard]] QString subtitle() const { return m_subtitle->text(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPick)
            m_onPick();
        QWidget::mouseReleaseEvent(event);
    }

private:
    void refresh()
    {
        const Theme& theme = RootScope::themeOf(this);
        const QColor primary = theme.colors.primary;
        QColor tint = primary;
        tint.setAlphaF(0.08);
        const QColor border = m_chosen ? primary : theme.colors.outlineVariant;
        setStyleSheet(QStringLiteral("#%1 { border: %2px solid %3; border-radius: 12px; background: %4; }")
                          .arg(objectName())
                          .arg(m_chosen ? 2 : 1)
                          .arg(border.name(QColor::HexArgb), m_chosen ? tint.name(QColor::HexArgb) : QStringLiteral("transparent")));
        QFont f = m_title->font();
        f.setBold(m_chosen);
        m_title->setFont(f);
        m_icon->setPixmap(glyphIcon(m_glyph, m_chosen ? primary : theme.colors.onSurfaceVariant, 22).pixmap(22, 22));
        if (m_radio) {
            m_radio->setChecked(m_chosen);
            m_radio->setEnabled(m_enabled && !m_locked);
        }
        setEnabled(m_enabled);
        QPalette palette = this->palette();
        QColor text = theme.colors.onSurface;
        if (!m_enabled)
            text.setAlphaF(0.5);
        palette.setColor(QPalette::WindowText, text);
        m_title->setPalette(palette);
        QColor sub = theme.colors.onSurfaceVariant;
        if (!m_enabled)
            sub.setAlphaF(0.5);
        palette.setColor(QPalette::WindowText, sub);
        m_subtitle->setPalette(palette);
    }

    std::function<void()> m_onPick;
    Glyph m_glyph;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle;
    QRadioButton* m_radio = nullptr;
    bool m_enabled = true, m_chosen = false, m_locked = false;
};

class ExportOrdersView final : public QWidget {
public:
    ExportOrdersView(ExportDialogInput input, bool sheet, QWidget* caller)
        : m_input(std::move(input)), m_caller(caller)
    {
        setObjectName(QStringLiteral("exportOrdersView"));
        setAttribute(Qt::WA_StyledBackground);
        const Theme& theme = RootScope::themeOf(caller);
        setStyleSheet(QStringLiteral("#exportOrdersView { background: %1; border-radius: 20px; }")
                          .arg(theme.colors.surface.name()));
        m_scope = m_input.selected.empty() ? ExportScope::current : ExportScope::selection;

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(10);
        auto* header = new QHBoxLayout;
        auto* icon = new QLabel;
        icon->setPixmap(glyphIcon(icons::rounded("file_download"), theme.colors.primary, 26).pixmap(26, 26));
        m_title = new QLabel;
        auto* title = m_title;
        QFont big = title->font();
        big.setPixelSize(18);
        big.setBold(true);
        title->setFont(big);
        header->addWidget(icon);
        header->addWidget(title, 1);
        if (!sheet) {
            auto* close = new QPushButton;
            close->setObjectName(QStringLiteral("exportClose"));
            close->setProperty("variant", QStringLiteral("text"));
            close->setIcon(glyphIcon(icons::rounded("close"), theme.colors.onSurfaceVariant, 20));
            close->setFixedSize(36, 36);
            connect(close, &QPushButton::clicked, this, [this] { closeView(); });
            header->addWidget(close);
        }
        column->addLayout(header);

        m_scopeCaption = boldLabel(QString());
        column->addWidget(m_scopeCaption);
        m_selectionTile = scopeTile(column, QStringLiteral("scopeSelection"), icons::rounded("check_box"), ExportScope::selection);
        m_currentTile = scopeTile(column, QStringLiteral("scopeCurrent"), icons::rounded("list"), ExportScope::current);
        m_allTile = scopeTile(column, QStringLiteral("scopeAll"), icons::rounded("cloud_download"), ExportScope::all);

        m_formatCaption = boldLabel(QString());
        column->addWidget(m_formatCaption);
        auto* formats = new QHBoxLayout;
        formats->setSpacing(10);
        m_csvTile = formatTile(formats, QStringLiteral("formatCsv"), icons::rounded("table_chart"), ExportFormat::csv);
        m_jsonTile = formatTile(formats, QStringLiteral("formatJson"), icons::rounded("data_object"), ExportFormat::json);
        column->addLayout(formats);

        m_errorBox = new QWidget;
        m_errorBox->setObjectName(QStringLiteral("exportErrorBox"));
        m_errorBox->setAttribute(Qt::WA_StyledBackground);
        m_errorBox->setStyleSheet(QStringLiteral("#exportErrorBox { background: %1; border-radius: 10px; }")
                                      .arg(theme.colors.errorContainer.name()));
        auto* errorRow = new QHBoxLayout(m_errorBox);
        auto* warn = new QLabel;
        warn->setPixmap(glyphIcon(icons::rounded("warning"), theme.colors.onErrorContainer, 20).pixmap(20, 20));
        m_errorText = new QLabel;
        m_errorText->setObjectName(QStringLiteral("exportError"));
        m_errorText->setWordWrap(true);
        errorRow->addWidget(warn, 0, Qt::AlignTop);
        errorRow->addWidget(m_errorText, 1);
        column->addWidget(m_errorBox);

        m_progressBox = new QWidget;
        auto* progressColumn = new QVBoxLayout(m_progressBox);
        progressColumn->setContentsMargins(0, 0, 0, 0);
        auto* progressLine = new QHBoxLayout;
        m_loadingLine = new QLabel;
        progressLine->addWidget(m_loadingLine, 1);
        m_progressText = new QLabel;
        m_progressText->setObjectName(QStringLiteral("exportProgressText"));
        progressLine->addWidget(m_progressText);
        progressColumn->addLayout(progressLine);
        m_progressBar = new QProgressBar;
        m_progressBar->setObjectName(QStringLiteral("exportProgressBar"));
        m_progressBar->setTextVisible(false);
        m_progressBar->setFixedHeight(6);
        progressColumn->addWidget(m_progressBar);
        column->addWidget(m_progressBox);
        column->addStretch(1);

        auto* actions = new QHBoxLayout;
        m_cancel = new QPushButton;
        m_cancel->setObjectName(QStringLiteral("exportCancel"));
        m_cancel->setProperty("variant", QStringLiteral("outlined"));
        m_run = new QPushButton;
        m_run->setObjectName(QStringLiteral("exportRun"));
        m_run->setProperty("variant", QStringLiteral("filled"));
        actions->addWidget(m_cancel, 1);
        actions->addWidget(m_run, 2);
        column->addLayout(actions);
        connect(m_cancel, &QPushButton::clicked, this, [this] { closeView(); });
        connect(m_run, &QPushButton::clicked, this, [this] { runExport(); });
        onLanguageChange(this, [this] { render(); });
        render();
    }

    [[nodiscard]] QSize sizeHint() const override { return {450, 600}; }

private:
    static QLabel* boldLabel(const QString& text)
    {
        auto* label = new QLabel(text);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    }

    [[nodiscard]] std::size_t currentCount() const { return m_input.current ? m_input.current->size() : 0; }

    ExportChoiceTile* scopeTile(QVBoxLayout* column, const QString& name, const Glyph& glyph, ExportScope scope)
    {
        auto* tile = new ExportChoiceTile(name, glyph, true, [this, scope] {
            if (m_exporting || !scopeEnabled(scope))
                return;
            m_scope = scope;
            render();
        });
        column->addWidget(tile);
        return tile;
    }
    ExportChoiceTile* formatTile(QHBoxLayout* row, const QString& name, const Glyph& glyph, ExportFormat format)
    {
        auto* tile = new ExportChoiceTile(name, glyph, false, [this, format] {
            if (m_exporting)
                return;
            m_format = format;
            render();
        });
        row->addWidget(tile, 1);
        return tile;
    }

    [[nodiscard]] bool scopeEnabled(ExportScope scope) const
    {
        switch (scope) {
        case ExportScope::selection:
            return !m_input.selected.empty();
        case ExportScope::current:
            return currentCount() > 0;
        case ExportScope::all:
            return true;
        }
        return false;
    }

    void render()
    {
        const auto& texts = exportTexts(m_caller ? m_caller.data() : this);
        m_title->setText(texts.title());
        m_scopeCaption->setText(texts.whatToExport());
        m_selectionTile->setTexts(texts.selectedOrders(), texts.selectedCount(int(m_input.selected.size())));
        m_currentTile->setTexts(texts.currentOrders(), texts.loadedCount(int(currentCount())));
        m_allTile->setTexts(texts.allOrders(), texts.allPagesHint());
        m_formatCaption->setText(texts.exportFormat());
        m_csvTile->setTexts(QStringLiteral("CSV"), texts.spreadsheet());
        m_jsonTile->setTexts(QStringLiteral("JSON"), texts.structuredData());
        m_loadingLine->setText(texts.loading());
        m_cancel->setText(RootScope::translationsOf(m_caller ? m_caller.data() : this).g().cancel());
        m_selectionTile->setState(scopeEnabled(ExportScope::selection), m_scope == ExportScope::selection, m_exporting);
        m_currentTile->setState(scopeEnabled(ExportScope::current), m_scope == ExportScope::current, m_exporting);
        m_allTile->setState(true, m_scope == ExportScope::all, m_exporting);
        m_csvTile->setState(true, m_format == ExportFormat::csv, m_exporting);
        m_jsonTile->setState(true, m_format == ExportFormat::json, m_exporting);
        m_errorBox->setVisible(m_error.has_value());
        m_errorText->setText(m_error ? m_error->in(RootScope::translationsOf(m_caller ? m_caller.data() : this)) : QString());
        const bool loading = m_exporting && m_scope == ExportScope::all;
        m_progressBox->setVisible(loading);
        m_progressText->setText(QString::number(m_progress.loaded) + QStringLiteral(" / ") +
                                (m_progress.total ? QString::number(*m_progress.total) : QStringLiteral("?")));
        if (m_progress.total && *m_progress.total > 0) {
            m_progressBar->setRange(0, 1000);
            m_progressBar->setValue(int(1000.0 * m_progress.loaded / double(*m_progress.total)));
        } else {
            m_progressBar->setRange(0, 0);  // indeterminate
        }
        m_cancel->setEnabled(!m_exporting);
        m_run->setEnabled(!m_exporting);
        m_run->setText(m_exporting ? texts.exporting() : texts.exportAction());
        const Theme& theme = RootScope::themeOf(m_caller ? m_caller.data() : this);
        m_run->setIcon(glyphIcon(icons::rounded(m_exporting ? "hourglass_top" : "file_download"), theme.colors.onPrimary, 18));
    }

    void closeView()
    {
        if (Route* route = Route::of(this))
            route->dismiss();
    }

    // Closed: its route has ended, though the view still shows while it leaves.
    [[nodiscard]] static bool closed(const QPointer<ExportOrdersView>& view)
    {
        if (!view)
            return true;
        const Route* route = Route::of(view);
        return route && route->isCompleted();
    }

    QCoro::Task<> runExport()
    {
        if (m_exporting)
            co_return;
        m_exporting = true;
        m_error.reset();
        m_progress = {};
        render();
        QPointer<ExportOrdersView> guard(this);
        QPointer<QWidget> caller = m_caller;
        const ExportScope scope = m_scope;
        const ExportFormat format = m_format;
        SavePathChooser choose = m_input.choosePath ? m_input.choosePath : fileDialogChooser(this);
        std::optional<Wording> failure;
        std::size_t exported = 0;
        bool saved = false;
        try {
            ExportOrders orders;
            if (scope == ExportScope::selection) {
                orders = m_input.selected;
            } else if (scope == ExportScope::current) {
                orders = m_input.current.value_or(ExportOrders{});
            } else {
                ExportLoadOptions options;
                options.storeId = m_input.storeId;
                options.filters = m_input.filters;
                options.clock = RootScope::clockOf(this);
                options.onPage = [guard](const ExportLoadProgress& p) {
                    if (guard) {
                        guard->m_progress = p;
                        guard->render();
                    }
                };
                options.stopped = [guard] { return closed(guard); };
                options.listOrders = m_input.listOrders;
                orders = co_await loadAllOrdersForExport(std::move(options));
                if (closed(guard))  // nothing saved from a view the merchant closed
                    co_return;
            }
            if (orders.empty()) {
                failure = Wording([](const i18n::Translations& texts) { return exportIn(texts).noOrdersToExport(); });
            } else {
                const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
                const bool csv = format == ExportFormat::csv;
                const std::string text = csv ? ordersToCsv(orders) : ordersToJson(orders);
                const QString fileName = QStringLiteral("orders_") + stamp + (csv ? QStringLiteral(".csv") : QStringLiteral(".json"));
                const QString extension = csv ? QStringLiteral("CSV") : QStringLiteral("JSON");
                const std::optional<QString> path =
                    co_await saveStringToFile(QString::fromStdString(text), fileName, choose, extension);
                saved = path.has_value();
                exported = orders.size();
            }
        } catch (const ExportLoadError& e) {
            failure = Wording([page = e.page(), why = QString::fromUtf8(e.what())](const i18n::Translations& texts) {
                return exportIn(texts).pageLoadFailed(page, why);
            });
        } catch (const std::exception& e) {
            failure = Wording(QString::fromUtf8(e.what()));
        }
        if (!guard)
            co_return;
        m_exporting = false;
        if (failure) {
            qCInfo(exportLog) << "Export ended without a file";
            m_error = failure;
            render();
            co_return;
        }
        closeView();
        if (!saved)  // the merchant cancelled the save: nothing was exported
            co_return;
        if (caller)
            showSuccessSnackBar(caller, [count = int(exported)](const i18n::Translations& t) {
                return t.ordersView().exportDialog().exported(count);
            });
    }

    ExportDialogInput m_input;
    QPointer<QWidget> m_caller;
    ExportScope m_scope = ExportScope::current;
    ExportFormat m_format = ExportFormat::csv;
    bool m_exporting = false;
    std::optional<Wording> m_error;  // read again as the language changes
    ExportLoadProgress m_progress;
    QLabel* m_title;
    QLabel* m_scopeCaption;
    QLabel* m_formatCaption;
    QLabel* m_loadingLine;
    ExportChoiceTile* m_selectionTile;
    ExportChoiceTile* m_currentTile;
    ExportChoiceTile* m_allTile;
    ExportChoiceTile* m_csvTile;
    ExportChoiceTile* m_jsonTile;
    QWidget* m_errorBox;
    QLabel* m_errorText;
    QWidget* m_progressBox;
    QLabel* m_progressText;
    QProgressBar* m_progressBar;
    QPushButton* m_cancel;
    QPushButton* m_run;
};

}  // namespace

QCoro::Task<ExportOrders> loadAllOrdersForExport(ExportLoadOptions options)
{
    ExportOrders result;
    Clock* clock = options.clock ? options.clock : Clock::system();
    for (int page = 1;; ++page) {
        if (options.stopped && options.stopped())
            co_return result;
        const OrdersBloc::ListRequest request = OrdersBloc::listRequestFor(
            orders_event::Load{.storeId = options.storeId, .filters = options.filters, .page = page});
        ListResponse<Order> answer;
        try {
            auto call = options.listOrders(page, kExportPageSize, request.extraParams, request.filters);
            answer = co_await std::move(call);
        } catch (const std::exception& e) {
            throw ExportLoadError(page, e.what());
        }
        if (options.stopped && options.stopped())
            co_return result;
        const std::size_t got = answer.data.size();
        for (Order& order : answer.data)
            result.push_back(std::make_shared<const Order>(std::move(order)));
        if (options.onPage)
            options.onPage(ExportLoadProgress{.loaded = int(result.size()), .total = answer.total});
        const bool paged = answer.total && answer.currentPage && answer.perPage;
        // A server may page by fewer than asked: its own page size tells a short (last) page.
        const bool more = paged && got > 0 && pagesEndBefore(*answer.currentPage, *answer.perPage, *answer.total) &&
                          got >= std::size_t(std::max<std::int64_t>(1, *answer.perPage));
        if (!more)
            co_return result;
        co_await ClockDelay{clock, milliseconds(100)};
    }
}

QCoro::Task<> showExportOrdersDialog(QWidget* context, ExportDialogInput input)
{
    const bool sheet = context->window()->width() < 600;
    auto* view = new ExportOrdersView(std::move(input), sheet, context);
    Route* route = nullptr;
    if (sheet) {
        route = new SheetRoute(Route::Options{}, view, 0.95);
    } else {
        view->setMaximumSize(450, 600);
        route = new DialogRoute(Route::Options{}, view);
    }
    route->setObjectName(QStringLiteral("exportOrdersRoute"));
    route->open(OverlayHost::rootOf(context));
    auto result = route->result<bool>();
    co_await result;
}

}  // namespace selvo::ui
