#include "selvo_deroruda/src/schema_props/property_field.h"

#include "selvo_deroruda/src/template_doc/prop_tool.h"

#include "selvo/core/errors.h"

#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/widgets/pickers/pickers.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui {

namespace {

QString jsonText(const Json& value) { return propValueText(value); }

QString memberText(const Json& object, std::string_view key)
{
    return object.isObject() && object.contains(key) ? jsonText(object[key]) : QString();
}

// The definition's tool; a definition the schema reader would refuse edits as plain input.
template_doc::PropTool toolOf(const Json& schema)
{
    try {
        return template_doc::PropTool::parse(schema["tool"], schema);
    } catch (const JsonReadError&) {
        return {};
    }
}

std::optional<double> parsedNumber(const QString& text) { return parsePropNumber(text); }

// The pickers of the date, datetime and time tools: a chosen value is written
// as its fixed text (Latin digits); cancelling either picker writes nothing.
QCoro::Task<> pickDateOrTime(QPointer<QPushButton> button, template_doc::PropTool::Kind kind,
                             std::function<void(std::optional<Json>)> report)
{
    using Kind = template_doc::PropTool::Kind;
    const QDateTime now = QDateTime::currentDateTime();
    std::optional<QString> text;
    if (kind == Kind::time) {
        auto task = showTimePicker(button, now.time());
        if (const std::optional<QTime> time = co_await std::move(task))
            text = propTimeText(time->hour(), time->minute());
    } else {
        const auto [first, last] = propDatePickerRange(now.date());
        auto dateTask = showDatePicker(button, now.date(), first, last);
        const std::optional<QDate> date = co_await std::move(dateTask);
        if (date && kind == Kind::date) {
            text = propDateText(*date);
        } else if (date && button) {
            auto timeTask = showTimePicker(button, QTime(now.time().hour(), now.time().minute()));
            if (const std::optional<QTime> time = co_await std::move(timeTask))
                text = propDateTimeText(*date, time->hour(), time->minute());
        }
    }
    if (!text || !button)
        co_return;
    button->setText(*text);
    report(Json(text->toStdString()));
}

}  // namespace

PropertyField::PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged,
                             QWidget* parent)
    : PropertyField(std::move(key), std::move(schema), std::move(value), std::move(onChanged), {}, parent)
{
}

PropertyField::PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged,
                             RequestAiCode onRequestAiCode, QWidget* parent)
    : QWidget(parent), m_key(std::move(key)), m_schema(std::move(schema)), m_value(std::move(value)),
      m_onChanged(std::move(onChanged)), m_onRequestAiCode(std::move(onRequestAiCode))
{
    setObjectName(QStringLiteral("propertyField_") + m_key);
    build();
}

QString PropertyField::label() const
{
    const Json name = m_schema.isObject() && m_schema.contains("name") ? m_schema["name"] : Json();
    return name.isString() && !jsonText(name).isEmpty() ? jsonText(name) : m_key;
}

QWidget* PropertyField::shell(QWidget* body, QWidget* trailing)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(label());
    title->setObjectName(QStringLiteral("propertyLabel"));
    // A Latin label keeps to the layout's side in right-to-left too.
    title->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    head->addWidget(title, 1);
    if (trailing)
        head->addWidget(trailing);
    column->addLayout(head);
    if (body)
        column->addWidget(body);
    return box;
}

