#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_rules.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_screens.h"
#include "selvo_deroruda/src/settings/store_settings/category_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui::store_settings {

namespace {

using Build = StoreSettingsWriter::Build;

QToolButton* rowButton(const QString& name, const char* icon, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(icons::rounded(icon), color, 20));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(36, 36);
    return button;
}

// A drop-down with its label above and the form's message under it.
struct LabelledCombo {
    QWidget* box;
    QComboBox* combo;
    QLabel* message;
    std::optional<QString> server;
    Wording requiredText;

    // A choice is required.
    bool validate()
    {
        const bool ok = combo->currentIndex() >= 0;
        std::optional<Wording> shown;
        if (!ok)
            shown = requiredText;
        else if (server)
            shown = *server;
        showCheckMessage(message, std::move(shown));
        return ok;
    }
    void setServerMessage(std::optional<QString> text)
    {
        server = std::move(text);
        std::optional<Wording> shown;
        if (server)
            shown = *server;
        showCheckMessage(message, std::move(shown));
    }
};

std::shared_ptr<LabelledCombo> labelledCombo(QWidget* context, const QString& name, Wording label, QWidget* parent)
{
    auto field = std::make_shared<LabelledCombo>();
    field->requiredText = fieldRules().requiredText;
    field->box = new QWidget(parent);
    auto* column = new QVBoxLayout(field->box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = settingsLabel(QString(), 13, 500, field->box);
    caption->setObjectName(name + QStringLiteral("Label"));
    showWording(caption, std::move(label), context);
    column->addWidget(caption);
    field->combo = new QComboBox(field->box);
    field->combo->setObjectName(name);
    field->combo->setMinimumHeight(44);
    column->addWidget(field->combo);
    field->message = settingsLabel(QString(), 12, 400, field->box);
    field->message->setObjectName(name + QStringLiteral("Message"));
    field->message->setWordWrap(true);
    QPalette palette = field->message->palette();
    palette.setColor(QPalette::WindowText, RootScope::themeOf(context).colors.error);
    field->message->setPalette(palette);
    field->message->hide();
    column->addWidget(field->message);
    return field;
}

std::optional<QString> serverMessage(const std::optional<SelvoValidationException>& error, const char* field)
{
    const auto message = error ? error->getFieldMessage(field) : std::nullopt;
    return message ? std::optional(QString::fromStdString(*message)) : std::nullopt;
}

// "Delete" removes the entry through `build`; presses are ignored while its
// save runs, a refusal shows the error snack bar and keeps the dialog open.
void confirmDelete(QWidget* context, StoreSettingsWriter* writer, const Wording& title, const Wording& text, Build build)
{
    auto* message = settingsCaption(text, 14, 400, nullptr, context);
    message->setWordWrap(true);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("entryDeleteCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* confirm = new QPushButton;
    showWording(confirm, kitWording(&KitTexts::deleteLabel), context);
    confirm->setObjectName(QStringLiteral("entryDeleteConfirm"));
    confirm->setProperty("variant", QStringLiteral("text"));
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("delete"), title, RootScope::themeOf(context).colors.error,
                                               QStringLiteral("entryDeleteTitle")),
                                  message, {cancel, confirm});
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QPointer<StoreSettingsWriter> guard(writer);
    const WriteFeedback feedback = standardFeedback();
    QObject::connect(confirm, &QPushButton::clicked, route, [guard, route, confirm, build, feedback] {
        if (!guard || !confirm->isEnabled())
            return;
        confirm->setEnabled(false);
        [](QPointer<StoreSettingsWriter> writer, QPointer<Route> route, QPointer<QPushButton> button, Build build,
           WriteFeedback feedback) -> QCoro::Task<> {
            QPointer<QWidget> screen = qobject_cast<QWidget*>(writer->parent());
            std::exception_ptr failure;
            try {
                auto task = writer->write(std::move(build), std::move(feedback));
                co_await std::move(task);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                if (screen)
                    showWriteFailure(screen, failure);
                if (button)
                    button->setEnabled(true);
                co_return;
            }
            if (route && !route->isCompleted())
                route->dismiss();
        }(guard, route, confirm, build, feedback);
    });
}

