#include "selvo_deroruda/src/kit/widgets/filters/filter_condition_widget.h"

#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_value_inputs.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

using Op = braxo::QueryOperation;

namespace {

constexpr QRgb kConditionOrange = 0xFFFF9800;
constexpr int kWideFrom = 500;

QString joined(const std::vector<Json>& values)
{
    QStringList texts;
    for (const Json& item : values)
        texts.append(QString::fromStdString(operandText(item)));
    return texts.join(QStringLiteral(", "));
}

// The text a row starts from: the list joined under inList / notIn, else the value.
QString textOf(const FilterCondition& condition)
{
    if (condition.operation && isListOperation(*condition.operation) && condition.values)
        return joined(*condition.values);
    return condition.value ? QString::fromStdString(operandText(*condition.value)) : QString();
}

}  // namespace

FilterConditionWidget::FilterConditionWidget(FilterCondition* condition, const FilterBuilderConfig* config,
                                             QWidget* parent)
    : QWidget(parent)
    , m_condition(condition)
    , m_config(config)
    , m_text(textOf(*condition))
{
    setObjectName(QStringLiteral("filterConditionRow"));
    new WindowResizeWatch(this, [this] {
        QWidget* top = window();
        if ((!top || top == this || top->width() >= kWideFrom) != m_wide)
            arrange();
    });
    const Theme& theme = RootScope::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    column->addLayout(m_grid);

    m_fieldButton = new DropdownButton(this);
    m_fieldButton->setObjectName(QStringLiteral("conditionFieldButton"));
    m_operationButton = new DropdownButton(this);
    m_operationButton->setObjectName(QStringLiteral("conditionOperationButton"));
    m_valueSlot = new QWidget(this);
    m_valueSlot->setObjectName(QStringLiteral("conditionValueSlot"));
    m_valueLayout = new QVBoxLayout(m_valueSlot);
    m_valueLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(m_fieldButton), static_cast<QWidget*>(m_operationButton), m_valueSlot})
        w->setSizePolicy(QSizePolicy::Ignored, w == m_valueSlot ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("conditionDelete"));
    m_delete->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 20));
    m_delete->setIconSize(QSize(20, 20));

    m_hint = new QWidget(this);
    m_hint->setObjectName(QStringLiteral("conditionHint"));
    auto* hintRow = new QHBoxLayout(m_hint);
    hintRow->setContentsMargins(4, 0, 4, 0);
    hintRow->setSpacing(6);
    const QColor orange = QColor::fromRgba(kConditionOrange);
    hintRow->addWidget(new GlyphView(icons::infoOutline(), orange, 16, m_hint));
    m_hintText = new QLabel(m_hint);
    m_hintText->setObjectName(QStringLiteral("conditionHintText"));
    QPalette pal = m_hintText->palette();
    pal.setColor(QPalette::WindowText, orange);
    m_hintText->setPalette(pal);
    m_hintText->setFont(theme.text.bodySmall.font());
    hintRow->addWidget(m_hintText, 1);
    column->addWidget(m_hint);

    connect(m_fieldButton, &QAbstractButton::clicked, this, &FilterConditionWidget::openFieldMenu);
    connect(m_operationButton, &QAbstractButton::clicked, this, &FilterConditionWidget::openOperationMenu);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_condition)
            emit removeRequested();
    });

    render();
}

const FilterFieldConfig* FilterConditionWidget::selectedField() const
{
    return m_condition ? m_config->getField(m_condition->field) : nullptr;
}

void FilterConditionWidget::chooseField(const FilterFieldConfig& field)
{
    if (!m_condition)
        return;
    m_condition->field = field.key.toStdString();
    const std::vector<Op>& offered = availableOperations(&field);
    if (m_condition->operation && std::find(offered.begin(), offered.end(), *m_condition->operation) == offered.end())
        m_condition->operation = offered.front();
    m_condition->value.reset();
    m_condition->values.reset();
    m_text.clear();
    m_condition->readTypedText(m_text);
    render();
    emit changed();
}

void FilterConditionWidget::chooseOperation(Op operation)
{
    if (!m_condition)
        return;
    FilterCondition& c = *m_condition;
    const bool wasList = c.operation && isListOperation(*c.operation);
    c.operation = operation;
    const bool isList = isListOperation(operation);
    if (!wasList && isList && c.value) {
        c.values = std::vector<Json>{*c.value};
        c.value.reset();
        m_text = joined(*c.values);
    } else if (wasList && !isList && c.values && !c.values->empty()) {
        c.value = c.values->front();
        c.values.reset();
        m_text = QString::fromStdString(operandText(*c.value));
    }
    m_condition->readTypedText(m_text);
    render();
    emit changed();
}

void FilterConditionWidget::readText()
{
    if (!m_condition)
        return;
    m_condition->readTypedText(m_text);
    refreshHint();
    emit changed();
}

void FilterConditionWidget::setPickedValue(const QString& text)
{
    if (!m_condition)
        return;
    m_condition->value = Json(text.toStdString());
    m_condition->values.reset();
    m_text = text;
    render();
    emit changed();
}

