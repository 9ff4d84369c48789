#include "selvo_deroruda/src/integrations/forms/custom_fields_dialog_content.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/forms/custom_field_dialog.h"
#include "selvo_deroruda/src/integrations/forms/custom_fields_rules.h"
#include "selvo_deroruda/src/integrations/forms/form_parts.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

QToolButton* iconButton(QWidget* parent, const Glyph& glyph, const QColor& color, const Wording& tooltip,
                        const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    showInLanguage(button, parent, [button, tooltip](const i18n::Translations& t) {
        button->setToolTip(tooltip.in(t));
        button->setAccessibleName(tooltip.in(t));
    });
    button->setIcon(glyphIcon(glyph, color, 20));
    button->setIconSize(QSize(20, 20));
    return button;
}

}  // namespace

CustomFieldsDialogContent::CustomFieldsDialogContent(std::optional<CustomFieldsIntegration> integration, OnSave onSave,
                                                     QWidget* parent)
    : QWidget(parent), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("customFieldsDialogContent"));
    const Theme& theme = RootScope::themeOf(parent);
    if (integration)
        m_fields = integration->definitions;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    const FormHeader header = formHeader(this, formText(&FormTexts::manageTitle), QStringLiteral("customFields"));
    m_save = header.save;
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(header.row);

    QWidget* toggle = formSwitchRow(
        this, formText(&FormTexts::enableFields), formText(&FormTexts::enableFieldsLine),
        integration ? integration->active : true, QStringLiteral("customFieldsActive"), [](bool) {});
    m_active = toggle->findChild<ToggleSwitch*>(QStringLiteral("customFieldsActive"));
    column->addWidget(toggle);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.outlineVariant.name()));
    column->addWidget(line);

    auto* listBox = new QWidget(this);
    listBox->setObjectName(QStringLiteral("customFieldsList"));
    m_list = new QVBoxLayout(listBox);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    column->addWidget(listBox);

    auto* add = new QPushButton(this);
    showWording(add, formText(&FormTexts::addField), parent);
    add->setObjectName(QStringLiteral("customFieldsAdd"));
    add->setProperty("variant", QStringLiteral("outlined"));
    add->setMinimumHeight(40);
    add->setIcon(glyphIcon(icons::rounded("add"), theme.colors.primary, 18));
    connect(add, &QPushButton::clicked, this, [this] { showAddFieldDialog(); });
    column->addWidget(add);
    column->addStretch(1);
    setTabOrder(m_active, add);
    setTabOrder(add, m_save);
    renderFields();
    askBeforeLeavingEdits(this, [this, opened = record()] { return record() != opened; });
}

