#include "selvo_deroruda/src/integrations/forms/custom_field_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/forms/custom_fields_rules.h"
#include "selvo_deroruda/src/integrations/forms/form_parts.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

// The dialog's inputs; hidden rows keep what was typed in them.
class CustomFieldForm final : public QWidget {
public:
    CustomFieldForm(const CustomFieldInputs& start, bool adding, QWidget* context) : QWidget(nullptr)
    {
        setObjectName(QStringLiteral("customFieldForm"));
        const Theme& theme = RootScope::themeOf(context);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);

        column->addWidget(formCaption(this, formText(&FormTexts::fieldName)));
        m_label = new QLineEdit(start.label, this);
        m_label->setObjectName(QStringLiteral("customFieldLabel"));
        showInLanguage(m_label, context, [this](const i18n::Translations& t) { m_label->setAccessibleName(formTexts(t).fieldName()); });
        m_label->setMinimumHeight(40);
        column->addWidget(m_label);
        m_labelError = formMessage(this, QStringLiteral("customFieldLabelError"));
        column->addWidget(m_labelError);

        column->addSpacing(6);
        column->addWidget(formCaption(this, formText(&FormTexts::fieldType)));
        auto* kindRow = new QHBoxLayout;
        m_kindIcon = new GlyphView(customFieldKindIcon(start.type), theme.colors.primary, 22, this);
        kindRow->addWidget(m_kindIcon);
        m_kind = new QComboBox(this);
        m_kind->setObjectName(QStringLiteral("customFieldKind"));
        for (CustomFieldType type : customFieldKinds())
            m_kind->addItem(QString(), static_cast<int>(type));
        showInLanguage(m_kind, context, [this](const i18n::Translations& t) {
            m_kind->setAccessibleName(formTexts(t).fieldType());
            for (int i = 0; i < m_kind->count(); ++i)
                m_kind->setItemText(i, customFieldKindLabel(static_cast<CustomFieldType>(m_kind->itemData(i).toInt()), t));
        });
        m_kind->setCurrentIndex(m_kind->findData(static_cast<int>(start.type)));
        kindRow->addWidget(m_kind, 1);
        column->addLayout(kindRow);

        const auto toggle = [&](const Wording& title, const Wording& subtitle, bool on, const char* name) {
            QWidget* row = formSwitchRow(this, title, adding ? subtitle : Wording(), on, QString::fromLatin1(name),
                                         [this](bool) { refresh(); });
            column->addWidget(row);
            return row->findChild<QAbstractButton*>(QString::fromLatin1(name));
        };
        m_required = toggle(formText(&FormTexts::required), formText(&FormTexts::requiredLine), start.required, "customFieldRequired");
        m_multiple = toggle(formText(&FormTexts::multiple), formText(&FormTexts::multipleLine), start.multiple, "customFieldMultiple");

        m_counts = new QWidget(this);
        auto* counts = new QHBoxLayout(m_counts);
        counts->setContentsMargins(0, 0, 0, 0);
        const auto countInput = [&](const QString& (FormTexts::*caption)() const, const QString& text, const char* name) {
            auto* box = new QVBoxLayout;
            box->addWidget(formCaption(m_counts, formText(caption)));
            auto* input = new QLineEdit(text, m_counts);
            input->setObjectName(QString::fromLatin1(name));
            showInLanguage(input, context,
                           [input, caption](const i18n::Translations& t) { input->setAccessibleName((formTexts(t).*caption)()); });
            input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            input->setMinimumHeight(40);
            box->addWidget(input);
            counts->addLayout(box, 1);
            return input;
        };
        m_min = countInput(&FormTexts::minimum, start.minCount, "customFieldMinCount");
        m_max = countInput(&FormTexts::maximum, start.maxCount, "customFieldMaxCount");
        column->addWidget(m_counts);
        m_countError = formMessage(this, QStringLiteral("customFieldCountError"));
        column->addWidget(m_countError);

        column->addSpacing(6);
        column->addWidget(formCaption(this, formText(adding ? &FormTexts::placeholderOptional : &FormTexts::placeholder)));
        m_placeholder = new QLineEdit(start.placeholder, this);
        m_placeholder->setObjectName(QStringLiteral("customFieldPlaceholder"));
        m_placeholder->setMinimumHeight(40);
        column->addWidget(m_placeholder);

        column->addSpacing(6);
        column->addWidget(formCaption(this, formText(adding ? &FormTexts::helpOptional : &FormTexts::help)));
        m_help = new QPlainTextEdit(start.helpText, this);
        m_help->setObjectName(QStringLiteral("customFieldHelpText"));
        m_help->setTabChangesFocus(true);
        m_help->setFixedHeight(m_help->fontMetrics().lineSpacing() * 2 + 18);
        column->addWidget(m_help);

