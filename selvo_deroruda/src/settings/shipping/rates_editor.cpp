#include "selvo_deroruda/src/settings/shipping/rates_editor.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/strings_shipping_prices.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/settings/shipping/rates_table_view.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

const auto& shippingTexts(const QObject* view)
{
    return i18n::translationsOf(view).app().dashboard().sections().shipping();
}

QStringList wilayaNamesOf(const QObject* view)
{
    return wilayaNames(i18n::translationsOf(view));
}

// One field of the fill-all dialog with its message below.
struct FillField {
    QLineEdit* input;
    QLabel* message;
};

FillField fillField(QWidget* parent, QVBoxLayout* column, Wording label, const QString& name, const QWidget* textsFrom)
{
    auto* caption = new QLabel(parent);
    showWording(caption, std::move(label), textsFrom);
    auto* input = new QLineEdit(parent);
    input->setObjectName(name);
    auto* message = new QLabel(parent);
    message->setObjectName(name + QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, RootScope::themeOf(parent).colors.error);
    message->setPalette(palette);
    message->hide();
    column->addWidget(caption);
    column->addWidget(input);
    column->addWidget(message);
    return {input, message};
}

}  // namespace

SavePathChooser SavePathSeam::of(QWidget* context)
{
    if (auto* scope = RootScope::of(context))
        if (auto* seam = scope->holder<SavePathSeam>())
            return seam->m_chooser;
    return fileDialogChooser(context);
}