// The frame of both list pages: the app bar's "Add", one card of rows or the
// empty text; rows are rebuilt on each store state.
class EntryListPage : public SettingsPage {
public:
    EntryListPage(QString storeId, QWidget* parent) : SettingsPage(parent), m_storeId(std::move(storeId)) {}

protected:
    virtual QString pageTitle() const = 0;
    virtual void openAdd(const Store& store) = 0;
    virtual void fillRows(const Store& store, QVBoxLayout* card) = 0;

    void build() override
    {
        m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
        m_writer = new StoreSettingsWriter(this, m_stores, m_storeId);
        setTitle(pageTitle());
        m_add = addAction(QStringLiteral("entryAdd"), icons::rounded("add"));
        m_add->setText(RootScope::translationsOf(this).app().general().add());
        connect(m_add, &QPushButton::clicked, this, [this] {
            if (const Store* store = m_writer->store())
                openAdd(*store);
        });
        m_card = new SelvoCard(this);
        m_card->setObjectName(QStringLiteral("entryCard"));
        m_card->contentLayout()->setContentsMargins(0, 4, 0, 4);
        m_card->contentLayout()->setSpacing(0);
        content()->addWidget(m_card);
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        render();
    }
    void retranslate() override
    {
        setTitle(pageTitle());
        m_add->setText(RootScope::translationsOf(this).app().general().add());
        m_shown.reset();
        render();
    }

