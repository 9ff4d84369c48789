// The per-product spreadsheet panel: export on or off, the file and tab, and
// the columns written (added from the defaults, switched, deleted, reordered);
// "Sync Headers" writes the headers into the sheet at once.
#include "selvo/actions/actions.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_google_sheets_view.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/product_integrations/google_sheet_file_and_tab_selector.h"
#include "selvo_deroruda/src/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/product_integrations/integration_rules.h"
#include "selvo_deroruda/src/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/widgets/busy_button.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/widgets/glyph_view.h"
#include "selvo_deroruda/widgets/integrations/integration_header.h"
#include "selvo_deroruda/widgets/layout_boxes.h"
#include "selvo_deroruda/widgets/reorder/reorder_rule.h"
#include "selvo_deroruda/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/widgets/selvo_card.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using namespace product_integrations;

struct SheetDialogState final {
    bool enabled = true;
    std::optional<std::string> spreadsheetId;
    std::optional<std::string> sheetName;
    std::vector<GoogleSheetsColumn> columns;
    bool syncing = false;
};

std::optional<std::string> toStd(const std::optional<QString>& text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

std::optional<QString> toQt(const std::optional<std::string>& text)
{
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

// The panel's moving parts, rebuilt from the state after each column change.
class SheetColumnsView final : public QWidget {
public:
    // `context` gives the texts and theme while the panel is not in the window yet.
    SheetColumnsView(std::shared_ptr<SheetDialogState> state, std::function<void()> onChanged, QWidget* context,
                     QWidget* parent)
        : QWidget(parent), m_state(std::move(state)), m_onChanged(std::move(onChanged)), m_context(context)
    {
        setObjectName(QStringLiteral("sheetColumns"));
        const auto& d = builderTranslations(context).googleSheetsView().dialog();
        const Theme& theme = RootScope::themeOf(context);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* head = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new QLabel(d.googleSheetsColumns(), this);
        title->setFont(theme.text.bodyLarge.withWeight(500).font());
        texts->addWidget(title);
        auto* sub = new QLabel(d.youCanReorderColumnsByDragging(), this);
        sub->setFont(theme.text.bodySmall.font());
        sub->setWordWrap(true);
        texts->addWidget(sub);
        head->addLayout(texts, 1);
        m_add = new QToolButton(this);
        m_add->setObjectName(QStringLiteral("sheetAddColumn"));
        m_add->setToolTip(d.addColumn());
        m_add->setIcon(glyphIcon(icons::rounded("add"), theme.colors.primary, 22));
        m_add->setAutoRaise(true);
        connect(m_add, &QToolButton::clicked, this, [this] { openAddMenu(); });
        head->addWidget(m_add);
        column->addLayout(head);
        m_list = new ReorderableColumn(this);
        m_list->setObjectName(QStringLiteral("sheetColumnList"));
        m_list->onReorder = [this](int from, int to) {
            moveItem(m_state->columns, from, to);
            changed();
        };
        column->addWidget(m_list);
        rebuild();
    }

    [[nodiscard]] QMenu* addMenu() const { return m_menu; }

    void openAddMenu()
    {
        if (m_menu)
            m_menu->deleteLater();
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("sheetAddColumnMenu"));
        for (const GoogleSheetsColumn& c : addableColumns(m_state->columns)) {
            QAction* action = m_menu->addAction(QString::fromStdString(c.name));
            connect(action, &QAction::triggered, this, [this, c] {
                m_state->columns.push_back(c);
                changed();
            });
        }
        m_menu->popup(m_add->mapToGlobal(QPoint(0, m_add->height())));
    }

private:
    void changed()
    {
        rebuild();
        if (m_onChanged)
            m_onChanged();
    }

    void rebuild()
    {
        const QObject* source = RootScope::of(this) ? static_cast<const QObject*>(this) : m_context.data();
        const auto& d = builderTranslations(source).googleSheetsView().dialog();
        const Theme& theme = RootScope::themeOf(source);
        QList<QWidget*> rows;
        for (int i = 0; i < static_cast<int>(m_state->columns.size()); ++i) {
            const GoogleSheetsColumn c = m_state->columns[static_cast<std::size_t>(i)];
            auto* row = new SelvoCard(SelvoCard::Options{.radius = 10});
            row->setObjectName(QStringLiteral("sheetColumn-") + QString::fromStdString(c.field.value_or(c.name)));
            auto* line = new QHBoxLayout;
            line->setContentsMargins(8, 4, 8, 4);
            row->contentLayout()->addLayout(line);
            line->addWidget(new GlyphView(icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, 18, row));
            auto* name = new StartLabel(QString::fromStdString(c.name), row);
            name->setObjectName(QStringLiteral("sheetColumnName"));
            line->addWidget(name, 1);
            auto* toggle = new ToggleSwitch(row);
            toggle->setObjectName(QStringLiteral("sheetColumnEnabled"));
            toggle->setChecked(c.enabled);
            connect(toggle, &QAbstractButton::toggled, this, [this, c](bool on) {
                m_state->columns = withColumnEnabled(m_state->columns, c, on);
                changed();
            });
            line->addWidget(toggle);
            auto* remove = new QToolButton(row);
            remove->setObjectName(QStringLiteral("sheetColumnDelete"));
            remove->setAutoRaise(true);
            remove->setToolTip(d.deleteColumn());
            remove->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 18));
            connect(remove, &QToolButton::clicked, this, [this, c] {
                m_state->columns = withoutColumn(m_state->columns, c);
                changed();
            });
            line->addWidget(remove);
            rows.append(reorderableDragHandle(row, i));
        }
        m_list->setItems(rows);
        m_add->setEnabled(!addableColumns(m_state->columns).empty());
    }

    std::shared_ptr<SheetDialogState> m_state;
    std::function<void()> m_onChanged;
    QPointer<QWidget> m_context;
    QToolButton* m_add;
    ReorderableColumn* m_list;
    QPointer<QMenu> m_menu;
};

