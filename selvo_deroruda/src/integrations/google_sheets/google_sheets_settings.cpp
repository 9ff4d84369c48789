#include "selvo_deroruda/src/integrations/google_sheets/google_sheets_settings.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_google_sheets_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/catalogue/product_integrations/google_sheet_file_and_tab_selector.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/catalogue/product_integrations/sheet_columns_view.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <utility>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

// An outlined card with a bold heading and a divider over its content.
QVBoxLayout* titledCard(QWidget* parent, QVBoxLayout* into, const QString& heading, const QString& name)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new SelvoCard(SelvoCard::Options{.color = theme.colors.surface, .radius = 14}, parent);
    card->setObjectName(name);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    card->contentLayout()->addLayout(column);
    auto* title = new QLabel(heading, card);
    title->setFont(theme.text.titleSmall.withWeight(700).font());
    column->addWidget(title);
    auto* rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.outlineVariant.name()));
    column->addWidget(rule);
    into->addWidget(card);
    return column;
}

// What the page changed since `opened` laid over the member the store holds
// when the write's turn comes: a field left as opened stays as written elsewhere
// meanwhile (a teammate, another screen); the grant and metadata stay the server's.
// A page opened on a connected sheet refuses a save over a disconnect meanwhile.
IntegrationsEdit sheetSettingsEdit(GoogleSheetsIntegration opened, GoogleSheetsIntegration edited, bool openedConnected)
{
    const bool refuse = refusesDisconnected(WhenDisconnected::asOpened, openedConnected);
    return [opened = std::move(opened), edited = std::move(edited), refuse](StoreIntegrations& record) {
        if (!record.googleSheet) {
            if (refuse)
                throw selvo::model::EntryGone();
            record.googleSheet = edited;
            return;
        }
        GoogleSheetsIntegration& sheet = *record.googleSheet;
        // A value changed here that a teammate changed to another one meanwhile is told, not sent over.
        const bool over = storeAsTold();
        const auto both = [over](const auto& was, const auto& mine, const auto& theirs) {
            return !over && selvo::model::changedOnBoth(was, mine, theirs);
        };
        // The tab is named inside its file: the two go together.
        const auto place = [](const GoogleSheetsIntegration& s) { return std::pair(s.id, s.name); };
        if (both(place(opened), place(edited), place(sheet))) {
            if (sheet.id != edited.id)
                noteChangedOnBoth("id");
            if (sheet.name != edited.name)
                noteChangedOnBoth("name");
        } else if (edited.id != opened.id || edited.name != opened.name) {
            sheet.id = edited.id;
            sheet.name = edited.name;
        }
        if (edited.active != opened.active)
            sheet.active = edited.active;
        if (both(opened.columns, edited.columns, sheet.columns))
            noteChangedOnBoth("columns");
        else if (edited.columns != opened.columns)
            sheet.columns = edited.columns;
    };
}

// The sheet's fields as the page labels them; the columns by their heading alone.
FieldNames sheetFieldNames()
{
    return {.member = "googleSheet",
            .fields = {{.key = "id",
                        .label = [](const i18n::Translations& t) { return t.googleSheetsView().fileSelector().spreadsheetId(); }},
                       {.key = "name",
                        .label = [](const i18n::Translations& t) { return t.googleSheetsView().fileSelector().sheetName(); }},
                       {.key = "columns",
                        .label = [](const i18n::Translations& t) { return t.googleSheetsView().settings().googleSheetsColumns(); }}}};
}

}  // namespace

GoogleSheetsIntegrationSettings::GoogleSheetsIntegrationSettings(Store store, ProductIntegrationsCallsRef calls,
                                                                 QWidget* parent)
    : QWidget(parent), m_store(std::move(store)), m_calls(std::move(calls)),
      m_copy(m_store.integrations.googleSheet.value_or(GoogleSheetsIntegration{})), m_opened(m_copy),
      m_openedConnected(m_store.integrations.googleSheet.has_value())
{
    setObjectName(QStringLiteral("googleSheetsIntegrationSettings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    build();
    // What a save sends: the sheet, the switch and the columns changed since the page opened or last saved.
    askBeforeLeavingEdits(this, [this] {
        return m_copy.id != m_opened.id || m_copy.name != m_opened.name || m_copy.active != m_opened.active ||
               m_copy.columns != m_opened.columns;
    });
}

void GoogleSheetsIntegrationSettings::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_body)
        build();
}