    // A row: icon, the value or its badge over the subtitle, then the buttons.
    QWidget* row(const QString& name, const char* icon, const std::optional<QString>& value, const QString& subtitle,
                 QList<QToolButton*> buttons)
    {
        auto* box = new QWidget(m_card);
        box->setObjectName(name);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(16, 10, 8, 10);
        line->setSpacing(16);
        line->addWidget(new GlyphView(icons::rounded(icon), RootScope::themeOf(this).colors.onSurfaceVariant, 24, box));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(new TextOrFlag(value, std::nullopt, box));
        QLabel* sub = settingsLabel(subtitle, 12, 400, box);
        sub->setObjectName(name + QStringLiteral("Subtitle"));
        sub->setForegroundRole(QPalette::PlaceholderText);
        lines->addWidget(sub);
        line->addLayout(lines, 1);
        for (QToolButton* button : buttons) {
            button->setParent(box);
            line->addWidget(button);
        }
        return box;
    }
    QWidget* emptyText(const char* icon, const QString& text)
    {
        auto* box = new QWidget(m_card);
        box->setObjectName(QStringLiteral("entryEmpty"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(16, 24, 16, 24);
        column->addWidget(new GlyphView(icons::rounded(icon), RootScope::themeOf(this).colors.onSurfaceVariant, 40, box),
                          0, Qt::AlignHCenter);
        QLabel* label = settingsLabel(text, 14, 400, box);
        label->setObjectName(QStringLiteral("entryEmptyText"));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        return box;
    }

    QString m_storeId;
    StoreSettingsWriter* m_writer = nullptr;

private:
    void render()
    {
        const Store* store = m_writer->store();
        setLoading(store == nullptr);
        if (!store || (m_shown && *m_shown == *store))
            return;
        m_shown = *store;
        QVBoxLayout* layout = m_card->contentLayout();
        retireLayoutItems(layout);
        fillRows(*store, layout);
    }

    ReraviriStoresBloc* m_stores = nullptr;
    QPushButton* m_add = nullptr;
    SelvoCard* m_card = nullptr;
    std::optional<Store> m_shown;
};

// ---- Branches -------------------------------------------------------------

struct BranchDraft {
    std::shared_ptr<LabelledCombo> wilaya;
    std::shared_ptr<LabelledCombo> commune;
};

void fillCommunes(QComboBox* combo, const QString& wilaya, const std::optional<QString>& selected)
{
    combo->clear();
    for (const CityRecord& city : getCitiesByStateCode(wilaya))
        combo->addItem(city.code + QStringLiteral("  ") + city.name, city.code);
    combo->setCurrentIndex(selected ? combo->findData(*selected) : -1);
}

void openBranchDialog(QWidget* context, StoreSettingsWriter* writer, std::optional<std::pair<std::size_t, EmbaddedAddress>> edited)
{
    const bool editing = edited.has_value();
    const EmbaddedAddress shown = editing ? edited->second : EmbaddedAddress{};
    auto* fields = new QWidget;
    fields->setMinimumWidth(360);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* street = new SettingsTextField({.name = QStringLiteral("branchAddressField"),
                                          .label = [](const i18n::Translations& in) { return in.settingsView().branches().address(); },
                                          .icon = icons::rounded("home_pin"),
                                          .rules = {fieldRules().maxLength(100)}},
                                         fields);
    street->setText(QString::fromStdString(shown.street.value_or("")));
    column->addWidget(street);
    auto wilaya = labelledCombo(context, QStringLiteral("branchWilayaField"),
                                [](const i18n::Translations& in) { return in.settingsView().branches().wilaya(); }, fields);
    auto commune = labelledCombo(context, QStringLiteral("branchCommuneField"),
                                 [](const i18n::Translations& in) { return in.settingsView().branches().commune(); }, fields);
    for (const StateRecord& state : getAllStates())
        wilaya->combo->addItem(state.code + QStringLiteral("  ") + state.name, state.code);
    const QString startWilaya = QString::fromStdString(shown.state.value_or("09"));
    wilaya->combo->setCurrentIndex(getStateByCode(startWilaya) ? wilaya->combo->findData(
                                                                     getAllStates().at(startWilaya.toInt() - 1).code)
                                                               : -1);
    fillCommunes(commune->combo, startWilaya, QString::fromStdString(shown.city.value_or("01")));
    // Add: another wilaya clears the commune. Edit: the number stays while the
    // new wilaya has it, else it is cleared and Save asks for one.
    QObject::connect(wilaya->combo, &QComboBox::activated, fields, [wilaya, commune, editing](int) {
        const QString code = wilaya->combo->currentData().toString();
        const QString before = commune->combo->currentData().toString();
        fillCommunes(commune->combo, code, editing ? communeAfterWilayaChange(code, before) : std::nullopt);
    });
    auto* pair = new QWidget(fields);
    auto* grid = new QGridLayout(pair);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    const bool sideBySide = editing || !isCompact(context);
    grid->addWidget(wilaya->box, 0, 0);
    grid->addWidget(commune->box, sideBySide ? 0 : 1, sideBySide ? 1 : 0);
    if (sideBySide) {
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
    column->addWidget(pair);

    FormDialog::Options options;
    options.title = [editing](const i18n::Translations& in) {
        return editing ? in.settingsView().branches().editBranch() : in.settingsView().branches().addBranch();
    };
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [street, wilaya, commune] {
        const bool a = street->validate();
        const bool b = wilaya->validate();
        return commune->validate() && a && b;
    };
    options.onErrors = [street, wilaya, commune](const std::optional<SelvoValidationException>& error) {
        street->setServerMessage(serverMessage(error, "shippingAddress"));
        wilaya->setServerMessage(serverMessage(error, "shippingState"));
        commune->setServerMessage(serverMessage(error, "city"));
    };
    const std::size_t position = editing ? edited->first : 0;
    const JsonMap metadata = editing ? shown.metadata : newEntryMetadata();
    // What the fields were filled with: the branch as the dialog opened on it,
    // then a copy heard while it is open in the fields left as filled (the
    // wilaya and commune together). A save sends what differs from it.
    auto filled = std::make_shared<EmbaddedAddress>(shown);
    if (editing && writer->stores())
        QObject::connect(writer->stores(), &ReraviriStoresBloc::stateChanged, fields,
                         [writer = QPointer<StoreSettingsWriter>(writer), position, filled, street, wilaya, commune] {
            const Store* store = writer ? writer->store() : nullptr;
            const auto at = store ? entryToEdit(store->addresses, position, *filled) : std::nullopt;
            if (!at || store->addresses[*at] == *filled)
                return;
            EmbaddedAddress next = store->addresses[*at];
            if (street->text().toStdString() == filled->street.value_or(""))
                street->setText(QString::fromStdString(next.street.value_or("")));
            else
                next.street = filled->street;
            const bool placeLeft = wilaya->combo->currentData().toString().toStdString() == filled->state.value_or("09")
                                   && commune->combo->currentData().toString().toStdString() == filled->city.value_or("01");
            if (placeLeft && next.state) {
                wilaya->combo->setCurrentIndex(wilaya->combo->findData(QString::fromStdString(*next.state)));
                fillCommunes(commune->combo, QString::fromStdString(*next.state), QString::fromStdString(next.city.value_or("")));
            } else {
                next.state = filled->state;
                next.city = filled->city;
            }
            *filled = std::move(next);
        });
    options.onSubmit = submitWrite(
        writer,
        [street, wilaya, commune, editing, filled, position, metadata]() -> Build {
            const EmbaddedAddress shown = *filled;
            EmbaddedAddress entry = shown;
            entry.city = commune->combo->currentData().toString().toStdString();
            entry.state = wilaya->combo->currentData().toString().toStdString();
            entry.street = street->text().toStdString();
            if (!editing) {
                entry.country = "DZ";
                entry.metadata = metadata;
            }
            // A refusal leaves in `filled` the store's values of the fields it names.
            return [editing, filled, position, entry](const Store& store) -> std::optional<StoreUpdate> {
                const std::optional<List<EmbaddedAddress>> list =
                    editing ? withEntryReplaced(store.addresses, position, *filled, entry, branchFieldNames)
                            : std::optional(store.addresses.appended(entry));
                if (!list)
                    throw selvo::model::EntryGone();
                StoreUpdate update;
                update.addresses = *list;
                return update;
            };
        },
        standardFeedback());
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("branchDialog"));
    QObject::connect(street, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
}

class BranchesSettingsView final : public EntryListPage {
public:
    using EntryListPage::EntryListPage;

protected:
    QString pageTitle() const override { return RootScope::translationsOf(this).settingsView().branches().addressesAndBranches(); }
    void openAdd(const Store&) override { openBranchDialog(this, m_writer, std::nullopt); }
    void fillRows(const Store& store, QVBoxLayout* card) override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().branches();
        const Theme& theme = RootScope::themeOf(this);
        if (store.addresses.empty()) {
            card->addWidget(emptyText("store", t.noBranchesYet()));
            return;
        }
        for (std::size_t i = 0; i < store.addresses.size(); ++i) {
            const EmbaddedAddress address = store.addresses[i];
            auto* remove = rowButton(QStringLiteral("branchDelete"), "delete", theme.colors.error, this);
            auto* edit = rowButton(QStringLiteral("branchEdit"), "edit", theme.colors.primary, this);
            connect(edit, &QToolButton::clicked, this, [this, i, address] { openBranchDialog(this, m_writer, std::pair{i, address}); });
            connect(remove, &QToolButton::clicked, this, [this, i, address] {
                confirmDelete(this, m_writer,
                              [](const i18n::Translations& t) { return t.settingsView().branches().deleteBranch(); },
                              [](const i18n::Translations& t) { return t.settingsView().branches().confirmDeleteThisBranch(); },
                              [i, address](const Store& current) -> std::optional<StoreUpdate> {
                                  auto list = withEntryRemoved(current.addresses, i, address);
                                  if (!list)
                                      throw selvo::model::EntryGone();
                                  StoreUpdate update;
                                  update.addresses = *list;
                                  return update;
                              });
            });
            const std::optional<QString> street =
                address.street ? std::optional(QString::fromStdString(*address.street)) : std::nullopt;
            QWidget* line = row(QStringLiteral("branchRow-%1").arg(i), "store", street,
                                branchSubtitle(address, t.cityAndStateNotSpecified(), layoutDirection()), {remove, edit});
            setFocusKey(line, QString::fromStdString(address.toString()));  // a deleted branch's focus never goes to the next one
            card->addWidget(line);
            card->addWidget(settingsDivider(56, card->parentWidget()));
        }
    }
};

// ---- Contacts -------------------------------------------------------------

void openContactDialog(QWidget* context, StoreSettingsWriter* writer, std::optional<std::pair<std::size_t, EmbaddedContact>> edited)
{
    const FieldRules rules = fieldRules();
    const bool editing = edited.has_value();
    const EmbaddedContact shown = editing ? edited->second : EmbaddedContact{};
    auto* fields = new QWidget;
    fields->setMinimumWidth(360);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* name = new SettingsTextField(
        {.name = QStringLiteral("contactNameField"),
         .label = [](const i18n::Translations& in) { return in.settingsView().contacts().name(); },
         .icon = icons::rounded("badge"), .rules = {rules.maxLength(100)}},
        fields);
    name->setText(QString::fromStdString(shown.name.value_or("")));
    column->addWidget(name);
    auto* value = new SettingsTextField({.name = QStringLiteral("contactValueField"),
                                         .label = [](const i18n::Translations& in) { return in.settingsView().contacts().value(); },
                                         .icon = icons::rounded("contact_phone"),
                                         .rules = {rules.required(), rules.maxLength(100)}},
                                        fields);
    value->setText(QString::fromStdString(shown.value));
    column->addWidget(value);
    auto type = labelledCombo(context, QStringLiteral("contactTypeField"),
                              [](const i18n::Translations& in) { return in.settingsView().contacts().type(); }, fields);
    for (std::size_t i = 0; i < EnumTable<EmbaddedContactType>::entries.size(); ++i)
        type->combo->addItem(glyphIcon(icons::rounded("contact_phone"), RootScope::themeOf(context).colors.onSurfaceVariant, 18),
                             contactTypeText(EmbaddedContactType(i)));
    type->combo->setCurrentIndex(int(shown.type));
    column->addWidget(type->box);

    FormDialog::Options options;
    options.title = [editing](const i18n::Translations& in) {
        return editing ? in.settingsView().contacts().editContactMethod() : in.settingsView().contacts().addContactMethod();
    };
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [name, value, type] {
        const bool a = name->validate();
        const bool b = value->validate();
        return type->validate() && a && b;
    };
    options.onErrors = [name, value, type](const std::optional<SelvoValidationException>& error) {
        name->setServerMessage(serverMessage(error, "name"));
        value->setServerMessage(serverMessage(error, "value"));
        type->setServerMessage(serverMessage(error, "type"));
    };
    const std::size_t position = editing ? edited->first : 0;
    // What the fields were filled with: the contact as the dialog opened on
    // it, then a copy heard while it is open in the fields left as filled. A
    // save sends what differs from it.
    auto filled = std::make_shared<EmbaddedContact>(editing ? shown : EmbaddedContact{.metadata = newEntryMetadata()});
    if (editing && writer->stores())
        QObject::connect(writer->stores(), &ReraviriStoresBloc::stateChanged, fields,
                         [writer = QPointer<StoreSettingsWriter>(writer), position, filled, name, value, type] {
            const Store* store = writer ? writer->store() : nullptr;
            const auto at = store ? entryToEdit(store->contacts, position, *filled) : std::nullopt;
            if (!at || store->contacts[*at] == *filled)
                return;
            EmbaddedContact next = store->contacts[*at];
            if (name->text().toStdString() == filled->name.value_or(""))
                name->setText(QString::fromStdString(next.name.value_or("")));
            else
                next.name = filled->name;
            if (value->text().toStdString() == filled->value)
                value->setText(QString::fromStdString(next.value));
            else
                next.value = filled->value;
            if (type->combo->currentIndex() == int(filled->type))
                type->combo->setCurrentIndex(int(next.type));
            else
                next.type = filled->type;
            *filled = std::move(next);
        });
    options.onSubmit = submitWrite(
        writer,
        [name, value, type, editing, filled, position]() -> Build {
            const EmbaddedContact shown = *filled;
            EmbaddedContact entry;
            const QString nameText = name->text();
            entry.name = nameText.isEmpty() ? std::nullopt : std::optional(nameText.toStdString());
            entry.type = EmbaddedContactType(type->combo->currentIndex());
            entry.value = value->text().toStdString();
            entry.metadata = shown.metadata;
            return [editing, filled, position, entry](const Store& store) -> std::optional<StoreUpdate> {
                const std::optional<List<EmbaddedContact>> list =
                    editing ? withEntryReplaced(store.contacts, position, *filled, entry, contactFieldNames)
                            : std::optional(store.contacts.appended(entry));
                if (!list)
                    throw selvo::model::EntryGone();
                StoreUpdate update;
                update.contacts = *list;
                return update;
            };
        },
        standardFeedback());
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("contactDialog"));
    QObject::connect(name, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    QObject::connect(value, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
}

class ContactsSettingsView final : public EntryListPage {
public:
    using EntryListPage::EntryListPage;

protected:
    QString pageTitle() const override { return RootScope::translationsOf(this).settingsView().contacts().contactMethods(); }
    void openAdd(const Store&) override { openContactDialog(this, m_writer, std::nullopt); }
    void fillRows(const Store& store, QVBoxLayout* card) override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().contacts();
        const Theme& theme = RootScope::themeOf(this);
        if (store.contacts.empty()) {
            card->addWidget(emptyText("contact_phone", t.noContactMethodsAddedYet()));
            return;
        }
        for (std::size_t i = 0; i < store.contacts.size(); ++i) {
            const EmbaddedContact contact = store.contacts[i];
            auto* edit = rowButton(QStringLiteral("contactEdit"), "edit", theme.colors.primary, this);
            auto* remove = rowButton(QStringLiteral("contactDelete"), "delete", theme.colors.error, this);
            connect(edit, &QToolButton::clicked, this, [this, i, contact] { openContactDialog(this, m_writer, std::pair{i, contact}); });
            connect(remove, &QToolButton::clicked, this, [this, i, contact] {
                confirmDelete(this, m_writer,
                              [](const i18n::Translations& t) { return t.settingsView().contacts().deleteContactMethod(); },
                              [](const i18n::Translations& t) {
                                  return t.settingsView().contacts().confirmDeleteThisContactMethod();
                              },
                              [i, contact](const Store& current) -> std::optional<StoreUpdate> {
                                  auto list = withEntryRemoved(current.contacts, i, contact);
                                  if (!list)
                                      throw selvo::model::EntryGone();
                                  StoreUpdate update;
                                  update.contacts = *list;
                                  return update;
                              });
            });
            QWidget* line = row(QStringLiteral("contactRow-%1").arg(i), "contact_phone", QString::fromStdString(contact.value),
                                contactTypeText(contact.type), {edit, remove});
            setFocusKey(line, QString::fromStdString(contact.toString()));  // a deleted contact's focus never goes to the next one
            card->addWidget(line);
            card->addWidget(settingsDivider(56, card->parentWidget()));
        }
    }
};

}  // namespace

QWidget* createBranchesSettingsView(const QString& storeId, QWidget* parent)
{
    auto* view = new BranchesSettingsView(storeId, parent);
    view->setObjectName(QStringLiteral("branchesSettingsView"));
    return view;
}

QWidget* createContactsSettingsView(const QString& storeId, QWidget* parent)
{
    auto* view = new ContactsSettingsView(storeId, parent);
    view->setObjectName(QStringLiteral("contactsSettingsView"));
    return view;
}

}  // namespace selvo::ui::store_settings