void PropertyField::build()
{
    const auto& t = builderTranslations(this).templateEditor();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const template_doc::PropTool tool = toolOf(m_schema);
    using Kind = template_doc::PropTool::Kind;
    const QString type = memberText(m_schema, "type").isEmpty() ? QStringLiteral("string") : memberText(m_schema, "type");
    const QString current = m_value ? jsonText(*m_value) : QString();
    OnChanged report = m_onChanged;

    const auto textInput = [&](bool multiLine, bool numeric, bool hint) -> QWidget* {
        if (multiLine) {
            auto* edit = new QPlainTextEdit(current);
            edit->setObjectName(QStringLiteral("propertyInput"));
            edit->setPlaceholderText(t.enter(label()));
            edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 5 + 12);
            connect(edit, &QPlainTextEdit::textChanged, edit, [edit, report] {
                const QString text = edit->toPlainText();
                report(text.isEmpty() ? std::nullopt : std::optional<Json>(Json(text.toStdString())));
            });
            return edit;
        }
        auto* edit = new QLineEdit(current);
        edit->setObjectName(QStringLiteral("propertyInput"));
        if (numeric)
            edit->setPlaceholderText(QStringLiteral("0"));
        else if (hint)
            edit->setPlaceholderText(t.enter(label()));
        edit->setClearButtonEnabled(!numeric && hint);
        const bool plainOther = !numeric && !hint;
        // textChanged also covers the clear button.
        connect(edit, &QLineEdit::textChanged, edit, [report, numeric, plainOther](const QString& text) {
            if (numeric) {
                const auto number = parsedNumber(text);
                report(number ? std::optional<Json>(Json(*number)) : std::nullopt);
            } else if (plainOther) {
                report(Json(text.toStdString()));
            } else {
                report(text.isEmpty() ? std::nullopt : std::optional<Json>(Json(text.toStdString())));
            }
        });
        return edit;
    };

    switch (tool.kind()) {
    case Kind::time:
    case Kind::date:
    case Kind::datetime: {
        auto* pick = new QPushButton(current.isEmpty() ? t.pickValue() : current);
        pick->setObjectName(QStringLiteral("propertyPick"));
        pick->setProperty("variant", QStringLiteral("outlined"));
        pick->setIcon(glyphIcon(icons::rounded(tool.kind() == Kind::time ? "schedule" : "calendar_today"),
                                RootScope::themeOf(this).colors.primary, 18));
        const Kind kind = tool.kind();
        connect(pick, &QPushButton::clicked, pick, [pick, kind, report] { pickDateOrTime(pick, kind, report); });
        layout->addWidget(shell(pick));
        return;
    }
    case Kind::image: {
        // Kept as text: the image's address.
        auto* edit = new QLineEdit(current);
        edit->setObjectName(QStringLiteral("propertyInput"));
        edit->setPlaceholderText(QStringLiteral("https://"));
        connect(edit, &QLineEdit::textEdited, edit, [report](const QString& text) {
            report(text.isEmpty() ? std::nullopt : std::optional<Json>(Json(text.toStdString())));
        });
        layout->addWidget(shell(edit));
        return;
    }
    case Kind::code:
    case Kind::customComponentCode: {
        auto* edit = new QPlainTextEdit(current);
        edit->setObjectName(QStringLiteral("propertyCode"));
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 8 + 12);
        connect(edit, &QPlainTextEdit::textChanged, edit, [edit, report] {
            const QString text = edit->toPlainText();
            report(text.isEmpty() ? std::nullopt : std::optional<Json>(Json(text.toStdString())));
        });
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(edit);
        auto* ai = new QPushButton(t.generateWithAi(), body);
        ai->setObjectName(QStringLiteral("propertyCodeAi"));
        ai->setProperty("variant", QStringLiteral("text"));
        // A component's own code is rewritten by the component dialog; other code by the content dialog.
        const bool plainCode = tool.kind() == Kind::code;
        const GenerateSimpleCodeLanguage language =
            plainCode ? propCodeLanguage(tool.as<template_doc::PropToolCode>()->lang) : GenerateSimpleCodeLanguage::javascript;
        ai->setEnabled(plainCode && m_onRequestAiCode);
        connect(ai, &QPushButton::clicked, edit, [this, edit, language] {
            if (m_onRequestAiCode)
                m_onRequestAiCode(this, label(), edit->toPlainText(), language, [edit = QPointer(edit)](const QString& text) {
                    if (edit)
                        edit->setPlainText(text);  // reported by textChanged
                });
        });
        column->addWidget(ai, 0, Qt::AlignRight | Qt::AlignAbsolute);
        layout->addWidget(shell(body));
        return;
    }
    case Kind::color: {
        const quint32 argb = m_value ? propColorValue(*m_value) : 0xFFFFFFFF;
        // Embedded left to right, so "#" stays in front in a right-to-left row.
        auto* button = new QPushButton(QChar(0x202A) + propColorLabel(argb) + QChar(0x202C));
        button->setObjectName(QStringLiteral("propertyColor"));
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromRgba(argb));
        button->setIcon(QIcon(swatch));
        const QString title = label();
        connect(button, &QPushButton::clicked, button, [button, argb, title, report] {
            auto* dialog = new QColorDialog(QColor::fromRgba(argb), button->window());
            dialog->setWindowTitle(title);
            dialog->setOption(QColorDialog::ShowAlphaChannel);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QColorDialog::colorSelected, button, [report](const QColor& colour) {
                report(Json(static_cast<long long>(colour.rgba())));
            });
            dialog->open();
        });
        layout->addWidget(shell(nullptr, button));
        return;
    }
    case Kind::select: {
        auto* box = new QComboBox;
        box->setObjectName(QStringLiteral("propertySelect"));
        box->setPlaceholderText(t.pickValue());
        int selected = -1;
        const std::vector<template_doc::SelectOptionEntry> options
            = template_doc::parseSelectToolOptions(tool.as<template_doc::PropToolSelect>()->options);
        for (const template_doc::SelectOptionEntry& option : options)
            box->addItem(QString::fromStdString(option.label), QString::fromStdString(option.value));
        if (const std::optional<std::size_t> match = propSelectedOption(options, m_value))
            selected = int(*match);
        box->setCurrentIndex(selected);
        connect(box, &QComboBox::activated, box, [box, report](int index) {
            report(Json(box->itemData(index).toString().toStdString()));
        });
        layout->addWidget(shell(box));
        return;
    }
    default:
        break;
    }

    if (type == QLatin1String("object")) {
        layout->addWidget(buildObject());
    } else if (type == QLatin1String("array")) {
        layout->addWidget(buildArray());
    } else if (type == QLatin1String("string")) {
        layout->addWidget(shell(textInput(false, false, true)));
    } else if (type == QLatin1String("text")) {
        layout->addWidget(shell(textInput(true, false, true)));
    } else if (const auto* bounds = tool.as<template_doc::PropToolSlider>(); bounds && type == QLatin1String("number")) {
        auto* number = new QLineEdit(current);
        number->setObjectName(QStringLiteral("propertyNumber"));
        number->setMinimumWidth(50);
        number->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("propertySlider"));
        const PropSliderSetup setup = propSliderSetup(*bounds);
        // Integer positions: one per division, or a fine grid for a continuous slider.
        const int positions = setup.divisions.value_or(1000);
        const double unit = setup.enabled ? (setup.max - setup.min) / positions : 0;
        slider->setRange(0, setup.enabled ? positions : 0);
        slider->setEnabled(setup.enabled);
        slider->setProperty("continuous", !setup.divisions.has_value());
        if (setup.enabled)
            slider->setValue(int(std::llround((propSliderPosition(setup, m_value) - setup.min) / unit)));
        connect(number, &QLineEdit::textEdited, number, [report](const QString& text) {
            const auto parsed = parsedNumber(text);
            report(parsed ? std::optional<Json>(Json(*parsed)) : std::nullopt);
        });
        connect(slider, &QSlider::sliderMoved, slider, [number, report, setup, unit](int at) {
            const double value = setup.min + at * unit;
            report(Json(value));
            number->setText(propSliderBoxText(setup, value));
        });
        layout->addWidget(shell(slider, number));
    } else if (type == QLatin1String("number")) {
        layout->addWidget(shell(textInput(false, true, false)));
    } else if (type == QLatin1String("boolean")) {
        auto* toggle = new QCheckBox;
        toggle->setObjectName(QStringLiteral("propertySwitch"));
        toggle->setChecked(m_value && m_value->isBool() && m_value->value().get<bool>());
        connect(toggle, &QCheckBox::toggled, toggle, [report](bool on) { report(Json(on)); });
        layout->addWidget(shell(nullptr, toggle));
    } else {
        layout->addWidget(shell(textInput(false, false, false)));
    }
}