QCoro::Task<> runHeaderSync(QPointer<QWidget> panel, QPointer<BusyButton> button, std::shared_ptr<SheetDialogState> state,
                            QString storeId, std::function<void()> refresh)
{
    if (!panel)
        co_return;
    if (!canSyncSheet(state->spreadsheetId, state->sheetName, state->columns)) {
        showErrorSnackBar(panel, builderTranslations(panel).googleSheetsView().dialog().youMustSelectFileAndSheet());
        co_return;
    }
    if (state->syncing)
        co_return;
    state->syncing = true;
    if (button)
        button->setBusy(true);
    const std::vector<GoogleSheetsColumn> columns = state->columns;
    const QString spreadsheetId = QString::fromStdString(*state->spreadsheetId);
    const QString sheetName = QString::fromStdString(*state->sheetName);
    auto sync = syncGoogleSheetsHeaders(panel.data(), columns, spreadsheetId, sheetName, storeId);
    co_await std::move(sync);
    state->syncing = false;
    if (!panel)
        co_return;
    if (button)
        button->setBusy(false);
    refresh();
}

}  // namespace

QCoro::Task<> syncGoogleSheetsHeaders(QWidget* context, std::vector<GoogleSheetsColumn> columns, QString spreadsheetId,
                                      QString sheetName, QString storeId)
{
    QPointer<QWidget> guard(context);
    const auto& t = builderTranslations(context);
    const QString success = t.app().integrations().googleSheets().headersSyncedSuccessfully();
    const QString failurePrefix = t.app().integrations().googleSheets().errorSyncingHeaders();
    showLoadingSnackBar(context, t.app().integrations().googleSheets().syncingHeaders());
    std::optional<QString> failure;
    try {
        auto request = sv.actions.syncHeaders(syncColumnsJson(columns), spreadsheetId, sheetName, storeId);
        co_await std::move(request);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!guard)
        co_return;
    if (failure)
        showErrorSnackBar(guard, failurePrefix + QStringLiteral(": ") + *failure);
    else
        showSuccessSnackBar(guard, success);
}

