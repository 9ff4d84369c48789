#include "selvo_deroruda/src/storefront/schema_props/property_field.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/storefront/template_doc/prop_tool.h"

#include "selvo/core/errors.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/pickers/pickers.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"

#include <nlohmann/json.hpp>

#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/storefront/schema_props/array_object_field.h"
#include "selvo_deroruda/src/storefront/schema_props/code_fields.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"
#include "selvo_deroruda/src/storefront/template_doc/props_typings.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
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

std::optional<Json> textOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<Json>(Json(text.toStdString()));
}

// The picker, titled with the field's label, opens on the button's colour; the
// pick shows on the button at once, whether or not the caller rebuilds the field.
// Cancelled or confirmed unchanged, nothing is written.
QCoro::Task<> pickColour(QPointer<EditorColorButton> button, QString title,
                         std::function<void(std::optional<Json>)> report)
{
    if (!button)
        co_return;
    const QColor start = button->colour();
    auto task = showColorPicker(button, start, std::move(title));
    const std::optional<QColor> chosen = co_await std::move(task);
    if (!button || !chosen)
        co_return;
    button->setColour(*chosen, propColorLabel(chosen->rgba()));
    report(Json(static_cast<long long>(chosen->rgba())));
}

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
    : PropertyField(std::move(key), std::move(schema), std::move(value), std::move(onChanged), Extras{}, parent)
{
}

PropertyField::PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged,
                             RequestAiCode onRequestAiCode, QWidget* parent)
    : PropertyField(std::move(key), std::move(schema), std::move(value), std::move(onChanged),
                    Extras{.onRequestAiCode = std::move(onRequestAiCode)}, parent)
{
}

PropertyField::PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged, Extras extras,
                             QWidget* parent)
    : QWidget(parent), m_key(std::move(key)), m_schema(std::move(schema)), m_value(std::move(value)),
      m_onChanged(std::move(onChanged)), m_extras(std::move(extras))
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
    return new EditorFieldShell(label(), trailing, body, this);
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
    const bool compact = m_extras.compact;

    const auto textInput = [&](bool multiLine, bool numeric, bool hint) -> QWidget* {
        const bool plainOther = !numeric && !hint;
        Wording shownHint;
        if (numeric)
            shownHint = QStringLiteral("0");
        else if (hint)
            shownHint = [name = label()](const i18n::Translations& in) { return in.templateEditor().enter(name); };
        EditorInput::Options options{
            .hint = shownHint,
            .value = current,
            .onChanged =
                [report, numeric, plainOther](const QString& text) {
                    if (numeric) {
                        const auto number = parsedNumber(text);
                        report(number ? std::optional<Json>(Json(*number)) : std::nullopt);
                    } else if (plainOther) {
                        report(Json(text.toStdString()));
                    } else {
                        report(textOrNone(text));
                    }
                },
            .numeric = numeric,
            .multiline = multiLine,
        };
        if (multiLine) {
            options.minLines = 4;
            options.maxLines = 6;
        }
        if (hint && !multiLine)
            options.leadingIcon = icons::rounded("text_fields");

        if (hint) {
            // The clear button writes no value (through the emptied text).
            options.suffix = editorIconButton(icons::rounded("close"), t.remove(), {}, this);
        }
        auto* input = new EditorInput(std::move(options), this);
        if (auto* clear = input->findChild<QToolButton*>()) {
            clear->setObjectName(QStringLiteral("propertyClear"));
            showTip(clear, [](const i18n::Translations& texts) { return texts.templateEditor().remove(); }, this);
            connect(clear, &QToolButton::clicked, input, [input] {
                if (input->lineEdit())
                    input->lineEdit()->clear();
                else
                    input->textEdit()->clear();
            });
        }
        input->editor()->setObjectName(QStringLiteral("propertyInput"));
        return input;
    };

    switch (tool.kind()) {
    case Kind::time:
    case Kind::date:
    case Kind::datetime: {
        auto* pick = new QPushButton(current.isEmpty() ? t.pickValue() : current);
        pick->setObjectName(QStringLiteral("propertyPick"));
        pick->setProperty("variant", QStringLiteral("outlined"));
        QFont font = pick->font();
        font.setPixelSize(compact ? 15 : 13);
        pick->setFont(font);
        pick->setIcon(glyphIcon(icons::rounded(tool.kind() == Kind::time ? "schedule" : "calendar_today"),
                                RootScope::themeOf(this).colors.primary, 18));
        const Kind kind = tool.kind();
        connect(pick, &QPushButton::clicked, pick, [pick, kind, report] { pickDateOrTime(pick, kind, report); });
        layout->addWidget(shell(pick));
        return;
    }
    case Kind::image: {
        ImageFieldOptions options{.initialUrl = current.isEmpty() ? std::nullopt : std::optional(current),
                                  .folder = QStringLiteral("template"),
                                  .allowCompression = false,
                                  .aspectRatio = 16.0 / 9.0};
        auto* uploader = new ImagePickerAndUploader(std::move(options), this);
        uploader->setObjectName(QStringLiteral("propertyImage"));
        connect(uploader, &ImagePickerAndUploader::uploaded, this,
                [report](const QString& url) { report(Json(url.toStdString())); });
        connect(uploader, &ImagePickerAndUploader::removed, this, [report] { report(std::nullopt); });
        layout->addWidget(shell(uploader));
        return;
    }
    case Kind::code:
        layout->addWidget(buildCode(false, propCodeLanguage(tool.as<template_doc::PropToolCode>()->lang)));
        return;
    case Kind::customComponentCode:
        layout->addWidget(buildCode(true, GenerateSimpleCodeLanguage::javascript));
        return;
    case Kind::color: {
        const quint32 argb = m_value ? propColorValue(*m_value) : 0xFFFFFFFF;
        auto* button = new EditorColorButton(QColor::fromRgba(argb), propColorLabel(argb), {}, this);
        button->setObjectName(QStringLiteral("propertyColor"));
        connect(button, &QPushButton::clicked, button,
                [button, report, title = label()] { pickColour(button, title, report); });
        layout->addWidget(shell(button));
        return;
    }
    case Kind::select: {
        const std::vector<template_doc::SelectOptionEntry> options
            = template_doc::parseSelectToolOptions(tool.as<template_doc::PropToolSelect>()->options);
        std::vector<EditorDropdown::Item> items;
        for (const template_doc::SelectOptionEntry& option : options)
            items.push_back({QString::fromStdString(option.value), QString::fromStdString(option.label)});
        const std::optional<std::size_t> match = propSelectedOption(options, m_value);
        auto* box = new EditorDropdown(
            std::move(items), match ? std::optional<QVariant>(QString::fromStdString(options[*match].value)) : std::nullopt,
            [report](const QVariant& value) { report(Json(value.toString().toStdString())); }, this);
        box->setObjectName(QStringLiteral("propertySelect"));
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
        layout->addWidget(buildSlider(propSliderSetup(*bounds)));
    } else if (type == QLatin1String("number")) {
        layout->addWidget(shell(textInput(false, true, false)));
    } else if (type == QLatin1String("boolean")) {
        auto* toggle = new EditorSwitch(m_value && m_value->isBool() && m_value->value().get<bool>(),
                                        [report](bool on) { report(Json(on)); }, this);
        toggle->setObjectName(QStringLiteral("propertySwitch"));
        layout->addWidget(shell(nullptr, toggle));
    } else {
        layout->addWidget(shell(textInput(false, false, false)));
    }
}

