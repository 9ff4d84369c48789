#include "selvo_deroruda/src/integrations/dialogs/pixel_settings_form.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/delete_confirmation_dialog.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/secret_input.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"

#include <nlohmann/json.hpp>

#include <array>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

FieldNames pixelFieldNames(std::string member, std::function<PixelFormTexts(const i18n::Translations&)> texts,
                           std::function<QString(const i18n::Translations&, std::string_view event)> eventTitle)
{
    using nlohmann::ordered_json;
    const auto wire = [](const ordered_json& record, const char* key) {
        const auto it = record.find(key);
        return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto event = [eventTitle, wire](const char* key) -> NamedField::Shown {
        return [eventTitle, wire, key](const ordered_json& record, const i18n::Translations& t) {
            const std::string name = wire(record, key);
            return name.empty() ? QString() : eventTitle(t, name);
        };
    };
    const auto mode = [texts, wire](const ordered_json& record, const i18n::Translations& t) {
        const std::optional<PixelReportMode> chosen = enumFromWire<PixelReportMode>(wire(record, "mode"));
        return texts(t).modeTitles.value(chosen ? int(*chosen) + 1 : 0);
    };
    const auto label = [texts](QString PixelFormTexts::*text) {
        return Wording([texts, text](const i18n::Translations& t) { return texts(t).*text; });
    };
    return {.member = std::move(member),
            .fields = {{.key = "objective", .label = label(&PixelFormTexts::orderEvent), .shown = event("objective")},
                       {.key = "draftObjective",
                        .label = label(&PixelFormTexts::draftOrderEvent),
                        .shown = event("draftObjective")},
                       {.key = "mode", .label = label(&PixelFormTexts::reportMode), .shown = mode}}};
}

namespace {

QLabel* textLabel(QWidget* parent, const QString& text, const TextStyle& style, const QColor& color = {})
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(style.font());
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

QLabel* textLabel(QWidget* parent, const Wording& text, const TextStyle& style, const QColor& color = {})
{
    QLabel* label = textLabel(parent, QString(), style, color);
    showWording(label, text, parent);
    return label;
}

// One pixel of the list: a bordered row that opens the pixel on a press.
class PixelRow final : public QWidget {
public:
    PixelRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

// The pixel panel's body: guidance, the three inputs, checked on Add or Update
// only; its texts follow the language.
class PixelPanelBody final : public QWidget {
public:
    PixelPanelBody(std::function<PixelFormTexts(const QObject* view)> texts, const QString& formName,
                   const std::optional<PixelFormEntry>& start, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(formName + QStringLiteral("PixelPanelBody"));
        const Theme& theme = RootScope::themeOf(parent);
        // The guidance can outgrow a short window: the body scrolls under the actions.
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* inner = new QWidget(scroll);
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(20, 20, 20, 12);
        column->setSpacing(10);
        auto* title = textLabel(this, QString(), theme.text.titleLarge.withWeight(600));
        title->setObjectName(QStringLiteral("pixelPanelTitle"));
        column->addWidget(title);

        auto* tip = new QWidget(this);
        tip->setObjectName(QStringLiteral("pixelPanelTip"));
        tip->setAttribute(Qt::WA_StyledBackground);
        tip->setStyleSheet(QStringLiteral("#pixelPanelTip { background: %1; border-radius: 10px; }")
                               .arg(theme.colors.primaryContainer.name()));
        auto* tipRow = new QHBoxLayout(tip);
        tipRow->setContentsMargins(12, 10, 12, 10);
        tipRow->addWidget(new GlyphView(icons::rounded("lightbulb"), theme.colors.onPrimaryContainer, 18, tip), 0,
                          Qt::AlignTop);
        auto* tipText = textLabel(tip, QString(), theme.text.bodySmall, theme.colors.onPrimaryContainer);
        tipRow->addWidget(tipText, 1);
        column->addWidget(tip);

        auto* where = new QPushButton(this);
        where->setObjectName(QStringLiteral("pixelPanelWhereToFind"));
        where->setProperty("variant", QStringLiteral("text"));
        where->setCheckable(true);
        where->setIcon(glyphIcon(icons::rounded("expand_more"), theme.colors.primary, 20));
        column->addWidget(where, 0, Qt::AlignLeading);
        auto* answer = textLabel(this, QString(), theme.text.bodySmall, theme.colors.onSurfaceVariant);
        answer->setObjectName(QStringLiteral("pixelPanelWhereToFindAnswer"));
        answer->hide();
        column->addWidget(answer);
        connect(where, &QPushButton::toggled, this, [where, answer, color = theme.colors.primary](bool open) {
            where->setIcon(glyphIcon(icons::rounded(open ? "expand_less" : "expand_more"), color, 20));
            answer->setVisible(open);
        });

        const Input name = input(column, QStringLiteral("pixelPanelName"), &m_nameError);
        const Input id = input(column, QStringLiteral("pixelPanelId"), &m_idError);
        const Input key = input(column, QStringLiteral("pixelPanelKey"), nullptr);
        m_name = name.edit;
        m_id = id.edit;
        m_key = key.edit;
        // An id reads left to right in every language; a key is a secret (so it does too).
        m_id->setLayoutDirection(Qt::LeftToRight);
        maskWithReveal(m_key, parent);
        if (start) {
            m_name->setText(QString::fromStdString(start->name));
            m_id->setText(QString::fromStdString(start->id));
            m_key->setText(QString::fromStdString(start->key.value_or(std::string())));
        }
        askBeforeLeavingEdits(this, [this, opened = typed()] { return typed() != opened; });
        column->addStretch(1);
        scroll->setWidget(inner);
        scroll->viewport()->setAutoFillBackground(false);
        inner->setAutoFillBackground(false);
        outer->addWidget(scroll);

        const bool editing = start.has_value();
        showInLanguage(this, parent, [=, this](const i18n::Translations&) {
            const PixelFormTexts t = texts(this);
            title->setText(editing ? t.editTitle : t.addTitle);
            tipText->setText(t.tip);
            where->setText(t.whereToFind);
            answer->setText(t.whereToFindAnswer);
            name.show(t.nameLabel, t.nameHint, t.nameNote);
            id.show(t.idLabel, t.idHint, t.idNote);
            key.show(t.keyLabel, t.keyHint, t.keyNote);
        });
    }

    void focusFirst() { m_name->setFocus(Qt::OtherFocusReason); }

    // Closes the route with the pixel as typed when both required inputs hold text.
    void accept()
    {
        const FieldRule required = fieldRules().required();
        const bool nameOk = show(m_nameError, required(m_name->text()));
        const bool idOk = show(m_idError, required(m_id->text()));
        if (!nameOk || !idOk)
            return;
        PixelFormEntry pixel{.name = m_name->text().toStdString(),
                             .id = m_id->text().toStdString(),
                             .key = m_key->text().toStdString()};
        if (Route* route = Route::of(this))
            route->close(std::any(std::move(pixel)));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    // The three fields as typed.
    [[nodiscard]] std::array<QString, 3> typed() const { return {m_name->text(), m_id->text(), m_key->text()}; }

    // An input with its caption above and its note below.
    struct Input {
        QLabel* caption;
        QLineEdit* edit;
        QLabel* note;
        void show(const QString& label, const QString& hint, const QString& line) const
        {
            caption->setText(label);
            edit->setPlaceholderText(hint);
            edit->setAccessibleName(label);
            note->setText(line);
        }
    };

    Input input(QVBoxLayout* column, const QString& name, QLabel** error)
    {
        const Theme& theme = RootScope::themeOf(this);
        auto* caption = textLabel(this, QString(), theme.text.bodyMedium.withWeight(500));
        column->addSpacing(4);
        column->addWidget(caption);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMinimumHeight(44);
        caption->setBuddy(edit);
        connect(edit, &QLineEdit::returnPressed, this, [this] { accept(); });
        column->addWidget(edit);
        if (error) {
            *error = textLabel(this, QString(), theme.text.bodySmall, theme.colors.error);
            (*error)->setObjectName(name + QStringLiteral("Error"));
            (*error)->hide();
            column->addWidget(*error);
        }
        auto* note = textLabel(this, QString(), theme.text.bodySmall, theme.colors.onSurfaceVariant);
        column->addWidget(note);
        return {caption, edit, note};
    }

    static bool show(QLabel* error, std::optional<Wording> message)
    {
        const bool valid = !message;
        showCheckMessage(error, std::move(message));
        return valid;
    }

    QLineEdit* m_name;
    QLineEdit* m_id;
    QLineEdit* m_key;
    QLabel* m_nameError = nullptr;
    QLabel* m_idError = nullptr;
};

}  // namespace

PixelSettingsForm::PixelSettingsForm(PixelFormSpec blueprint, PixelFormValues values, QWidget* parent)
    : QWidget(parent), m_blueprint(std::move(blueprint)), m_values(std::move(values)), m_texts(m_blueprint.texts(parent))
{
    setObjectName(m_blueprint.name + QStringLiteral("DialogContent"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The header stays above the scrolling body, so Save is always in reach.
    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 16, 20, 12);
    head->addWidget(textLabel(this, text(&PixelFormTexts::title), theme.text.titleMedium.withWeight(600)), 1);
    m_save = new BusyButton(QString(), icons::check(), this);
    m_save->setObjectName(m_blueprint.name + QStringLiteral("Save"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    showTip(m_save, [](const i18n::Translations& t) { return t.app().general().save(); }, parent);
    m_save->setFixedSize(44, 44);
    // Enter saves, unless it is given to another button the user put the focus on.
    markMainAction(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    head->addWidget(m_save, 0, Qt::AlignTop);
    outer->addLayout(head);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(m_blueprint.name + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);
    m_top = new QVBoxLayout;
    m_top->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_top);

    m_empty = textLabel(body, text(&PixelFormTexts::emptyList), theme.text.bodyMedium, theme.colors.onSurfaceVariant);
    m_empty->setObjectName(m_blueprint.name + QStringLiteral("EmptyList"));
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty);
    auto* add = new QPushButton(glyphIcon(icons::rounded("add"), theme.colors.primary, 20), QString(), body);
    showWording(add, text(&PixelFormTexts::addPixel), this);
    add->setObjectName(m_blueprint.name + QStringLiteral("AddPixel"));
    add->setProperty("variant", QStringLiteral("text"));
    connect(add, &QPushButton::clicked, this, [this] { showPixelPanel(); });
    column->addWidget(add, 0, Qt::AlignLeading);
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    column->addLayout(m_list);

    auto* settings = new QWidget(body);
    settings->setObjectName(QStringLiteral("pixelSettingsCard"));
    settings->setAttribute(Qt::WA_StyledBackground);
    settings->setStyleSheet(QStringLiteral("#pixelSettingsCard { border: 1px solid %1; border-radius: 14px; }")
                                .arg(theme.colors.outlineVariant.name()));
    auto* card = new QVBoxLayout(settings);
    card->setContentsMargins(16, 14, 16, 14);
    card->setSpacing(8);
    auto* events = new QHBoxLayout;
    events->setSpacing(12);
    const auto captioned = [&](const Wording& caption, QPushButton* field) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(textLabel(settings, caption, theme.text.labelLarge));
        box->addWidget(field);
        return box;
    };
    // One menu for the three fields, filled for the one clicked.
    m_menu = new QMenu(this);
    m_menu->setObjectName(m_blueprint.name + QStringLiteral("Menu"));
    m_objective = menuField(settings, QStringLiteral("Objective"), true);
    m_draftObjective = menuField(settings, QStringLiteral("DraftObjective"), true);
    events->addLayout(captioned(text(&PixelFormTexts::orderEvent), m_objective), 1);
    events->addLayout(captioned(text(&PixelFormTexts::draftOrderEvent), m_draftObjective), 1);
    card->addLayout(events);
    card->addSpacing(6);
    card->addWidget(textLabel(settings, text(&PixelFormTexts::reportMode), theme.text.labelLarge));
    card->addWidget(textLabel(settings, text(&PixelFormTexts::reportModeNote), theme.text.bodySmall, theme.colors.onSurfaceVariant));
    m_mode = menuField(settings, QStringLiteral("Mode"), false);
    card->addWidget(m_mode);
    card->addSpacing(6);
    auto* switchRow = new QHBoxLayout;
    auto* switchTexts = new QVBoxLayout;
    switchTexts->setSpacing(2);
    switchTexts->addWidget(textLabel(settings, text(&PixelFormTexts::active), theme.text.bodyLarge.withWeight(500)));
    switchTexts->addWidget(
        textLabel(settings, text(&PixelFormTexts::activeSubtitle), theme.text.bodySmall, theme.colors.onSurfaceVariant));
    switchRow->addLayout(switchTexts, 1);
    m_active = new ToggleSwitch(settings);
    m_active->setObjectName(m_blueprint.name + QStringLiteral("Active"));
    showInLanguage(m_active, this, [this, active = text(&PixelFormTexts::active)](const i18n::Translations& t) {
        m_active->setAccessibleName(active.in(t));
    });
    m_active->setChecked(m_values.active);
    connect(m_active, &QAbstractButton::toggled, this, [this](bool on) { m_values.active = on; });
    switchRow->addWidget(m_active, 0, Qt::AlignVCenter);
    card->addLayout(switchRow);
    column->addWidget(settings);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    rebuildList();
    askBeforeLeavingEdits(this, [this, opened = m_values] { return m_values != opened; });
    refreshFields();
}

Wording PixelSettingsForm::text(QString PixelFormTexts::*field) const
{
    return [texts = m_blueprint.texts, where = QPointer<const PixelSettingsForm>(this), field](const i18n::Translations&) {
        return where ? texts(where).*field : QString();
    };
}

void PixelSettingsForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !m_mode)
        return;
    m_texts = m_blueprint.texts(this);
    refreshFields();
    rebuildList();
}

QPushButton* PixelSettingsForm::menuField(QWidget* parent, const QString& name, bool withMark)
{
    auto* field = new QPushButton(parent);
    field->setObjectName(m_blueprint.name + name);
    field->setProperty("variant", QStringLiteral("outlined"));
    field->setMinimumHeight(44);
    field->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 12px; }"));
    if (withMark)
        field->setIcon(QIcon(QPixmap(m_blueprint.mark)));
    auto* arrowRow = new QHBoxLayout(field);
    arrowRow->setContentsMargins(0, 0, 8, 0);
    arrowRow->addStretch(1);
    auto* arrow = new GlyphView(icons::rounded("arrow_drop_down"), RootScope::themeOf(parent).colors.onSurfaceVariant,
                                22, field);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowRow->addWidget(arrow);
    const MenuKind kind = name == QStringLiteral("Objective")        ? MenuKind::objective
                          : name == QStringLiteral("DraftObjective") ? MenuKind::draftObjective
                                                                     : MenuKind::mode;
    opensMenuUnder(field, m_menu, [this, kind] { fillMenu(kind); });
    return field;
}

void PixelSettingsForm::fillMenu(MenuKind kind)
{
    // Built on every opening, so the titles are those of the language now.
    m_menu->clear();
    QPushButton* anchor = kind == MenuKind::objective        ? m_objective
                          : kind == MenuKind::draftObjective ? m_draftObjective
                                                             : m_mode;
    m_menu->setProperty("kind", int(kind));
    const auto pick = [this](QAction* action, std::function<void()> apply) {
        connect(action, &QAction::triggered, this, [this, apply = std::move(apply)] {
            apply();
            refreshFields();
        });
    };
    if (kind == MenuKind::mode) {
        const PixelFormTexts texts = m_blueprint.texts(this);
        const std::optional<PixelReportMode> modes[] = {std::nullopt, PixelReportMode::server, PixelReportMode::client,
                                                        PixelReportMode::both};
        for (int i = 0; i < 4; ++i) {
            QAction* action = m_menu->addAction(texts.modeTitles.value(i));
            action->setCheckable(true);
            action->setChecked(m_values.mode == modes[i]);
            pick(action, [this, mode = modes[i]] { m_values.mode = mode; });
        }
    } else {
        int& target = kind == MenuKind::objective ? m_values.objective : m_values.draftObjective;
        for (int event = 0; event < m_blueprint.eventCount; ++event) {
            QAction* action = m_menu->addAction(m_blueprint.eventTitle(this, event));
            action->setCheckable(true);
            action->setChecked(target == event);
            pick(action, [&target, event] { target = event; });
        }
    }
    m_menu->setMinimumWidth(anchor->width());
}

void PixelSettingsForm::refreshFields()
{
    m_objective->setText(m_blueprint.eventTitle(this, m_values.objective));
    m_draftObjective->setText(m_blueprint.eventTitle(this, m_values.draftObjective));
    const int mode = m_values.mode ? int(*m_values.mode) + 1 : 0;
    m_mode->setText(m_texts.modeTitles.value(mode));
}

void PixelSettingsForm::rebuildList()
{
    retireLayoutItems(m_list);
    m_empty->setVisible(m_values.pixels.empty());
    const Theme& theme = RootScope::themeOf(this);
    const auto& general = RootScope::translationsOf(this).app().general();
    auto* body = m_empty->parentWidget();
    for (int index = 0; index < int(m_values.pixels.size()); ++index) {
        const PixelFormEntry& pixel = m_values.pixels[std::size_t(index)];
        auto* row = new PixelRow([this, index] { showPixelPanel(index); }, body);
        row->setObjectName(QStringLiteral("pixel_list_tile_%1_%2").arg(QString::fromStdString(pixel.id)).arg(index));
        row->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 12px; }")
                               .arg(row->objectName(), theme.colors.outlineVariant.name()));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 8, 6, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString name = QString::fromStdString(pixel.name);
        auto* title = textLabel(row, name.isEmpty() ? m_texts.rowTitle(index + 1) : name,
                                theme.text.bodyLarge.withWeight(500));
        title->setObjectName(QStringLiteral("pixelRowTitle"));
        texts->addWidget(title);
        auto* id = textLabel(row, QString::fromStdString(pixel.id), theme.text.bodySmall, theme.colors.onSurfaceVariant);
        texts->addWidget(id);
        line->addLayout(texts, 1);
        auto* edit = new QToolButton(row);
        edit->setObjectName(QStringLiteral("pixelRowEdit"));
        edit->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.onSurfaceVariant, 20));
        edit->setToolTip(general.edit());
        edit->setAutoRaise(true);
        line->addWidget(edit);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("pixelRowDelete"));
        remove->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 20));
        remove->setToolTip(general.deleteLabel());
        remove->setAutoRaise(true);
        line->addWidget(remove);
        connect(edit, &QToolButton::clicked, this, [this, index] { showPixelPanel(index); });
        connect(remove, &QToolButton::clicked, this, [this, index] { confirmDelete(index); });
        m_list->addWidget(row);
    }
}

