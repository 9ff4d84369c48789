#include "selvo_deroruda/src/settings/store_settings/identity/settings_index_edits.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"
#include "selvo_deroruda/src/settings/store_settings/presence/domain_setup_panel.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/form_panel.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui::store_settings {

namespace {

using Build = StoreSettingsWriter::Build;
using Texts = i18n::Translations;

// Shows the server's message of `key` under `field`.
std::function<void(const std::optional<SelvoValidationException>&)> fieldErrors(
    std::vector<std::pair<SettingsTextField*, const char*>> fields)
{
    return [fields = std::move(fields)](const std::optional<SelvoValidationException>& error) {
        for (const auto& [field, key] : fields) {
            const auto message = error ? error->getFieldMessage(key) : std::nullopt;
            field->setServerMessage(message ? std::optional(QString::fromStdString(*message)) : std::nullopt);
        }
    };
}

QWidget* fieldColumn(QVBoxLayout** column)
{
    auto* fields = new QWidget;
    *column = new QVBoxLayout(fields);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(12);
    fields->setMinimumWidth(360);
    return fields;
}

QString text(const std::optional<std::string>& value)
{
    return value ? QString::fromStdString(*value) : QString();
}

// The centred box of one image field, its title and line above it: a square
// of 200 px, or the width of a wide picture with the height of its card, so
// the picture sits right under its line.
ImagePickerAndUploader* imageField(QVBoxLayout* column, Wording title, Wording line, const QString& name,
                                   ImageFieldOptions options, QWidget* parent, const QWidget* context)
{
    const bool wide = options.aspectRatio > 1;
    const int width = wide ? options.maxWidth.value_or(300) : 200;
    auto* heading = settingsLabel(QString(), 15, 600, parent);
    heading->setObjectName(name + QStringLiteral("Title"));
    showWording(heading, std::move(title), context);
    column->addWidget(heading);
    auto* hint = settingsLabel(QString(), 12, 400, parent);
    showWording(hint, std::move(line), context);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(hint);
    auto* box = new QWidget(parent);
    if (wide)
        box->setFixedWidth(width);
    else
        box->setFixedSize(width, width);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* field = new ImagePickerAndUploader(std::move(options), box);
    field->setObjectName(name);
    boxLayout->addWidget(field);
    column->addWidget(box, 0, Qt::AlignHCenter);
    return field;
}

}  // namespace

void editStoreText(QWidget* context, StoreSettingsWriter* writer, const Store& store, StoreTextField which)
{
    struct Field {
        const char* key;
        QString (*label)(const Texts&);
        const char* icon;
        std::optional<std::string> value;
    };
    const Field field =
        which == StoreTextField::name
            ? Field{"name", [](const Texts& in) { return in.settingsView().general().name(); }, "storefront", store.name}
        : which == StoreTextField::title
            ? Field{"title", [](const Texts& in) { return in.settingsView().general().title(); }, "title", store.title}
            : Field{"description", [](const Texts& in) { return in.settingsView().general().description(); }, "notes",
                    store.description};
    QVBoxLayout* column = nullptr;
    QWidget* fields = fieldColumn(&column);
    auto* input = new SettingsTextField({.name = QStringLiteral("store_%1Field").arg(QLatin1String(field.key)),
                                         .label = field.label,
                                         .icon = icons::rounded(field.icon),
                                         .rules = {fieldRules().required()},
                                         .checkWhileTyping = false},
                                        fields);
    input->setText(text(field.value));
    column->addWidget(input);

    FormDialog::Options options;
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [input] { return input->validate(); };
    options.onErrors = fieldErrors({{input, field.key}});
    options.onSubmit = submitWrite(
        writer,
        [input, which, opened = std::make_shared<QString>(text(field.value))]() -> Build {
            if (input->text() == *opened)
                return {};
            const QString typed = input->text();
            return [which, typed, opened](const Store& store) {
                // A teammate's new value is told, not written over; the next save sends the typed one.
                const QString stored = which == StoreTextField::name    ? QString::fromStdString(store.name)
                                       : which == StoreTextField::title ? text(store.title)
                                                                        : text(store.description);
                refuseChangedOnBoth(*opened, typed, stored);
                StoreUpdate update;
                (which == StoreTextField::name    ? update.name
                 : which == StoreTextField::title ? update.title
                                                  : update.description) = typed.toStdString();
                return std::optional(update);
            };
        },
        standardFeedback());
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("store_%1Dialog").arg(QLatin1String(field.key)));
    QObject::connect(input, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
    input->input()->setFocus();
}