// The bar and the cards read their texts as they are made: a new language makes them again from the working copy.
void GoogleSheetsIntegrationSettings::build()
{
    if (m_body) {
        layout()->removeWidget(m_body);
        delete m_body;
    }
    m_body = new QWidget(this);
    const Theme& theme = RootScope::themeOf(this);
    const auto& s = RootScope::translationsOf(this).googleSheetsView().settings();
    auto* outer = new QVBoxLayout(m_body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QWidget(m_body);
    bar->setObjectName(QStringLiteral("googleSheetsTitleBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 12, 20, 12);
    auto* title = new QLabel(s.googleSheetsSettings(), bar);
    title->setObjectName(QStringLiteral("googleSheetsTitle"));
    title->setFont(theme.text.titleLarge.withWeight(600).font());
    barRow->addWidget(title, 1);
    m_save = new QPushButton(RootScope::textsOf(this).save, bar);
    m_save->setObjectName(QStringLiteral("googleSheetsSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    m_save->setIcon(glyphIcon(icons::save(), theme.colors.onPrimary, 18));
    m_save->setMinimumHeight(40);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    barRow->addWidget(m_save);
    outer->addWidget(bar);

    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("googleSheetsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    auto* centre = new QHBoxLayout(inner);
    centre->setContentsMargins(20, 8, 20, 24);
    auto* bodyBox = new QWidget(inner);
    bodyBox->setMaximumWidth(600);
    auto* body = new QVBoxLayout(bodyBox);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    centre->addStretch(1);
    centre->addWidget(bodyBox, 100);
    centre->addStretch(1);

    QVBoxLayout* exportCard = titledCard(bodyBox, body, s.googleSheetsExportSettings(), QStringLiteral("googleSheetsExportCard"));
    GoogleSheetFileAndTabSelector::Options selector;
    if (m_copy.id)
        selector.initialSpreadsheetId = QString::fromStdString(*m_copy.id);
    if (m_copy.name)
        selector.initialSheetName = QString::fromStdString(*m_copy.name);
    selector.storeId = QString::fromStdString(m_store.id);
    selector.calls = m_calls;
    QPointer<GoogleSheetsIntegrationSettings> self(this);
    selector.onChanged = [self](QString id, std::optional<QString> name) {
        if (!self)
            return;
        self->m_copy.id = id.toStdString();
        if (name)
            self->m_copy.name = name->toStdString();
        self->edited();
    };
    m_selector = new GoogleSheetFileAndTabSelector(std::move(selector), bodyBox);
    connect(m_selector, &GoogleSheetFileAndTabSelector::loadingChanged, this, [this] { edited(); });
    exportCard->addWidget(m_selector);
    QWidget* toggle = product_integrations::switchRow(bodyBox, s.enableService(), s.enableGoogleSheetsService(), m_copy.active,
                                                      QStringLiteral("googleSheetsActive"), [this](bool on) {
                                                          m_copy.active = on;
                                                          edited();
                                                      });
    m_active = toggle->findChild<ToggleSwitch*>(QStringLiteral("googleSheetsActive"));
    exportCard->addWidget(toggle);

    QVBoxLayout* columnsCard = titledCard(bodyBox, body, s.customizeColumns(), QStringLiteral("googleSheetsColumnsCard"));
    const SheetColumnsTexts texts{.title = s.googleSheetsColumns(),
                                  .subtitle = s.youCanReorderColumnsByDragging(),
                                  .addColumn = s.addColumn(),
                                  .deleteColumn = s.deleteColumn()};
    m_columns = new SheetColumnsView(m_copy.columns.vector(), texts, SheetColumnRules::storeExport(),
                                     [this](const std::vector<GoogleSheetsColumn>& columns) {
                                         m_copy.columns = List<GoogleSheetsColumn>(columns);
                                         edited();
                                     },
                                     this, bodyBox);
    columnsCard->addWidget(m_columns);
    body->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);
    layout()->addWidget(m_body);
    edited();
}

bool GoogleSheetsIntegrationSettings::canSave() const
{
    return !m_saving && !m_selector->isLoadingTabs() && std::optional<GoogleSheetsIntegration>(m_copy) != m_store.integrations.googleSheet;
}

void GoogleSheetsIntegrationSettings::edited()
{
    m_save->setEnabled(canSave());
}

void GoogleSheetsIntegrationSettings::setStore(const Store& store)
{
    m_store = store;
    // A renewed grant is no edit of the page's.
    if (const auto& sheet = m_store.integrations.googleSheet) {
        m_copy.oauth2 = sheet->oauth2;
        m_copy.metadata = sheet->metadata;
    }
    edited();
}

void GoogleSheetsIntegrationSettings::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && canSave()) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GoogleSheetsIntegrationSettings::save()
{
    if (!canSave() || !m_selector->validate())
        return;
    run();
}

QCoro::Task<> GoogleSheetsIntegrationSettings::run()
{
    QPointer<GoogleSheetsIntegrationSettings> self(this);
    const GoogleSheetsIntegration record = m_copy;
    const Store opener = m_store;
    m_saving = true;
    edited();
    std::optional<Store> stored;
    try {
        // Awaited: a refused update shows the save path's error and writes no headers.
        auto saving = saveIntegration(this, opener, sheetSettingsEdit(m_opened, record, m_openedConnected),
                                      {.publishAndClose = false, .names = sheetFieldNames()});
        stored = co_await std::move(saving);
    } catch (...) {
    }
    if (!self)
        co_return;
    m_saving = false;
    if (stored) {
        m_opened = record;  // the next save sends what changes after this one
        if (ReraviriStoresBloc* holder = ReraviriStoresBloc::of(this))
            holder->add(reraviri_stores_event::Set{*stored});
        // The headers of the record saved, which may hold a teammate's sheet or switch.
        const GoogleSheetsIntegration saved = stored->integrations.googleSheet.value_or(record);
        if (saved.active && saved.id && saved.name) {
            auto sync = syncGoogleSheetsHeaders(this, saved.columns.vector(), QString::fromStdString(*saved.id),
                                                QString::fromStdString(*saved.name), QString::fromStdString(opener.id), m_calls);
            co_await std::move(sync);
        }
    }
    if (self)
        edited();
}

}  // namespace selvo::ui::integrations