QWidget* PropertyField::buildObject()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // A flat push button: the theme bounds tool buttons to icon size, which cut the title to "…".
    auto* header = new QPushButton(label());
    header->setObjectName(QStringLiteral("propertyGroup"));
    header->setCheckable(true);
    header->setFlat(true);
    header->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; padding: 4px 0; }"));
    const QColor arrowColour = RootScope::themeOf(this).colors.onSurfaceVariant;
    const auto arrow = [this, arrowColour](bool open) {
        return glyphIcon(icons::rounded(open ? "expand_more" : "chevron_right", true), arrowColour, 18,
                         isRightToLeft());
    };
    header->setIcon(arrow(false));
    column->addWidget(header);
    auto* body = new QWidget(box);
    body->setObjectName(QStringLiteral("propertyGroupBody"));
    auto* fields = new QVBoxLayout(body);
    fields->setContentsMargins(12, 0, 0, 0);
    body->setVisible(false);
    column->addWidget(body);
    connect(header, &QPushButton::toggled, body, [header, body, arrow](bool open) {
        header->setIcon(arrow(open));
        body->setVisible(open);
    });
    // Foreign schemas may nest without end: groups deeper than 32 stay empty.
    int depth = 0;
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        depth += qobject_cast<const PropertyField*>(w) ? 1 : 0;
    const Json nested = depth < 32 && m_schema.isObject() && m_schema["propsSchema"].isObject()
                            ? m_schema["propsSchema"]
                            : Json::object();
    auto object = std::make_shared<Json>(m_value && m_value->isObject() ? *m_value : Json::object());
    for (const auto& [key, entry] : nested.value().items()) {
        if (!entry.is_object())
            continue;  // not a prop definition
        const std::string member = key;
        const Json current = object->contains(member) ? (*object)[member] : Json();
        OnChanged report = m_onChanged;
        fields->addWidget(new PropertyField(
            QString::fromStdString(member), Json(entry), current.isNull() ? std::nullopt : std::optional(current),
            [object, member, report](std::optional<Json> value) {
                OrderedJson next = object->value();
                if (value)
                    next[member] = value->value();
                else
                    next.erase(member);
                *object = Json(std::move(next));
                report(*object);
            }, m_onRequestAiCode, body));
    }
    return box;
}