        m_patternBox = new QWidget(this);
        auto* pattern = new QVBoxLayout(m_patternBox);
        pattern->setContentsMargins(0, 6, 0, 0);
        pattern->setSpacing(4);
        pattern->addWidget(
            formCaption(m_patternBox, formText(adding ? &FormTexts::patternOptional : &FormTexts::pattern)));
        m_pattern = new QLineEdit(start.regexPattern, m_patternBox);
        m_pattern->setObjectName(QStringLiteral("customFieldPattern"));
        m_pattern->setLayoutDirection(Qt::LeftToRight);  // a pattern reads left to right
        m_pattern->setMinimumHeight(40);
        pattern->addWidget(m_pattern);
        if (adding) {
            auto* example = new QLabel(m_patternBox);
            showWording(example, formText(&FormTexts::patternExample), context);
            example->setTextFormat(Qt::PlainText);
            example->setFont(theme.text.bodySmall.font());
            example->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
            pattern->addWidget(example);
        }
        m_patternError = formMessage(m_patternBox, QStringLiteral("customFieldPatternError"));
        pattern->addWidget(m_patternError);
        column->addWidget(m_patternBox);

        connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
        refresh();
    }

    [[nodiscard]] CustomFieldInputs inputs() const
    {
        return CustomFieldInputs{.label = m_label->text(),
                                 .type = static_cast<CustomFieldType>(m_kind->currentData().toInt()),
                                 .required = m_required->isChecked(),
                                 .multiple = m_multiple->isChecked(),
                                 .minCount = m_min->text(),
                                 .maxCount = m_max->text(),
                                 .placeholder = m_placeholder->text(),
                                 .helpText = m_help->toPlainText(),
                                 .regexPattern = m_pattern->text()};
    }

    bool check()
    {
        const CustomFieldErrors errors = checkCustomField(inputs(), fieldRules());
        setFormMessage(m_labelError, errors.label);
        setFormMessage(m_countError, errors.count);
        setFormMessage(m_patternError, errors.pattern);
        return errors.ok();
    }

    void onEnter(std::function<void()> submit)
    {
        for (QLineEdit* input : {m_label, m_min, m_max, m_placeholder, m_pattern})
            connect(input, &QLineEdit::returnPressed, this, submit);
    }

private:
    void refresh()
    {
        const CustomFieldInputs now = inputs();
        m_kindIcon->setGlyph(customFieldKindIcon(now.type));
        m_counts->setVisible(now.multiple);
        m_countError->setVisible(now.multiple && !m_countError->text().isEmpty());
        m_patternBox->setVisible(now.type == CustomFieldType::text);
    }

    QLineEdit* m_label;
    QLabel* m_labelError;
    GlyphView* m_kindIcon;
    QComboBox* m_kind;
    QAbstractButton* m_required;
    QAbstractButton* m_multiple;
    QWidget* m_counts;
    QLineEdit* m_min;
    QLineEdit* m_max;
    QLabel* m_countError;
    QLineEdit* m_placeholder;
    QPlainTextEdit* m_help;
    QWidget* m_patternBox;
    QLineEdit* m_pattern;
    QLabel* m_patternError;
};

}  // namespace

QCoro::Task<std::optional<CustomField>> showCustomFieldDialog(QWidget* context, CustomField base, bool adding)
{
    auto* form = new CustomFieldForm(customFieldInputs(base), adding, context);
    QPointer<CustomFieldForm> fields(form);
    FormDialog::Options options;
    options.title = formText(adding ? &FormTexts::addFieldTitle : &FormTexts::editFieldTitle);
    options.fields = form;
    options.showCancelButton = true;
    options.validate = [fields] { return fields && fields->check(); };
    options.onSubmit = [fields, base]() -> QCoro::Task<std::any> {
        co_return std::any(customFieldFromInputs(fields ? fields->inputs() : CustomFieldInputs{}, base));
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(adding ? QStringLiteral("customFieldAddDialog") : QStringLiteral("customFieldEditDialog"));
    QPointer<FormDialog> guard(dialog);
    form->onEnter([guard] {
        if (guard)
            guard->submit();
    });
    askBeforeLeavingEdits(form, [fields, opened = form->inputs()] { return fields && fields->inputs() != opened; });
    auto result = showFormDialog<CustomField>(context, dialog);
    co_return co_await std::move(result);
}

}  // namespace selvo::ui::integrations