QCoro::Task<> PixelSettingsForm::showPixelPanel(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= int(m_values.pixels.size())))
        co_return;
    QPointer<PixelSettingsForm> guard(this);
    const std::optional<PixelFormEntry> start =
        index ? std::optional(m_values.pixels[std::size_t(*index)]) : std::nullopt;
    auto* body = new PixelPanelBody(m_blueprint.texts, m_blueprint.name, start, this);
    auto* cancel = new QPushButton;
    showWording(cancel, [](const i18n::Translations& t) { return t.app().general().cancel(); }, this);
    cancel->setObjectName(QStringLiteral("pixelPanelCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* accept = new QPushButton;
    showWording(accept, [editing = index.has_value()](const i18n::Translations& t) {
        return editing ? t.app().general().update() : t.app().general().add();
    }, this);
    accept->setObjectName(QStringLiteral("pixelPanelAccept"));
    accept->setProperty("variant", QStringLiteral("filled"));
    QPointer<PixelPanelBody> shown(body);
    connect(cancel, &QPushButton::clicked, body, [shown] {
        if (Route* route = shown ? Route::of(shown) : nullptr)
            route->requestDismiss();
    });
    connect(accept, &QPushButton::clicked, body, [shown] {
        if (shown)
            shown->accept();
    });
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .actions = {cancel, accept}});
    content->setObjectName(m_blueprint.name + QStringLiteral("PixelPanel"));
    auto result = showPanel<PixelFormEntry>(this, content);
    body->focusFirst();
    const std::optional<PixelFormEntry> pixel = co_await std::move(result);
    if (!guard || !pixel)
        co_return;
    if (index && *index < int(m_values.pixels.size()))
        m_values.pixels[std::size_t(*index)] = *pixel;
    else
        m_values.pixels.push_back(*pixel);
    rebuildList();
}

