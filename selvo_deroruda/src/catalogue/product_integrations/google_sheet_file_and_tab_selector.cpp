#include "selvo_deroruda/src/catalogue/product_integrations/google_sheet_file_and_tab_selector.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_google_sheets_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace selvo::ui {

namespace {

using SheetSelectorTexts =
    std::remove_cvref_t<decltype(std::declval<const i18n::Translations&>().googleSheetsView().fileSelector())>;

const SheetSelectorTexts& sheetSelectorOf(const i18n::Translations& in)
{
    return in.googleSheetsView().fileSelector();
}

// The manual-entry dialog's surface.
class SheetEntryBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 24), RootScope::themeOf(this).colors.surfaceContainerHigh);
    }
};

// A dialog with one text field; the typed text on Confirm, none on Cancel.
QCoro::Task<std::optional<QString>> askSheetText(QWidget* context, Wording title, QString prefill, Wording hint)
{
    auto* box = new SheetEntryBox;
    box->setObjectName(QStringLiteral("sheetManualEntry"));
    box->setFixedWidth(380);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    auto* heading = new QLabel(box);
    showWording(heading, std::move(title), context);
    heading->setWordWrap(true);  // a long French title on two lines
    heading->setFont(RootScope::themeOf(context).text.titleMedium.withWeight(600).font());
    column->addWidget(heading);
    auto* field = new QLineEdit(prefill, box);
    field->setObjectName(QStringLiteral("sheetManualEntryField"));
    showInLanguage(field, context, [field, hint = std::move(hint)](const i18n::Translations& in) {
        field->setPlaceholderText(hint.in(in));
    });
    column->addWidget(field);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(box);
    showWording(cancel, [](const i18n::Translations& in) { return in.app().general().cancel(); }, context);
    cancel->setObjectName(QStringLiteral("sheetManualEntryCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* confirm = new QPushButton(box);
    showWording(confirm, [](const i18n::Translations& in) { return in.app().general().confirm(); }, context);
    confirm->setObjectName(QStringLiteral("sheetManualEntryConfirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    auto* route = new DialogRoute(Route::Options{}, box);
    route->open(OverlayHost::rootOf(context) ? OverlayHost::rootOf(context) : OverlayHost::of(context));
    QPointer<Route> guard(route);
    QObject::connect(cancel, &QPushButton::clicked, box, [guard] {
        if (guard)
            guard->dismiss();
    });
    QObject::connect(confirm, &QPushButton::clicked, box, [guard, field] {
        if (guard)
            guard->close(field->text());
    });
    auto result = route->result<QString>();
    co_return co_await result;
}

// The sheet's address in the spreadsheets web application: the id is one path segment.
QUrl spreadsheetWebAddress(const QString& id)
{
    return QUrl(QStringLiteral("https://docs.google.com/spreadsheets/d/") + QString::fromLatin1(QUrl::toPercentEncoding(id)),
                QUrl::StrictMode);
}

// A failed list in the merchant's language: a 422's messages, else the generic text.
QString sheetErrorText(const QWidget* context, const std::exception_ptr& error)
{
    return saveFailureText(error, builderTranslations(context).g().somethingWentWrongPleaseTryAgain());
}

}  // namespace

GoogleSheetFileAndTabSelector::GoogleSheetFileAndTabSelector(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("googleSheetSelector"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    m_fileText = m_options.initialSpreadsheetId.value_or(QString());
    m_tabText = m_options.initialSheetName.value_or(QString());
    render();
    // Built again in the new language, a "required" shown with it.
    onLanguageChange(this, [this] {
        const QString required = builderTranslations(this).g().validators().required();
        if (m_fileRequired)
            m_fileRequired = required;
        if (m_tabRequired)
            m_tabRequired = required;
        render();
    });
    fetchFiles(m_options.initialSpreadsheetId);
}

QString GoogleSheetFileAndTabSelector::currentId() const
{
    return m_selectedFile ? m_selectedFile->id : m_fileText;
}

void GoogleSheetFileAndTabSelector::report(const QString& id, const std::optional<QString>& name)
{
    if (m_options.onChanged) {
        auto onChanged = m_options.onChanged;
        onChanged(id, name);
    }
}

QCoro::Task<> GoogleSheetFileAndTabSelector::fetchFiles(std::optional<QString> select)
{
    QPointer<GoogleSheetFileAndTabSelector> guard(this);
    m_filesLoading = true;
    m_filesError.reset();
    render();
    emit loadingChanged();
    const QString storeId = m_options.storeId;
    std::optional<std::vector<GoogleSheetsFileEntry>> files;
    std::exception_ptr failure;
    try {
        auto request = m_options.calls->listSheetFiles(storeId);
        const std::vector<Json> items = co_await std::move(request);
        std::vector<GoogleSheetsFileEntry> read;
        for (const Json& item : items) {
            if (!item.isObject() || !item["id"].isString() || !item["name"].isString())
                throw std::runtime_error("a spreadsheet file without id or name");
            read.push_back({QString::fromStdString(item["id"]->get<std::string>()),
                            QString::fromStdString(item["name"]->get<std::string>())});
        }
        files = std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_filesLoading = false;
    emit loadingChanged();
    if (failure) {
        m_filesError = sheetErrorText(this, failure);
        render();
        co_return;
    }
    m_files = std::move(files);
    std::optional<GoogleSheetsFileEntry> found;
    if (select)
        for (const auto& file : *m_files)
            if (file.id == *select) {
                found = file;
                break;
            }
    if (found) {
        m_selectedFile = found;
        m_fileText = found->name;
        render();
        fetchTabs(found->id, m_options.initialSheetName);
        co_return;
    }
    render();
}

QCoro::Task<> GoogleSheetFileAndTabSelector::fetchTabs(QString spreadsheetId, std::optional<QString> select)
{
    const ScopedRequest request = m_tabRequests.start();
    m_tabsLoading = true;
    m_tabsError.reset();
    m_tabs.reset();
    render();
    emit loadingChanged();
    const QString storeId = m_options.storeId;
    std::vector<SheetTab> tabs;
    std::exception_ptr failure;
    try {
        auto request = m_options.calls->listSheetTabs(storeId, spreadsheetId);
        tabs = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!request)
        co_return;  // another file was chosen, or the selector went
    m_tabsLoading = false;
    if (failure) {
        // The tab name held stays, typed or saved: it can still be kept or edited by hand.
        m_tabsError = sheetErrorText(this, failure);
        render();
        emit loadingChanged();
        co_return;
    }
    std::optional<SheetTab> chosen;
    if (!tabs.empty()) {
        chosen = tabs.front();
        if (select)
            for (const auto& tab : tabs)
                if (QString::fromStdString(tab.title) == *select) {
                    chosen = tab;
                    break;
                }
    }
    m_tabs = tabs.empty() ? std::nullopt : std::optional<std::vector<SheetTab>>(tabs);
    m_selectedTab = chosen;
    m_tabText = chosen ? QString::fromStdString(chosen->title) : QString();
    render();
    emit loadingChanged();
    if (m_selectedFile)
        report(m_selectedFile->id, chosen ? std::optional<QString>(QString::fromStdString(chosen->title)) : std::nullopt);
}

void GoogleSheetFileAndTabSelector::selectFile(int index)
{
    if (!m_files || index < 0 || index >= static_cast<int>(m_files->size()))
        return;
    const GoogleSheetsFileEntry file = (*m_files)[static_cast<std::size_t>(index)];
    // The file shown picked again keeps its tab; a failed tab list is asked again, for the name held.
    const bool again = m_selectedFile && m_selectedFile->id == file.id;
    if (again && (m_tabsLoading || m_tabs))
        return;
    if (again) {
        const QString held = m_tabText;
        fetchTabs(file.id, held.isEmpty() ? std::nullopt : std::optional(held));
        return;
    }
    m_selectedFile = file;
    m_fileText = file.name;
    m_selectedTab.reset();
    m_tabText.clear();
    m_tabs.reset();
    render();
    report(file.id, std::nullopt);
    fetchTabs(file.id, std::nullopt);
}

void GoogleSheetFileAndTabSelector::selectTab(int index)
{
    if (!m_tabs || index < 0 || index >= static_cast<int>(m_tabs->size()))
        return;
    m_selectedTab = (*m_tabs)[static_cast<std::size_t>(index)];
    m_tabText = QString::fromStdString(m_selectedTab->title);
    if (m_selectedFile)
        report(m_selectedFile->id, m_tabText);
}

QCoro::Task<> GoogleSheetFileAndTabSelector::enterSpreadsheetIdManually()
{
    QPointer<GoogleSheetFileAndTabSelector> guard(this);
    const QString prefill = m_selectedFile ? m_selectedFile->id : QString();
    const Wording title = sectionText(sheetSelectorOf, &SheetSelectorTexts::enterSpreadsheetIdManually2);
    const Wording hint = sectionText(sheetSelectorOf, &SheetSelectorTexts::spreadsheetId);
    auto dialog = askSheetText(this, title, prefill, hint);
    const std::optional<QString> typed = co_await std::move(dialog);
    if (!guard || !typed || typed->isEmpty())
        co_return;
    m_tabRequests.cancel();  // the tabs of the file chosen before
    const bool wasLoading = std::exchange(m_tabsLoading, false);
    m_selectedFile.reset();
    m_fileText = *typed;
    m_tabs.reset();
    m_selectedTab.reset();
    m_tabText.clear();
    render();
    if (wasLoading)
        emit loadingChanged();
    report(*typed, std::nullopt);
}

QCoro::Task<> GoogleSheetFileAndTabSelector::enterSheetNameManually()
{
    QPointer<GoogleSheetFileAndTabSelector> guard(this);
    const QString prefill = m_selectedTab ? QString::fromStdString(m_selectedTab->title) : QString();
    const Wording title = sectionText(sheetSelectorOf, &SheetSelectorTexts::enterSheetNameManually2);
    const Wording hint = sectionText(sheetSelectorOf, &SheetSelectorTexts::sheetName);
    auto dialog = askSheetText(this, title, prefill, hint);
    const std::optional<QString> typed = co_await std::move(dialog);
    if (!guard || !typed || typed->isEmpty())
        co_return;
    m_selectedTab.reset();
    m_tabText = *typed;
    render();
    report(currentId(), *typed);
}

bool GoogleSheetFileAndTabSelector::validate()
{
    const QString required = builderTranslations(this).g().validators().required();
    const bool fileListed = m_files && !m_files->empty();
    const bool tabListed = m_tabs && !m_tabs->empty();
    m_fileRequired = (fileListed ? !m_selectedFile.has_value() : m_fileText.trimmed().isEmpty())
                         ? std::optional<QString>(required) : std::nullopt;
    m_tabRequired = (tabListed ? !m_selectedTab.has_value() : m_tabText.trimmed().isEmpty())
                        ? std::optional<QString>(required) : std::nullopt;
    render();
    return !m_fileRequired && !m_tabRequired;
}

void GoogleSheetFileAndTabSelector::render()
{
    retireLayoutItems(m_column);
    const auto& t = builderTranslations(this).googleSheetsView().fileSelector();
    const Theme& theme = RootScope::themeOf(this);
    auto makeRow = [&](const QString& label, const QString& help, const std::optional<QString>& error, QWidget* field,
                       std::function<void()> manual, bool openButton) {
        auto* row = new QWidget(this);
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* caption = new QLabel(label, row);
        caption->setFont(theme.text.bodySmall.font());
        column->addWidget(caption);
        auto* line = new QHBoxLayout;
        field->setParent(row);
        line->addWidget(field, 1);
        if (manual) {
            auto* edit = new QToolButton(row);
            edit->setObjectName(QStringLiteral("sheetManualEntryButton"));
            edit->setAutoRaise(true);
            edit->setToolTip(t.manualEntry());
            edit->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.primary, 18));
            connect(edit, &QToolButton::clicked, row, std::move(manual));
            line->addWidget(edit);
        }
        if (openButton && !currentId().isEmpty()) {
            auto* open = new QToolButton(row);
            open->setObjectName(QStringLiteral("sheetOpenInGoogle"));
            open->setAutoRaise(true);
            open->setToolTip(t.openSheetInGoogle());
            open->setIcon(glyphIcon(icons::rounded("open_in_new"), theme.colors.primary, 18));
            const QString id = currentId();
            connect(open, &QToolButton::clicked, row, [this, id] {
                openOutside(this, spreadsheetWebAddress(id));
            });
            line->addWidget(open);
        }
        column->addLayout(line);
        auto* note = new QLabel(error.value_or(help), row);
        note->setObjectName(error ? QStringLiteral("sheetFieldError") : QStringLiteral("sheetFieldHelp"));
        note->setTextFormat(Qt::PlainText);  // a server's message is shown as it came, never as markup
        note->setWordWrap(true);
        note->setFont(theme.text.bodySmall.font());
        note->setStyleSheet(QStringLiteral("color: %1;").arg((error ? theme.colors.error : theme.colors.onSurfaceVariant).name()));
        column->addWidget(note);
        m_column->addWidget(row);
    };
    auto progress = [this] {
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        m_column->addWidget(bar);
    };

    if (m_filesLoading) {
        progress();
    } else if (m_files && !m_files->empty()) {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("sheetFileChoice"));
        int current = -1;
        for (int i = 0; i < static_cast<int>(m_files->size()); ++i) {
            combo->addItem((*m_files)[static_cast<std::size_t>(i)].name);
            if (m_selectedFile && (*m_files)[static_cast<std::size_t>(i)].id == m_selectedFile->id)
                current = i;
        }
        combo->setCurrentIndex(current);
        connect(combo, &QComboBox::activated, this, [this](int index) { selectFile(index); });
        makeRow(t.googleSheetsFile(), t.selectGoogleSheetsFileOrEnter(), m_filesError ? m_filesError : m_fileRequired, combo,
                [this] { enterSpreadsheetIdManually(); }, true);
    } else {
        auto* field = new QLineEdit(m_fileText);
        field->setObjectName(QStringLiteral("sheetFileId"));
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_fileText = text;
            report(text, std::nullopt);
        });
        makeRow(t.spreadsheetId(), t.enterSpreadsheetIdManually(), m_filesError ? m_filesError : m_fileRequired, field,
                [this] { enterSpreadsheetIdManually(); }, true);
    }

    if (m_tabsLoading) {
        progress();
    } else if (m_tabs && !m_tabs->empty()) {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("sheetTabChoice"));
        int current = -1;
        for (int i = 0; i < static_cast<int>(m_tabs->size()); ++i) {
            const SheetTab& tab = (*m_tabs)[static_cast<std::size_t>(i)];
            combo->addItem(QString::fromStdString(tab.title));
            if (m_selectedTab && tab == *m_selectedTab)
                current = i;
        }
        combo->setCurrentIndex(current);
        connect(combo, &QComboBox::activated, this, [this](int index) { selectTab(index); });
        makeRow(t.sheetName(), t.selectSheetFromFileOrEnter(), m_tabsError ? m_tabsError : m_tabRequired, combo, [this] { enterSheetNameManually(); }, false);
    } else {
        auto* field = new QLineEdit(m_tabText);
        field->setObjectName(QStringLiteral("sheetTabName"));
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_tabText = text;
            report(currentId(), text);
        });
        makeRow(t.sheetName(), t.enterSheetNameManually(), m_tabsError ? m_tabsError : m_tabRequired, field, [this] { enterSheetNameManually(); }, false);
    }
}

}  // namespace selvo::ui