QWidget* PropertyField::buildSlider(const PropSliderSetup& setup)
{
    OnChanged report = m_onChanged;
    auto* number = new QLineEdit(m_value ? jsonText(*m_value) : QString());
    number->setObjectName(QStringLiteral("propertyNumber"));
    number->setMinimumWidth(50);
    number->setFrame(false);
    number->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    number->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QFont font = number->font();
    font.setPixelSize(13);
    number->setFont(font);
    const auto fitWidth = [number] {
        number->setFixedWidth(std::max(50, number->fontMetrics().horizontalAdvance(number->text()) + 12));
    };
    fitWidth();
    connect(number, &QLineEdit::textChanged, number, fitWidth);
    connect(number, &QLineEdit::textEdited, number, [report](const QString& text) {
        const auto parsed = parsedNumber(text);
        report(parsed ? std::optional<Json>(Json(*parsed)) : std::nullopt);
    });
    auto* slider = new EditorSlider(propSliderPosition(setup, m_value), setup.min, setup.max,
                                    setup.enabled ? setup.divisions : std::nullopt, {}, this);
    slider->setObjectName(QStringLiteral("propertySlider"));
    if (!setup.enabled)
        slider->setEnabled(false);
    connect(slider, &QSlider::sliderMoved, slider, [slider, number, report, setup](int at) {
        const double value = slider->valueAt(at);
        report(Json(value));
        number->setText(propSliderBoxText(setup, value));
    });
    return shell(slider, number);
}