QCoro::Task<std::optional<GoogleSheetsData>> showGoogleSheetsIntegrationDataEditDialog(
    QWidget* context, std::optional<GoogleSheetsData> data, std::function<QCoro::Task<>(GoogleSheetsData)> onSave,
    QString storeId)
{
    const auto& t = builderTranslations(context);
    const auto& d = t.googleSheetsView().dialog();
    const GoogleSheetsData opened = data.value_or(GoogleSheetsData{});
    auto state = std::make_shared<SheetDialogState>();
    state->enabled = opened.enabled;
    state->spreadsheetId = opened.spreadsheetId;
    state->sheetName = opened.sheetName;
    state->columns = opened.columns ? opened.columns->vector() : defaultGoogleSheetsColumns().vector();

    auto* panel = new IntegrationPanel(context, QStringLiteral("googleSheetsDialog"),
                                       [state, opened, onSave]() -> QCoro::Task<std::any> {
                                           const GoogleSheetsData record = sheetRecord(opened, state->enabled, state->spreadsheetId,
                                                                                       state->sheetName, state->columns);
                                           if (onSave) {
                                               auto saving = onSave(record);
                                               co_await std::move(saving);
                                           }
                                           co_return std::any(record);
                                       });
    QWidget* logo = integrationLogo(nullptr, QStringLiteral(":/assets/companies/google/icon.png"), std::nullopt);
    auto* header = new IntegrationHeader(logo, t.app().integrations().googleSheets().googleSheets(),
                                         t.app().integrations().googleSheets().exportOrdersAndCustomersDataTo(), false, context);
    header->setObjectName(QStringLiteral("sheetHeader"));
    panel->setHeader(header);

    auto* sync = new BusyButton(d.syncHeaders(), icons::rounded("sync"), panel);
    sync->setObjectName(QStringLiteral("sheetSyncHeaders"));
    sync->setProperty("variant", QStringLiteral("outlined"));
    panel->leadingActions()->addWidget(sync);
    QPointer<BusyButton> syncGuard(sync);
    const auto refresh = [state, header, syncGuard] {
        header->setEnabledBadge(state->enabled && state->spreadsheetId);
        if (syncGuard)
            syncGuard->setVisible(canSyncSheet(state->spreadsheetId, state->sheetName, state->columns));
    };

    QVBoxLayout* body = panel->body();
    body->addWidget(switchRow(panel, d.enableExportToGoogleSheets(), d.disablingThisOptionMeansThisProduct(), state->enabled,
                              QStringLiteral("sheetEnabled"), [state, refresh](bool on) {
                                  state->enabled = on;
                                  refresh();
                              }));
    GoogleSheetFileAndTabSelector::Options selector;
    selector.initialSpreadsheetId = toQt(state->spreadsheetId);
    selector.initialSheetName = toQt(state->sheetName);
    selector.storeId = storeId;
    selector.onChanged = [state, refresh](QString id, std::optional<QString> name) {
        state->spreadsheetId = id.toStdString();
        state->sheetName = toStd(name);
        refresh();
    };
    body->addWidget(new GoogleSheetFileAndTabSelector(std::move(selector), panel));
    body->addWidget(sectionTitle(panel, d.customizeColumns()));
    body->addWidget(new SheetColumnsView(state, refresh, context, panel));
    refresh();

    QPointer<QWidget> panelGuard(panel);
    QObject::connect(sync, &QPushButton::clicked, panel, [panelGuard, syncGuard, state, storeId, refresh] {
        runHeaderSync(panelGuard, syncGuard, state, storeId, refresh);
    });

    Route* route = openIntegrationPanel(context, panel);
    auto result = route->result<GoogleSheetsData>();
    co_return co_await result;
}

}  // namespace selvo::ui