void editTagline(QWidget* context, StoreSettingsWriter* writer, const Store& store)
{
    const FieldRules rules = fieldRules();
    QVBoxLayout* column = nullptr;
    QWidget* fields = fieldColumn(&column);
    auto* title = new SettingsTextField({.name = QStringLiteral("taglineTitleField"),
                                         .label = [](const Texts& in) { return in.settingsView().general().title(); },
                                         .icon = icons::rounded("title"),
                                         .rules = {rules.required(), rules.maxLength(255)}},
                                        fields);
    title->setText(store.banner ? QString::fromStdString(store.banner->title) : QString());
    column->addWidget(title);
    auto* url = new SettingsTextField({.name = QStringLiteral("taglineUrlField"),
                                       .label = [](const Texts& in) { return in.settingsView().general().url(); },
                                       .icon = icons::rounded("link"),
                                       .rules = {rules.required(), rules.url()}},
                                      fields);
    url->setText(store.banner ? text(store.banner->url) : QString());
    url->input()->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(url);

    auto* switchRow = new QWidget(fields);
    auto* row = new QHBoxLayout(switchRow);
    row->setContentsMargins(0, 4, 0, 0);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(2);
    auto* activate = settingsLabel(QString(), 14, 600, switchRow);
    activate->setObjectName(QStringLiteral("taglineActivateLabel"));
    showWording(activate, [](const Texts& in) { return in.settingsView().general().activate(); }, context);
    labels->addWidget(activate);
    auto* line = settingsLabel(QString(), 12, 400, switchRow);
    showWording(line, [](const Texts& in) { return in.settingsView().general().showOrHideTagline(); }, context);
    line->setForegroundRole(QPalette::PlaceholderText);
    labels->addWidget(line);
    row->addLayout(labels, 1);
    auto* enabled = new QCheckBox(switchRow);
    enabled->setObjectName(QStringLiteral("taglineEnabledSwitch"));
    enabled->setProperty("variant", QStringLiteral("switch"));
    enabled->setChecked(store.banner && store.banner->enabled);
    row->addWidget(enabled);
    column->addWidget(switchRow);

    FormDialog::Options options;
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [title, url] {
        const bool titleOk = title->validate();
        return url->validate() && titleOk;
    };
    options.onErrors = fieldErrors({{title, "title"}, {url, "url"}});
    options.onSubmit = submitWrite(
        writer,
        [title, url, enabled, opened = std::make_shared<std::optional<StoreBanner>>(store.banner)]() -> Build {
            StoreBanner banner{.title = title->text().toStdString(),
                               .url = url->text().toStdString(),
                               .enabled = enabled->isChecked()};
            // The banner is sent whole: what the dialog changed over the
            // banner as the store holds it when the save runs, so its metadata
            // and a field written elsewhere meanwhile stay; one changed there
            // too is told first.
            return [banner, opened](const Store& store) {
                StoreBanner typed = banner;
                typed.metadata = *opened ? (*opened)->metadata : JsonMap{};
                refuseFieldsChangedOnBoth(*opened, typed, store.banner);
                StoreUpdate update;
                update.banner = bannerOver(*opened, banner, store.banner);
                return std::optional(update);
            };
        },
        standardFeedback());
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("taglineDialog"));
    QObject::connect(title, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    QObject::connect(url, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
    title->input()->setFocus();
}

void editImages(QWidget* context, StoreSettingsWriter* writer, const Store& store)
{
    const StoreImages opened = storeImagesOf(store);
    auto working = std::make_shared<StoreImages>(opened);
    const QString folder = QStringLiteral("stores/%1/settings").arg(QString::fromStdString(store.id));

    QVBoxLayout* column = nullptr;
    QWidget* fields = fieldColumn(&column);
    fields->setMinimumWidth(0);
    auto* icon = imageField(column, [](const Texts& in) { return in.settingsView().images().storeIcon().storeIcon(); },
                            [](const Texts& in) { return in.settingsView().images().storeIcon().squareImageUsedAsStoreIcon(); },
                            QStringLiteral("storeIconField"),
                            {.initialUrl = working->icon,
                             .folder = folder,
                             .maxWidth = 200,
                             .maxHeight = 200,
                             .allowCompression = true,
                             .quality = 80,
                             .aspectRatio = 1,
                             .aiAspectRatio = QStringLiteral("1:1")},
                            fields, context);
    column->addSpacing(8);
    auto* logo = imageField(column, [](const Texts& in) { return in.settingsView().images().storeLogo().storeLogo(); },
                            [](const Texts& in) { return in.settingsView().images().storeLogo().wideImageUsedAsStoreLogo(); },
                            QStringLiteral("storeLogoField"),
                            {.initialUrl = working->logo,
                             .folder = folder,
                             .maxWidth = 300,
                             .maxHeight = 100,
                             .allowCompression = true,
                             .quality = 80,
                             .aspectRatio = 3,
                             .aiAspectRatio = QStringLiteral("21:9")},
                            fields, context);
    QObject::connect(icon, &ImagePickerAndUploader::uploaded, fields, [working](const QString& url) { working->icon = url; });
    QObject::connect(icon, &ImagePickerAndUploader::removed, fields, [working] { working->icon.reset(); });
    QObject::connect(logo, &ImagePickerAndUploader::uploaded, fields, [working](const QString& url) { working->logo = url; });
    QObject::connect(logo, &ImagePickerAndUploader::removed, fields, [working] { working->logo.reset(); });

    FormPanel::Options options;
    options.title = [](const Texts& in) { return in.settingsView().images().updateImages(); };
    options.fields = fields;
    options.onSubmit = submitWrite(
        writer,
        [opened, working]() -> Build {
            return [opened, chosen = *working](const Store& store) {
                return std::optional(storeImagesUpdate(store, opened, chosen));
            };
        },
        standardFeedback());
    auto* panel = new FormPanel(std::move(options));
    panel->setObjectName(QStringLiteral("storeImagesPanel"));
    openPanel(context, panel);
}

QCoro::Task<> removeDomain(QWidget* context, StoreSettingsWriter* writer)
{
    QPointer<StoreSettingsWriter> guard(writer);
    QPointer<QWidget> view(context);
    auto asking = askDomainRemoval(context);
    const bool yes = co_await std::move(asking);
    if (!yes || !guard || !view)
        co_return;
    StoreUpdate update;
    update.setToNull = {"domain"};
    auto task = guard->writeReporting([update](const Store&) { return std::optional(update); }, standardFeedback());
    co_await std::move(task);
}

}  // namespace selvo::ui::store_settings