void CustomFieldsDialogContent::renderFields()
{
    clearFormLayout(m_list);
    const Theme& theme = RootScope::themeOf(this);
    if (m_fields.empty()) {
        auto* none = new QLabel;
        showWording(none, formText(&FormTexts::noFields), this);
        none->setObjectName(QStringLiteral("customFieldsEmpty"));
        none->setAlignment(Qt::AlignCenter);
        QFont font = theme.text.bodyMedium.font();
        font.setItalic(true);
        none->setFont(font);
        none->setStyleSheet(QStringLiteral("color: %1; padding: 16px;").arg(theme.colors.onSurfaceVariant.name()));
        m_list->addWidget(none);
        return;
    }
    for (int i = 0; i < static_cast<int>(m_fields.size()); ++i) {
        const CustomField& field = m_fields[static_cast<std::size_t>(i)];
        auto* card = new SelvoCard(SelvoCard::Options{.radius = 12});
        card->setObjectName(QStringLiteral("customField-") + QString::number(i));
        // A removed field's focus never goes to the next field's button.
        setFocusKey(card, QString::fromStdString(field.id));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 8, 6, 8);
        row->setSpacing(10);
        card->contentLayout()->addLayout(row);
        row->addWidget(new GlyphView(customFieldKindIcon(field.type), theme.colors.primary, 24, card));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new QLabel(QString::fromStdString(field.label), card);
        title->setObjectName(QStringLiteral("customFieldTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setFont(theme.text.bodyLarge.withWeight(500).font());
        texts->addWidget(title);
        auto* subtitle = new QLabel(card);
        showWording(subtitle, [field](const i18n::Translations& t) { return customFieldSubtitle(field, t); }, this);
        subtitle->setObjectName(QStringLiteral("customFieldSubtitle"));
        subtitle->setFont(theme.text.bodySmall.font());
        subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        auto* edit = iconButton(card, icons::rounded("edit"), theme.colors.primary, formText(&FormTexts::edit),
                                QStringLiteral("customFieldEdit"));
        connect(edit, &QToolButton::clicked, this, [this, i] { showEditFieldDialog(i); });
        row->addWidget(edit);
        auto* remove = iconButton(card, icons::rounded("delete"), theme.colors.error, formText(&FormTexts::remove),
                                  QStringLiteral("customFieldDelete"));
        connect(remove, &QToolButton::clicked, this, [this, i] { removeField(i); });
        row->addWidget(remove);
        m_list->addWidget(card);
    }
}

void CustomFieldsDialogContent::showAddFieldDialog()
{
    addField();
}

void CustomFieldsDialogContent::showEditFieldDialog(int index)
{
    if (index >= 0 && index < static_cast<int>(m_fields.size()))
        editField(index);
}

QCoro::Task<> CustomFieldsDialogContent::addField()
{
    QPointer<CustomFieldsDialogContent> guard(this);
    CustomField fresh;
    fresh.id = createCuid2();
    auto dialog = showCustomFieldDialog(this, fresh, true);
    std::optional<CustomField> made = co_await std::move(dialog);
    if (!guard || !made)
        co_return;
    // The order is taken when the field joins the list, after any delete meanwhile.
    made->order = nextCustomFieldOrder(m_fields);
    std::vector<CustomField> next = m_fields.vector();
    next.push_back(std::move(*made));
    m_fields = List<CustomField>(std::move(next));
    renderFields();
}

QCoro::Task<> CustomFieldsDialogContent::editField(int index)
{
    QPointer<CustomFieldsDialogContent> guard(this);
    const CustomField base = m_fields[static_cast<std::size_t>(index)];
    auto dialog = showCustomFieldDialog(this, base, false);
    std::optional<CustomField> edited = co_await std::move(dialog);
    if (!guard || !edited)
        co_return;
    std::vector<CustomField> next = m_fields.vector();
    // The field keeps its place when the list changed meanwhile; a removed one is not brought back.
    const auto at = std::find_if(next.begin(), next.end(), [&](const CustomField& f) { return f.id == base.id; });
    if (at == next.end())
        co_return;
    *at = std::move(*edited);
    m_fields = List<CustomField>(std::move(next));
    renderFields();
}

void CustomFieldsDialogContent::removeField(int index)
{
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        return;
    std::vector<CustomField> next = m_fields.vector();
    next.erase(next.begin() + index);
    m_fields = List<CustomField>(std::move(next));
    renderFields();
}

void CustomFieldsDialogContent::submit()
{
    if (m_saving)
        return;
    startFormSave(this, m_save, m_saving, m_onSave, record());
}

CustomFieldsIntegration CustomFieldsDialogContent::record() const
{
    CustomFieldsIntegration record;
    record.definitions = m_fields;
    record.active = m_active->isChecked();
    return record;
}

namespace {

// A field's settings as its dialog labels them, the field by its name.
FieldNames customFieldNames()
{
    const auto fieldName = [](const nlohmann::ordered_json& field, const i18n::Translations&) {
        return QString::fromStdString(field.value("label", std::string()));
    };
    NamedEntries fields{.list = "fields",
                        .entryName = fieldName,
                        .fields = {{.key = "label", .label = formText(&FormTexts::fieldName)},
                                   {.key = "required", .label = formText(&FormTexts::required), .shown = switchShown("required", false)},
                                   {.key = "multiple", .label = formText(&FormTexts::multiple), .shown = switchShown("multiple", false)},
                                   {.key = "placeholder", .label = formText(&FormTexts::placeholder)},
                                   {.key = "helpText", .label = formText(&FormTexts::help)},
                                   {.key = "regexPattern", .label = formText(&FormTexts::pattern)}}};
    return {.member = "customFields", .fields = {}, .entries = {std::move(fields)}};
}

}  // namespace

void showCustomFieldsSettingsPanel(QWidget* context, const Store& store)
{
    const Store opener = latestStore(context, store);
    auto* form = new CustomFieldsDialogContent(opener.integrations.customFields, {}, context);
    QPointer<CustomFieldsDialogContent> shown(form);
    form->setOnSave([shown, opener](CustomFieldsIntegration record) -> QCoro::Task<> {
        auto saving = saveIntegration(shown, opener,
                                      changedMember(&StoreIntegrations::customFields, opener.integrations.customFields,
                                                    std::move(record)),
                                      {.names = customFieldNames()});
        co_await std::move(saving);
    });
    openFormPanel(context, form, QStringLiteral("customFieldsSettingsPanel"));
}

}  // namespace selvo::ui::integrations
