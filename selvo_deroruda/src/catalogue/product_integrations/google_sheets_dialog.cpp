// The per-product spreadsheet panel: export on or off, the file and tab, and
// the columns written (added from the defaults, switched, deleted, reordered);
// "Sync Headers" writes the headers into the sheet at once.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_google_sheets_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_integrations/google_sheet_file_and_tab_selector.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_rules.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/catalogue/product_integrations/sheet_columns_view.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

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

QCoro::Task<> runHeaderSync(QPointer<QWidget> panel, QPointer<BusyButton> button, std::shared_ptr<SheetDialogState> state,
                            QString storeId, ProductIntegrationsCallsRef calls, std::function<void()> refresh)
{
    if (!panel)
        co_return;
    if (!canSyncSheet(state->spreadsheetId, state->sheetName, state->columns)) {
        showErrorSnackBar(panel, [](const i18n::Translations& t) {
            return t.googleSheetsView().dialog().youMustSelectFileAndSheet();
        });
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
    auto sync = syncGoogleSheetsHeaders(panel.data(), columns, spreadsheetId, sheetName, storeId, calls);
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
                                      QString sheetName, QString storeId, ProductIntegrationsCallsRef calls)
{
    QPointer<QWidget> guard(context);
    const Wording success = [](const i18n::Translations& t) {
        return t.app().integrations().googleSheets().headersSyncedSuccessfully();
    };
    const LoadingBarId syncing = showLoadingSnackBar(context, [](const i18n::Translations& t) {
        return t.app().integrations().googleSheets().syncingHeaders();
    });
    std::exception_ptr failure;
    try {
        auto request = calls->syncHeaders(syncColumnsJson(columns), spreadsheetId, sheetName, storeId);
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // The loading bar goes once the answer came, so the outcome shows.
    endLoadingSnackBar(guard, syncing);
    if (failure)
        showErrorSnackBar(guard, [failure](const i18n::Translations& t) {
            return t.g().labelled(t.app().integrations().googleSheets().errorSyncingHeaders(),
                                  saveFailureText(failure, t.g().somethingWentWrongPleaseTryAgain()));
        });
    else
        showSuccessSnackBar(guard, success);
}

QCoro::Task<std::optional<GoogleSheetsData>> showGoogleSheetsIntegrationDataEditDialog(
    QWidget* context, std::optional<GoogleSheetsData> data, std::function<QCoro::Task<>(GoogleSheetsData)> onSave,
    QString storeId, ProductIntegrationsCallsRef calls)
{
    const auto dialog = [](const i18n::Translations& t) -> const auto& { return t.googleSheetsView().dialog(); };
    const auto sheets = [](const i18n::Translations& t) -> const auto& { return t.app().integrations().googleSheets(); };
    using D = std::decay_t<decltype(dialog(std::declval<const i18n::Translations&>()))>;
    using S = std::decay_t<decltype(sheets(std::declval<const i18n::Translations&>()))>;
    const auto d = [dialog](const QString& (D::*text)() const) { return sectionText(dialog, text); };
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
    IntegrationHeader* header = panelHeader(logo, sectionText(sheets, &S::googleSheets),
                                            sectionText(sheets, &S::exportOrdersAndCustomersDataTo), context);
    header->setObjectName(QStringLiteral("sheetHeader"));
    panel->setHeader(header);

    auto* sync = new BusyButton(QString(), icons::rounded("sync"), panel);
    showWording(sync, d(&D::syncHeaders), context);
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
    body->addWidget(switchRow(panel, d(&D::enableExportToGoogleSheets), d(&D::disablingThisOptionMeansThisProduct), state->enabled,
                              QStringLiteral("sheetEnabled"), [state, refresh](bool on) {
                                  state->enabled = on;
                                  refresh();
                              }));
    GoogleSheetFileAndTabSelector::Options selector;
    selector.initialSpreadsheetId = toQt(state->spreadsheetId);
    selector.initialSheetName = toQt(state->sheetName);
    selector.storeId = storeId;
    selector.calls = calls;
    selector.onChanged = [state, refresh](QString id, std::optional<QString> name) {
        state->spreadsheetId = id.toStdString();
        state->sheetName = toStd(name);
        refresh();
    };
    body->addWidget(new GoogleSheetFileAndTabSelector(std::move(selector), panel));
    body->addWidget(sectionTitle(panel, d(&D::customizeColumns)));
    const SheetColumnsTexts columnTexts{.title = d(&D::googleSheetsColumns),
                                        .subtitle = d(&D::youCanReorderColumnsByDragging),
                                        .addColumn = d(&D::addColumn),
                                        .deleteColumn = d(&D::deleteColumn)};
    body->addWidget(new SheetColumnsView(state->columns, columnTexts, SheetColumnRules::perProduct(),
                                         [state, refresh](const std::vector<GoogleSheetsColumn>& columns) {
                                             state->columns = columns;
                                             refresh();
                                         },
                                         context, panel));
    refresh();

    QPointer<QWidget> panelGuard(panel);
    QObject::connect(sync, &QPushButton::clicked, panel, [panelGuard, syncGuard, state, storeId, calls, refresh] {
        runHeaderSync(panelGuard, syncGuard, state, storeId, calls, refresh);
    });

    Route* route = openIntegrationPanel(context, panel);
    auto result = route->result<GoogleSheetsData>();
    co_return co_await result;
}

}  // namespace selvo::ui
