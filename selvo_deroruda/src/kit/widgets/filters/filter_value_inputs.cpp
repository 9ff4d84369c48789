#include "selvo_deroruda/src/kit/widgets/filters/filter_value_inputs.h"

#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/pickers/pickers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

using Op = braxo::QueryOperation;

namespace {

enum class TextKind { text, number, list };

QString currentValueText(const FilterCondition& condition)
{
    return condition.value ? QString::fromStdString(operandText(*condition.value)) : QString();
}

QLineEdit* valueEdit(const ValueInputHost& host, TextKind kind, QWidget* parent)
{
    const auto& t = host.texts.filterBuilder();
    Glyph glyph = icons::rounded("edit");
    if (kind == TextKind::number)
        glyph = icons::rounded("numbers");
    else if (kind == TextKind::list)
        glyph = icons::rounded("list");
    auto* edit = new GlyphLineEdit(glyph, host.text, parent);
    switch (kind) {
    case TextKind::text:
        edit->setObjectName(QStringLiteral("conditionValueText"));
        edit->setPlaceholderText(t.value());
        break;
    case TextKind::number:
        edit->setObjectName(QStringLiteral("conditionValueNumber"));
        edit->setPlaceholderText(t.value());
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case TextKind::list:
        edit->setObjectName(QStringLiteral("conditionValueList"));
        edit->setPlaceholderText(t.valuesCommaSeparated());
        if (host.field && host.field->type == FilterFieldType::number)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    }
    edit->setToolTip(edit->placeholderText());
    auto typed = host.typed;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, kind, typed](const QString& text) {
        QString kept = text;
        if (kind == TextKind::number) {
            kept = numberCharacters(text);
            if (kept != text) {
                // Put the caret where it was, less the characters dropped before it.
                const int caret = edit->cursorPosition();
                const int dropped = caret - numberCharacters(text.left(caret)).size();
                edit->setText(kept);
                edit->setCursorPosition(caret - dropped);
            }
        }
        typed(kept);
    });
    return edit;
}

QWidget* listInput(const ValueInputHost& host, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(valueEdit(host, TextKind::list, box));
    auto* help = new QLabel(host.texts.filterBuilder().eGValue1Value2Value3(), box);
    help->setObjectName(QStringLiteral("conditionValueListHelp"));
    help->setFont(RootScope::themeOf(parent).text.bodySmall.font());
    help->setContentsMargins(12, 0, 12, 0);
    column->addWidget(help);
    return box;
}

QCoro::Task<> pickDateTime(QPointer<QWidget> anchor, QString current, std::function<void(const QString&)> picked)
{
    const std::optional<QDateTime> shown = parseIsoDateTime(current);
    const QDate startDay = shown ? shown->date() : QDate::currentDate();
    const QDate first(2000, 1, 1);
    const QDate last(2100, 1, 1);
    auto dayPicked = showDatePicker(anchor.data(), startDay, first, last);
    const std::optional<QDate> day = co_await dayPicked;
    if (!day || !anchor)
        co_return;
    const QTime from = shown ? shown->time() : QTime::currentTime();
    auto timePicked = showTimePicker(anchor.data(), QTime(from.hour(), from.minute()));
    const std::optional<QTime> time = co_await timePicked;
    if (!time || !anchor)
        co_return;
    picked(isoLocalText(*day, *time));
}

QWidget* dateTimeInput(const ValueInputHost& host, QWidget* parent)
{
    auto* button = new DropdownButton(parent);
    button->setObjectName(QStringLiteral("conditionDateButton"));
    button->setGlyph(icons::rounded("calendar_today"));
    button->setShowsArrow(false);
    const QString value = currentValueText(host.condition);
    const QString fallback = host.texts.filterBuilder().value();
    const QString caption = dateTimeCaption(value, host.language, fallback);
    button->setText(caption);
    button->setPlaceholder(!parseIsoDateTime(value));
    // The pickers hang on the row's value slot: the button is redrawn with the
    // row, the slot lives as long as the row.
    auto picked = host.picked;
    QObject::connect(button, &QAbstractButton::clicked, button, [parent, value, picked] {
        pickDateTime(QPointer<QWidget>(parent), value, picked);
    });
    return button;
}

QWidget* switchInput(const ValueInputHost& host, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(12);
    auto* label = new QLabel(host.texts.filterBuilder().value(), box);
    label->setObjectName(QStringLiteral("conditionSwitchLabel"));
    row->addWidget(label);
    auto* toggle = new ToggleSwitch(box);
    toggle->setObjectName(QStringLiteral("conditionSwitch"));
    toggle->setChecked(currentValueText(host.condition).toLower() == QStringLiteral("true"));
    row->addWidget(toggle);
    row->addStretch(1);
    auto picked = host.picked;
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [picked](bool on) {
        picked(on ? QStringLiteral("true") : QStringLiteral("false"));
    });
    return box;
}