QWidget* PropertyField::buildArray()
{
    const auto& t = builderTranslations(this).templateEditor();
    auto list = std::make_shared<OrderedJson>(m_value && m_value->isArray() ? m_value->value() : OrderedJson::array());
    auto* body = new QWidget(this);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* add = new QPushButton(t.add());
    add->setObjectName(QStringLiteral("propertyAdd"));
    add->setProperty("variant", QStringLiteral("text"));
    const OnChanged report = m_onChanged;
    const Json items = m_schema.isObject() ? m_schema["items"] : Json();
    const bool objects = items.isObject() && memberText(items, "type") == QLatin1String("object");
    const QString name = label();
    // Rows are rebuilt from the list after every add or remove.
    auto rebuild = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakRebuild = rebuild;
    *rebuild = [=, removeText = t.remove(), noItems = t.noItems()] {
        while (QLayoutItem* item = rows->takeAt(0)) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        if (list->empty()) {
            auto* empty = new QLabel(noItems);
            empty->setObjectName(QStringLiteral("propertyNoItems"));
            rows->addWidget(empty);
            return;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto* row = new QWidget(body);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            if (objects) {
                line->addWidget(new PropertyField(
                    QStringLiteral("%1 · %2").arg(name).arg(i + 1),
                    Json(OrderedJson{{"type", "object"}, {"propsSchema", items["propsSchema"].value()}}),
                    Json((*list)[i]), [list, i, report](std::optional<Json> value) {
                        if (i < list->size())
                            (*list)[i] = value ? value->value() : OrderedJson::object();
                        report(Json(*list));
                    }, row), 1);
            } else {
                auto* edit = new QLineEdit(jsonText(Json((*list)[i])));
                edit->setObjectName(QStringLiteral("propertyItem"));
                edit->setPlaceholderText(name);
                connect(edit, &QLineEdit::textEdited, edit, [list, i, report](const QString& text) {
                    if (i < list->size())
                        (*list)[i] = text.toStdString();
                    report(Json(*list));
                });
                line->addWidget(edit, 1);
            }
            auto* remove = new QToolButton;
            remove->setObjectName(QStringLiteral("propertyRemove"));
            remove->setText(QStringLiteral("×"));
            remove->setToolTip(removeText);
            connect(remove, &QToolButton::clicked, remove, [list, i, report, weakRebuild] {
                if (i < list->size())
                    list->erase(list->begin() + std::ptrdiff_t(i));
                report(Json(*list));
                if (auto again = weakRebuild.lock())
                    (*again)();
            });
            line->addWidget(remove);
            rows->addWidget(row);
        }
    };
    connect(add, &QPushButton::clicked, body, [list, report, rebuild, objects] {
        list->push_back(objects ? OrderedJson::object() : OrderedJson(""));
        report(Json(*list));
        (*rebuild)();
    });
    (*rebuild)();
    return shell(body, add);
}

}  // namespace selvo::ui