void FilterConditionWidget::setChosenValues(const QStringList& values)
{
    if (!m_condition)
        return;
    if (values.isEmpty()) {
        m_condition->values.reset();
    } else {
        std::vector<Json> items;
        for (const QString& v : values)
            items.emplace_back(v.toStdString());
        m_condition->values = std::move(items);
    }
    m_condition->value.reset();
    m_text = values.join(QStringLiteral(", "));
    render();
    emit changed();
}

void FilterConditionWidget::openFieldMenu()
{
    popupMenuBelow(m_fieldButton, QStringLiteral("conditionFieldMenu"), [this](QMenu* menu) {
        const QColor tint = RootScope::themeOf(this).colors.onSurfaceVariant;
        const i18n::Translations& texts = builderTranslations(this);
        for (const FilterFieldConfig& field : m_config->fields) {
            QAction* action = menu->addAction(glyphIcon(field.icon, tint, 18), field.label.in(texts));
            action->setObjectName(QStringLiteral("fieldOption_") + field.key);
            connect(action, &QAction::triggered, this, [this, key = field.key] {
                if (const FilterFieldConfig* f = m_config->getField(key.toStdString()))
                    chooseField(*f);
            });
        }
    });
}

void FilterConditionWidget::openOperationMenu()
{
    popupMenuBelow(m_operationButton, QStringLiteral("conditionOperationMenu"), [this](QMenu* menu) {
        const i18n::Translations& texts = builderTranslations(this);
        for (const Op operation : availableOperations(selectedField())) {
            QAction* action = menu->addAction(operationLabel(texts, operation));
            action->setObjectName(QStringLiteral("operationOption_") + QString::fromUtf8(braxo::wireName(operation)));
            connect(action, &QAction::triggered, this, [this, operation] { chooseOperation(operation); });
        }
    });
}

void FilterConditionWidget::render()
{
    applyTexts();
    if (m_valueInput) {
        m_valueInput->hide();
        m_valueInput->deleteLater();  // it may be the sender of this change
        m_valueInput = nullptr;
    }
    if (m_condition) {
        const ValueInputHost host{
            .condition = *m_condition,
            .field = selectedField(),
            .text = m_text,
            .texts = builderTranslations(this),
            .language = builderLanguage(this),
            .typed =
                [this](const QString& text) {
                    m_text = text;
                    readText();
                },
            .picked = [this](const QString& text) { setPickedValue(text); },
            .chosen = [this](const QStringList& values) { setChosenValues(values); },
        };
        m_valueInput = buildValueInput(host, m_valueSlot);
        if (m_valueInput)
            m_valueLayout->addWidget(m_valueInput);
    }
    refreshHint();
    arrange();
}

void FilterConditionWidget::applyTexts()
{
    const i18n::Translations& texts = builderTranslations(this);
    const auto& t = texts.filterBuilder();
    const FilterFieldConfig* field = selectedField();
    if (field) {
        m_fieldButton->setText(field->label.in(texts));
        m_fieldButton->setGlyph(field->icon);
    } else {
        m_fieldButton->setText(m_condition && m_condition->field ? QString::fromStdString(*m_condition->field)
                                                                 : t.selectField());
        m_fieldButton->setGlyph({});
    }
    m_fieldButton->setPlaceholder(!m_condition || !m_condition->field);
    const bool hasOperation = m_condition && m_condition->operation;
    m_operationButton->setText(hasOperation ? operationLabel(texts, *m_condition->operation) : t.selectOperation());
    m_operationButton->setPlaceholder(!hasOperation);
    // The row's shares ignore the buttons' sizes (their policy is Ignored).
    for (DropdownButton* button : {m_fieldButton, m_operationButton})
        button->keepCaptionWhole();
    m_delete->setToolTip(t.deleteCondition());
    m_hintText->setText(t.enterValue());
}

void FilterConditionWidget::refreshHint()
{
    const bool incomplete =
        m_condition && m_condition->field && m_condition->operation && !m_condition->isValid();
    m_hint->setVisible(incomplete);
}

void FilterConditionWidget::arrange()
{
    QWidget* top = window();
    m_wide = !top || top == this || top->width() >= kWideFrom;
    for (QWidget* w : {static_cast<QWidget*>(m_fieldButton), static_cast<QWidget*>(m_operationButton), m_valueSlot,
                       static_cast<QWidget*>(m_delete)})
        m_grid->removeWidget(w);
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, 0);
    m_grid->addWidget(m_fieldButton, 0, 0);
    m_grid->addWidget(m_operationButton, 0, 1);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    if (m_wide) {
        m_grid->addWidget(m_valueSlot, 0, 2);
        m_grid->addWidget(m_delete, 0, 3, Qt::AlignVCenter);
        m_grid->setColumnStretch(2, 2);
        m_valueSlot->show();
    } else {
        m_grid->addWidget(m_delete, 0, 2, Qt::AlignVCenter);
        m_grid->addWidget(m_valueSlot, 1, 0, 1, 3);
        m_valueSlot->setVisible(m_valueInput != nullptr);
    }
}

void FilterConditionWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

}  // namespace selvo::ui