QCoro::Task<> PixelSettingsForm::confirmDelete(int index)
{
    if (index < 0 || index >= int(m_values.pixels.size()))
        co_return;
    QPointer<PixelSettingsForm> guard(this);
    const PixelFormEntry asked = m_values.pixels[std::size_t(index)];
    const auto& general = RootScope::translationsOf(this).app().general();
    const QString question = m_blueprint.texts(this).deleteQuestion(QString::fromStdString(pixelDeleteLabel(asked)));
    // Named values, not temporaries inside the co_await: the compiler would destroy those twice.
    DeleteConfirmationDialog::Texts texts{
        .title = general.deleteLabel(), .cancel = general.cancel(), .confirm = general.deleteLabel()};
    auto asking = DeleteConfirmationDialog::show(this, question, std::move(texts));
    const std::optional<bool> answer = co_await std::move(asking);
    // Only a yes removes it, and only the pixel that was asked about.
    if (!guard || answer != true || index >= int(m_values.pixels.size()) || !(m_values.pixels[std::size_t(index)] == asked))
        co_return;
    m_values.pixels.erase(m_values.pixels.begin() + index);
    rebuildList();
}

void PixelSettingsForm::appendPixels(const std::vector<PixelFormEntry>& pixels)
{
    m_values.pixels.insert(m_values.pixels.end(), pixels.begin(), pixels.end());
    rebuildList();
}

void PixelSettingsForm::submit()
{
    if (m_saving)
        return;
    run();
}

QCoro::Task<> PixelSettingsForm::run()
{
    QPointer<PixelSettingsForm> guard(this);
    setSaving(true);
    try {
        auto saving = save(m_values);
        co_await std::move(saving);
    } catch (...) {
        // Reported by the save path; the edits stay in the form.
    }
    if (guard)
        guard->setSaving(false);
}

void PixelSettingsForm::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setBusy(saving);
    m_save->setEnabled(!saving);
}

}  // namespace selvo::ui::integrations