QWidget* oneOptionInput(const ValueInputHost& host, QWidget* parent)
{
    auto* button = new DropdownButton(parent);
    button->setObjectName(QStringLiteral("conditionOptionButton"));
    const QString value = currentValueText(host.condition);
    const std::vector<FilterFieldOption>& options = *host.field->options;
    const auto chosen = std::find_if(options.begin(), options.end(),
                                     [&](const FilterFieldOption& o) { return host.condition.value && o.value == value; });
    button->setText(chosen != options.end() ? chosen->label.in(host.texts) : host.texts.filterBuilder().value());
    button->setPlaceholder(chosen == options.end());
    auto picked = host.picked;
    QObject::connect(button, &QAbstractButton::clicked, button, [button, options, picked] {
        popupMenuBelow(button, QStringLiteral("conditionOptionMenu"), [&](QMenu* menu) {
            for (const FilterFieldOption& option : options) {
                QAction* action = menu->addAction(option.label.in(RootScope::translationsOf(button)));
                action->setObjectName(QStringLiteral("optionValue_") + option.value);
                QObject::connect(action, &QAction::triggered, button, [picked, v = option.value] { picked(v); });
            }
        });
    });
    return button;
}

QWidget* severalOptionsInput(const ValueInputHost& host, QWidget* parent)
{
    const std::vector<FilterFieldOption>& options = *host.field->options;
    QStringList chosen;
    if (host.condition.values)
        for (const Json& item : *host.condition.values)
            if (const QString text = QString::fromStdString(operandText(item)); !chosen.contains(text))
                chosen.append(text);

    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("conditionChips"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    const bool everything = chosen.size() == qsizetype(options.size());
    auto* all = new QPushButton(everything ? host.texts.g().clear() : host.texts.app().general().all(), box);
    all->setObjectName(QStringLiteral("chipsAllButton"));
    all->setProperty("variant", QStringLiteral("text"));
    all->setIcon(glyphIcon(everything ? icons::rounded("deselect") : icons::rounded("select_all"),
                           RootScope::themeOf(parent).colors.primary, 16));
    header->addWidget(all);
    if (!chosen.isEmpty()) {
        auto* count = new QLabel(QStringLiteral("(%1)").arg(chosen.size()), box);
        count->setObjectName(QStringLiteral("chipsCount"));
        header->addWidget(count);
    }
    header->addStretch(1);
    column->addLayout(header);

    auto* chips = new QWidget(box);
    auto* flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    auto report = host.chosen;
    for (const FilterFieldOption& option : options) {
        auto* chip = new OptionChip(option.label.in(host.texts), chips);
        chip->setObjectName(QStringLiteral("optionChip_") + option.value);
        chip->setChecked(chosen.contains(option.value));
        flow->addWidget(chip);
        QObject::connect(chip, &QAbstractButton::clicked, chip, [chosen, report, v = option.value] {
            QStringList next = chosen;
            if (!next.removeOne(v))
                next.append(v);
            report(next);
        });
    }
    column->addWidget(chips);

    QStringList every;
    for (const FilterFieldOption& option : options)
        every.append(option.value);
    QObject::connect(all, &QPushButton::clicked, all, [chosen, every, everything, report] {
        if (everything) {
            report({});
            return;
        }
        QStringList next = chosen;
        for (const QString& v : every)
            if (!next.contains(v))
                next.append(v);
        report(next);
    });
    return box;
}

}  // namespace

QWidget* buildValueInput(const ValueInputHost& host, QWidget* parent)
{
    const std::optional<Op> operation = host.condition.operation;
    if (operation == Op::IsNull || operation == Op::IsNotNull)
        return nullptr;
    const bool options = host.field && host.field->hasOptions();
    if (operation && isListOperation(*operation))
        return options ? severalOptionsInput(host, parent) : listInput(host, parent);
    const std::optional<FilterFieldType> type = host.field ? std::optional(host.field->type) : std::nullopt;
    if (type == FilterFieldType::select && options)
        return oneOptionInput(host, parent);
    if (type == FilterFieldType::multiSelect && options)
        return severalOptionsInput(host, parent);
    if (type == FilterFieldType::number)
        return valueEdit(host, TextKind::number, parent);
    if (type == FilterFieldType::date || type == FilterFieldType::dateTime)
        return dateTimeInput(host, parent);
    if (type == FilterFieldType::boolean)
        return switchInput(host, parent);
    return valueEdit(host, TextKind::text, parent);
}

QString numberCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')
            kept.append(c);
    return kept;
}

std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    QString iso = text.trimmed();
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate day = QDate::fromString(iso, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        parsed = QDateTime(day, QTime(0, 0));
    }
    return parsed;
}

QString dateTimeCaption(const QString& value, Language language, const QString& fallback)
{
    const std::optional<QDateTime> moment = parseIsoDateTime(value);
    if (!moment)
        return fallback;
    switch (language) {
    case Language::en:
        return QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(*moment, QStringLiteral("MMM d, yyyy h:mm AP"));
    case Language::fr:
        return QLocale(QLocale::French, QLocale::France).toString(*moment, QStringLiteral("d MMM yyyy HH:mm"));
    case Language::ar:
        return i18n::formattingLocale(i18n::AppLocale::ar).toString(*moment, QStringLiteral("d MMM yyyy h:mm AP"));
    }
    return fallback;
}

QString isoLocalText(QDate date, QTime time)
{
    return QDateTime(date, QTime(time.hour(), time.minute())).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

}  // namespace selvo::ui
