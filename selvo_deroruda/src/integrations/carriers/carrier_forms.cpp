#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/integrations/carriers/ecotrack_rules.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/secret_input.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

// What a field keeps of its options for the refusals that name it.
class FieldNaming final : public QObject {
public:
    FieldNaming(Wording label, bool secret, QObject* field) : QObject(field), label(std::move(label)), secret(secret)
    {
        setObjectName(QStringLiteral("carrierFieldNaming"));
    }
    const Wording label;
    const bool secret;
};

}  // namespace

YalidineTextField* carrierField(CarrierFieldOptions options, QWidget* parent)
{
    const i18n::Translations& texts = RootScope::translationsOf(parent);
    auto* field = new YalidineTextField(
        {.name = options.name,
         .label = options.label.in(texts),
         .hint = options.hint.in(texts),
         .text = options.text,
         .live = options.live,
         .rules = options.rules,
         .wording = [label = options.label, hint = options.hint, rules = options.rules](const i18n::Translations& t) {
             return YalidineFieldWords{label.in(t), hint.in(t), rules};
         }},
        parent);
    if (auto* line = field->findChild<QLineEdit*>(options.name)) {
        if (options.masked)
            maskWithReveal(line, parent);
        else if (options.leftToRight)
            line->setLayoutDirection(Qt::LeftToRight);
    }
    if (!options.note.isEmpty()) {
        auto* note = new QLabel(field);
        note->setObjectName(options.name + QStringLiteral("Note"));
        showWording(note, std::move(options.note), parent);
        note->setWordWrap(true);
        note->setFont(RootScope::themeOf(parent).text.bodySmall.font());
        note->setForegroundRole(QPalette::PlaceholderText);
        if (auto* column = qobject_cast<QBoxLayout*>(field->layout()))
            column->addWidget(note);
    }
    new FieldNaming(options.label, options.masked, field);
    return field;
}

NamedField namedField(std::string key, const YalidineTextField* field)
{
    // By name and dynamic_cast: the keeper has no meta-object of its own.
    const auto* naming = dynamic_cast<const FieldNaming*>(
        field->findChild<QObject*>(QStringLiteral("carrierFieldNaming"), Qt::FindDirectChildrenOnly));
    if (!naming)
        return {.key = std::move(key)};
    return {.key = std::move(key), .label = naming->label, .secret = naming->secret};
}

QLineEdit* lineOf(YalidineTextField* field)
{
    return field->findChild<QLineEdit*>();
}

YalidineSwitchRow* carrierSwitch(const QString& name, Wording title, Wording subtitle, bool on, QWidget* parent)
{
    auto* row = new YalidineSwitchRow(name, parent);
    row->set(title.in(RootScope::translationsOf(parent)), subtitle.in(RootScope::translationsOf(parent)), on, true);
    // The texts follow; the switch keeps where the merchant put it.
    onLanguageChange(row, [row, title = std::move(title), subtitle = std::move(subtitle)] {
        const i18n::Translations& texts = RootScope::translationsOf(row);
        row->set(title.in(texts), subtitle.in(texts), row->isOn(), row->box()->isEnabled());
    });
    return row;
}

QWidget* carrierAdvice(Wording text, QWidget* parent)
{
    auto* label = new QLabel;
    label->setWordWrap(true);
    showWording(label, std::move(text), parent);
    auto* card = new AlertCard({.icon = icons::rounded("info"), .color = QColor(0x1E88E5), .subtitle = label}, parent);
    card->setObjectName(QStringLiteral("carrierAdvice"));
    return card;
}

QWidget* carrierText(Wording text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    showWording(label, std::move(text), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QWidget* carrierColumn(const QList<QWidget*>& children, int spacing)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* child : children)
        column->addWidget(child);
    return box;
}

YalidineRule urlRule(Wording message, bool trimmed)
{
    return [message, trimmed](const QString& text) -> std::optional<Wording> {
        if (isValidUrlAddress(trimmed ? text.trimmed() : text))
            return std::nullopt;
        return message;
    };
}

const CarrierTexts& carrierTexts(const i18n::Translations& texts)
{
    return texts.integrations().simpleCarriers();
}

const CarrierTexts& carrierTexts(const QWidget* context)
{
    return carrierTexts(RootScope::translationsOf(context));
}

Wording carrierWording(const QString& (CarrierTexts::*text)() const)
{
    const CarrierTexts& (*of)(const i18n::Translations&) = carrierTexts;
    return sectionText(of, text);
}

YalidineRule requiredRule()
{
    return [](const QString& text) -> std::optional<Wording> {
        if (text.trimmed().isEmpty())
            return fieldRules().requiredText;
        return std::nullopt;
    };
}

YalidineRule ecotrackHostRule()
{
    return [](const QString& text) -> std::optional<Wording> {
        if (!validateEcotrackHost(text, {}))
            return std::nullopt;
        return Wording([text](const i18n::Translations& in) {
            const auto& w = in.app().integrations().ecotrack().connectionWizard();
            return validateEcotrackHost(text, {w.enterValidServerUrl(), w.enterValidUrl()}).value_or(QString());
        });
    };
}

Wording urlMessage()
{
    return fieldRules().urlText;
}

bool checkFields(const QList<YalidineTextField*>& fields)
{
    bool valid = true;
    for (YalidineTextField* field : fields)
        valid = field->check() && valid;
    return valid;
}

FormDialog* openCarrierDialog(QWidget* context, FormDialog::Options options, const QString& name)
{
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(name);
    askBeforeLeavingFieldEdits(dialog);
    openFormDialog(context, dialog);
    return dialog;
}

}  // namespace selvo::ui::integrations