RatesEditor::RatesEditor(RatesEditorKind kind, const RateTexts& initial, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_model(new RatesTableModel(this))
{
    setObjectName(QStringLiteral("ratesEditor"));
    m_model->setErrorPrefix(kind == RatesEditorKind::storeDefaults ? QStringLiteral("defaultShippingRates.")
                                                                   : QStringLiteral("rates."));
    m_model->setTexts(initial, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* card = new SelvoCard(this);
    card->setObjectName(QStringLiteral("pricingGuidelines"));
    card->contentLayout()->setContentsMargins(16, 12, 16, 12);
    m_title = new QLabel(card);
    QFont bold = RootScope::themeOf(this).text.titleSmall.withWeight(600).font();
    m_title->setFont(bold);
    m_note = new QLabel(card);
    m_note->setWordWrap(true);
    card->contentLayout()->addWidget(m_title);
    card->contentLayout()->addWidget(m_note);
    m_actions = new QWidget(card);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 4, 0, 0);
    const Theme& theme = RootScope::themeOf(this);
    m_export = new QPushButton(glyphIcon(icons::rounded("download"), theme.colors.primary, 18), {}, m_actions);
    m_export->setObjectName(QStringLiteral("ratesExport"));
    m_export->setProperty("variant", QStringLiteral("text"));
    m_import = new QPushButton(glyphIcon(icons::rounded("upload"), theme.colors.primary, 18), {}, m_actions);
    m_import->setObjectName(QStringLiteral("ratesImport"));
    m_import->setProperty("variant", QStringLiteral("text"));
    actions->addWidget(m_export);
    actions->addWidget(m_import);
    actions->addStretch();
    card->contentLayout()->addWidget(m_actions);
    column->addWidget(card);
    connect(m_export, &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(m_import, &QPushButton::clicked, this, [this] { importCsv(); });

    auto* headerRow = new QWidget;
    auto* headerLayout = new QHBoxLayout(headerRow);
    headerLayout->setContentsMargins(12, 0, 12, 0);
    m_stateLabel = new QLabel(headerRow);
    m_deskLabel = new QLabel(headerRow);
    m_homeLabel = new QLabel(headerRow);
    for (QLabel* label : {m_stateLabel, m_deskLabel, m_homeLabel})
        label->setFont(theme.text.labelLarge.withWeight(600).font());
    headerLayout->addWidget(m_stateLabel, 40);
    headerLayout->addWidget(m_deskLabel, 30);
    headerLayout->addWidget(m_homeLabel, 30);
    m_header = new StickyHeaderDelegate(headerRow, 40, this);
    column->addWidget(m_header);

    m_table = new RatesTableView(m_model, this);
    column->addWidget(m_table, 1);
    new WindowResizeWatch(this, [this] { relayout(); });
    retranslate();
}

void RatesEditor::setTrailingAction(QWidget* action)
{
    action->setParent(m_actions);
    static_cast<QHBoxLayout*>(m_actions->layout())->addWidget(action);
}

void RatesEditor::setBusy(bool busy)
{
    m_header->setBusy(busy);
}

void RatesEditor::relayout()
{
    const bool narrow = window() && window()->width() < 500;
    if (narrow != m_model->isNarrow()) {
        m_model->setNarrow(narrow);
        retranslate();
    }
}

void RatesEditor::retranslate()
{
    const auto& s = shippingTexts(this);
    const auto& t = i18n::translationsOf(this);
    const bool method = m_kind == RatesEditorKind::shippingMethod;
    m_title->setText(s.note().pricingGuidelines());
    m_note->setText(s.note().leavingFieldEmptyMeansDeliveryIs());
    m_export->setText(t.app().general().exportLabel());
    m_import->setText(t.app().general().import().importProducts());
    const auto& m = t.settingsView().shippingMethods();
    m_export->setToolTip(method ? m.exportToCsv() : s.exportDataToCsvFile());
    m_import->setToolTip(method ? m.importFromCsvOrCarrier() : s.importDataFromCsvFileOr());
    m_stateLabel->setText(s.state());
    const bool narrow = m_model->isNarrow();
    m_homeLabel->setVisible(!narrow);
    m_deskLabel->setText(narrow ? s.toDesk() + QStringLiteral("  ⇄  ") + s.toHome() : s.toDesk());
    m_homeLabel->setText(s.toHome());
    QString desk = s.toDesk();
    QString home = s.toHome();
    if (narrow) {
        desk = method ? t.shippingPrices().office() : s.toDesk2();
        home = method ? t.shippingPrices().home() : s.toHome2();
    }
    m_model->setLabels(wilayaNamesOf(this), t.merchantStoreProductsCreateView().editor().rules().numeric(), desk, home);
}

void RatesEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

QCoro::Task<> RatesEditor::exportCsv()
{
    QPointer<RatesEditor> guard(this);
    const QList<QVariantList> rows = exportRows(m_model->texts());
    SavePathChooser choose = SavePathSeam::of(this);
    try {
        auto task = saveCsvFile(rows, std::move(choose));
        const std::optional<QString> path = co_await std::move(task);
        if (!guard || !path)
            co_return;
        const auto& t = i18n::translationsOf(this);
        // The path as the system writes it: the dialog's answer has forward slashes on Windows too.
        const QString shown = QDir::toNativeSeparators(*path);
        showSnackBar(this, m_kind == RatesEditorKind::shippingMethod ? t.settingsView().messages().fileSavedIn(shown)
                                                                     : shippingTexts(this).fileSavedAt(shown));
    } catch (const std::exception&) {
        if (guard)
            showErrorSnackBar(this, failureWording(std::current_exception()));
    }
}

QCoro::Task<> RatesEditor::importCsv()
{
    QPointer<RatesEditor> guard(this);
    FileChooser* chooser = FileChooser::of(this);
    FileChooserOptions options{.kind = FileChooserOptions::Kind::custom, .extensions = {QStringLiteral("csv")}};
    std::optional<std::vector<ChosenFile>> files;
    try {
        auto task = chooser->choose(this, options);
        files = co_await std::move(task);
    } catch (const std::exception&) {
        if (guard)
            showErrorSnackBar(this, failureWording(std::current_exception()));
        co_return;
    }
    if (!guard || !files || files->empty())
        co_return;
    const ChosenFile& file = files->front();
    const auto& s = shippingTexts(this);
    std::optional<RatesImport> read;
    if (file.bytes && file.size <= kMaxRatesFileBytes)
        read = importRates(*file.bytes, m_model->texts());
    if (!read) {
        showErrorSnackBar(this, [tooLarge = bool(file.bytes)](const i18n::Translations& t) {
            return tooLarge ? t.shippingPrices().fileTooLarge() : t.shippingPrices().fileCouldNotBeRead();
        });
        co_return;
    }
    m_model->setTexts(std::move(read->texts), true);
    const auto& t = i18n::translationsOf(this);
    showSuccessSnackBar(this, m_kind == RatesEditorKind::shippingMethod ? t.settingsView().messages().dataImportedSuccessfully()
                                                                        : s.dataImportedSuccessfully());
}

QCoro::Task<> RatesEditor::fillAll()
{
    const auto& s = shippingTexts(this);
    const bool method = m_kind == RatesEditorKind::shippingMethod;
    const Theme& theme = RootScope::themeOf(this);
    auto* fields = new QWidget;
    fields->setObjectName(QStringLiteral("fillAllFields"));
    fields->setMinimumWidth(340);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    // The dialog's texts, a method's or a price's, read again on a language switch.
    using Methods = i18n::TranslationsSettingsViewShippingMethodsAr;
    using Prices = std::remove_cvref_t<decltype(s)>;
    const auto methodOr = [method](const QString& (Methods::*ofMethod)() const, const QString& (Prices::*ofPrices)() const) {
        return Wording([=](const i18n::Translations& in) {
            return method ? (in.settingsView().shippingMethods().*ofMethod)()
                          : (in.app().dashboard().sections().shipping().*ofPrices)();
        });
    };
    auto* infoText = new QLabel;
    showWording(infoText, methodOr(&Methods::editPricesAtOnce, &Prices::youCanEditPricesForAll), this);
    infoText->setWordWrap(true);
    auto* alert = new AlertCard({.icon = icons::rounded("info"), .color = theme.colors.primary, .subtitle = infoText}, fields);
    showInLanguage(alert, this, [alert, title = methodOr(&Methods::editPricesForAllStates, &Prices::editPricesForAllStates)](
                                    const i18n::Translations& in) { alert->setTitle(title.in(in)); });
    column->addWidget(alert);
    const auto price = [](const QString& (Prices::*text)() const) {
        return Wording(
            [text](const i18n::Translations& in) { return (in.app().dashboard().sections().shipping().*text)(); });
    };
    const FillField desk = fillField(fields, column, price(&Prices::toDesk), QStringLiteral("fillAllDesk"), this);
    const FillField home = fillField(fields, column, price(&Prices::toHome), QStringLiteral("fillAllHome"), this);
    FormDialog::Options options;
    options.title = methodOr(&Methods::editPrices, &Prices::editAllPrices);
    options.fields = fields;
    options.showCancelButton = true;
    QPointer<QLineEdit> deskInput(desk.input);
    QPointer<QLineEdit> homeInput(home.input);
    options.validate = [desk, home] {
        const Wording numeric = [](const i18n::Translations& in) {
            return in.merchantStoreProductsCreateView().editor().rules().numeric();
        };
        bool valid = true;
        for (const FillField& field : {desk, home}) {
            const bool ok = isRateText(field.input->text());
            showCheckMessage(field.message, ok ? std::nullopt : std::optional(numeric));
            valid = valid && ok;
        }
        return valid;
    };
    options.onSubmit = [deskInput, homeInput]() -> QCoro::Task<std::any> {
        co_return std::any(std::pair<QString, QString>(deskInput ? deskInput->text() : QString(),
                                                       homeInput ? homeInput->text() : QString()));
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("fillAllDialog"));
    QPointer<FormDialog> dialogGuard(dialog);
    for (QLineEdit* input : {desk.input, home.input})
        connect(input, &QLineEdit::returnPressed, dialog, [dialogGuard] {
            if (dialogGuard)
                dialogGuard->submit();
        });
    QPointer<RatesEditor> guard(this);
    auto pending = showFormDialog<std::pair<QString, QString>>(this, dialog);
    desk.input->setFocus();
    const auto values = co_await std::move(pending);
    if (!guard || !values)
        co_return;
    m_model->setTexts(filledWith(m_model->texts(), values->first, values->second), true);
}

RatesSaveBar addRatesSaveBar(QWidget* owner, QBoxLayout* column, const QString& prefix)
{
    const Theme& theme = RootScope::themeOf(owner);
    auto* bar = new QHBoxLayout;
    RatesSaveBar parts{new QLabel(owner),
                       new QPushButton(glyphIcon(icons::rounded("restart_alt"), theme.colors.onSurfaceVariant, 20), {}, owner),
                       new BusyButton({}, icons::rounded("save"), owner)};
    parts.title->setFont(theme.text.titleLarge.withWeight(600).font());
    // A long title (French) wraps beside the buttons in a narrow window.
    parts.title->setWordWrap(true);
    parts.reset->setObjectName(prefix + QStringLiteral("Reset"));
    parts.reset->setProperty("variant", QStringLiteral("text"));
    parts.save->setObjectName(prefix + QStringLiteral("Save"));
    parts.save->setProperty("variant", QStringLiteral("filled"));
    bar->addWidget(parts.title, 1);
    bar->addWidget(parts.reset);
    bar->addWidget(parts.save);
    column->addLayout(bar);
    return parts;
}

QPushButton* makeFillAllButton(RatesEditor* editor)
{
    const Theme& theme = RootScope::themeOf(editor);
    auto* button = new QPushButton(glyphIcon(icons::rounded("edit_note"), theme.colors.onPrimary, 20), {});
    button->setObjectName(QStringLiteral("ratesFillAll"));
    button->setProperty("variant", QStringLiteral("filled"));
    showTip(button, [](const i18n::Translations& t) {
        return t.app().dashboard().sections().shipping().editPricesForAllStates();
    }, editor);
    QObject::connect(button, &QPushButton::clicked, editor, [editor] { editor->fillAll(); });
    return button;
}

}  // namespace selvo::ui