QWidget* PropertyField::buildCode(bool componentCode, GenerateSimpleCodeLanguage language)
{
    OnChanged report = m_onChanged;
    const QString current = m_value ? jsonText(*m_value) : QString();
    const std::string_view languageName = wireString(language);
    CodeBox::Options options{.label = label(),
                             .value = current,
                             .onChanged = [report](const QString& text) { report(textOrNone(text)); },
                             .compact = m_extras.compact,
                             .language = QString::fromLatin1(languageName.data(), qsizetype(languageName.size()))};
    const bool ownCode = componentCode && m_extras.onAiEditCustomComponent && m_extras.allProps && m_extras.onUpdateProperty;
    if (ownCode) {
        // The component's own code: its AI action rewrites the whole component.
        options.tinted = false;
        options.language = QStringLiteral("typescript");
        options.model = code_editor::typescriptJsxModel();  // the code returns JSX
        const Json all = m_extras.allProps->isObject() ? *m_extras.allProps : Json::object();
        options.propsDeclarations = QString::fromStdString(template_doc::buildSelvoCustomComponentPropsExtraLib(
            all["propsSchema"].isObject() ? all["propsSchema"] : Json::object(),
            all["slotsSchema"].isObject() ? all["slotsSchema"] : Json()));
        options.onAi = [all, edit = m_extras.onAiEditCustomComponent](CodeBox* box) {
            AiCustomComponentEdit request;
            request.currentCode = all.contains("code") ? propValueText(all["code"]) : QString();
            request.currentPropsSchema = all["propsSchema"].isObject() ? all["propsSchema"] : Json::object();
            OrderedJson props = all.value();
            props.erase("code");
            props.erase("propsSchema");
            request.currentProps = Json(std::move(props));
            auto task = edit(box, std::move(request));
            [](QCoro::Task<> running) -> QCoro::Task<> { co_await std::move(running); }(std::move(task));
        };
    } else if (!componentCode && m_extras.onRequestAiCode) {
        options.onAi = [request = m_extras.onRequestAiCode, language](CodeBox* box) {
            request(box, box->label(), box->text(), language, [box = QPointer<CodeBox>(box)](const QString& text) {
                if (box)
                    box->replaceText(text);
            });
        };
    }
    return shell(new CodeBox(std::move(options), this));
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
    header->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; background: transparent; padding: 4px 0; font-size: 13px;"
                                         " font-weight: 600; }"));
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
    fields->setContentsMargins(12, 4, 0, 4);
    fields->setSpacing(10);
    body->setVisible(false);
    column->addWidget(body);
    connect(header, &QPushButton::toggled, body, [header, body, arrow](bool open) {
        header->setIcon(arrow(open));
        body->setVisible(open);
    });
    // Foreign schemas may nest without end: groups past the limit stay empty.
    const Json nested = m_extras.depth + 1 < kMaxPropertyNesting && m_schema.isObject() && m_schema["propsSchema"].isObject()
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
            },
            Extras{.onRequestAiCode = m_extras.onRequestAiCode, .compact = m_extras.compact, .depth = m_extras.depth + 1},
            body));
    }
    return box;
}

QWidget* PropertyField::buildArray()
{
    const auto& t = builderTranslations(this).templateEditor();
    const OnChanged report = m_onChanged;
    const Json items = m_schema.isObject() ? m_schema["items"] : Json();
    const Json current = m_value && m_value->isArray() ? *m_value : Json::array();
    if (items.isObject() && memberText(items, "type") == QLatin1String("object")) {
        if (m_extras.depth + 1 >= kMaxPropertyNesting)
            return shell(nullptr);
        return new ArrayObjectField(label(), items, current, [report](Json list) { report(std::move(list)); },
                                    m_extras.onRequestAiCode, m_extras.compact, m_extras.depth, this);
    }
    auto list = std::make_shared<OrderedJson>(current.value());
    auto* body = new QWidget(this);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    auto* add = new QPushButton(t.add());
    add->setObjectName(QStringLiteral("propertyAdd"));
    add->setProperty("variant", QStringLiteral("text"));
    add->setIcon(glyphIcon(icons::rounded("add"), RootScope::themeOf(this).colors.primary, 16));
    const QString name = label();
    // Rows are rebuilt from the list after every add or remove.
    auto rebuild = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakRebuild = rebuild;
    *rebuild = [=, removeText = t.remove(), noItems = t.noItems()] {
        retireLayoutItems(rows);
        if (list->empty()) {
            auto* empty = new QLabel(noItems, body);
            empty->setObjectName(QStringLiteral("propertyNoItems"));
            empty->setForegroundRole(QPalette::PlaceholderText);
            rows->addWidget(empty);
            return;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto* row = new QWidget(body);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(2);
            auto* edit = new EditorInput({.hint = name,
                                          .value = jsonText(Json((*list)[i])),
                                          .onChanged =
                                              [list, i, report](const QString& text) {
                                                  if (i < list->size())
                                                      (*list)[i] = text.toStdString();
                                                  report(Json(*list));
                                              }},
                                         row);
            edit->editor()->setObjectName(QStringLiteral("propertyItem"));
            line->addWidget(edit, 1);
            QWidget* remove = editorIconButton(icons::rounded("close"), removeText, [list, i, report, weakRebuild] {
                if (i < list->size())
                    list->erase(list->begin() + std::ptrdiff_t(i));
                report(Json(*list));
                if (auto again = weakRebuild.lock())
                    (*again)();
            }, row);
            remove->setObjectName(QStringLiteral("propertyRemove"));
            line->addWidget(remove);
            rows->addWidget(row);
        }
    };
    connect(add, &QPushButton::clicked, body, [list, report, rebuild] {
        list->push_back(OrderedJson(""));
        report(Json(*list));
        (*rebuild)();
    });
    (*rebuild)();
    return shell(body, add);
}

}  // namespace selvo::ui
