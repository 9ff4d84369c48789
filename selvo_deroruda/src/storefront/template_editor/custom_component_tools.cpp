#include "selvo_deroruda/src/storefront/template_editor/custom_component_tools.h"

#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/storefront/template_editor/monaco_component_code_editor.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/props_typings.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QEvent>
#include <QFontMetricsF>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace selvo::ui {

namespace {

QFont toolbarFont(const QWidget* widget)
{
    QFont font = RootScope::themeOf(widget).text.labelSmall.withWeight(500).font();
    font.setPixelSize(11);
    return font;
}

// The plain stand-in of the embedded code editor.
class PlainComponentCodeEditor final : public ComponentCodeEditor {
public:
    explicit PlainComponentCodeEditor(QString code) : m_edit(new QPlainTextEdit(code))
    {
        m_edit->setObjectName(QStringLiteral("componentCodeEditor"));
        keepTabAsText(m_edit);
        m_edit->setLayoutDirection(Qt::LeftToRight);
        m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(14);
        m_edit->setFont(mono);
        m_edit->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 2);
        QTextOption option = m_edit->document()->defaultTextOption();
        option.setTextDirection(Qt::LeftToRight);
        m_edit->document()->setDefaultTextOption(option);
    }
    ~PlainComponentCodeEditor() override
    {
        if (m_edit && !m_edit->parent())
            delete m_edit.data();
    }
    QWidget* view() override { return m_edit; }
    QString text() const override { return m_edit ? m_edit->toPlainText() : m_last; }
    void setCustomPropsTypeScript(const QString& declarations) override
    {
        if (m_edit)
            m_edit->setToolTip(declarations);  // the typings of `props`, for the reader
    }
    QCoro::Task<> dispose() override
    {
        if (m_edit)
            m_last = m_edit->toPlainText();
        co_return;
    }

private:
    QPointer<QPlainTextEdit> m_edit;
    QString m_last;
};

Wording cancelText()
{
    return [](const i18n::Translations& t) { return t.g().cancel(); };
}

Wording applyText()
{
    return [](const i18n::Translations& t) { return t.g().apply(); };
}

ComponentCodeEditorFactory& codeEditorFactory()
{
    static ComponentCodeEditorFactory factory;
    return factory;
}

}  // namespace

QPushButton* dialogButton(const QString& objectName, const char* variant, Wording text, const QWidget* textsFrom)
{
    auto* button = new QPushButton;
    showWording(button, std::move(text), textsFrom);
    button->setObjectName(objectName);
    button->setProperty("variant", QString::fromLatin1(variant));
    return button;
}

ToolbarAction::ToolbarAction(const char* icon, const QString& label, std::function<void()> onTap, QWidget* parent)
    : QPushButton(label, parent), m_icon(QLatin1String(icon))
{
    setFlat(true);
    setEnabled(static_cast<bool>(onTap));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setToolTip(label);
    connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize ToolbarAction::sizeHint() const
{
    const QFontMetrics metrics(toolbarFont(this));
    return {14 + 4 + metrics.horizontalAdvance(text()) + 12, 32};
}

QSize ToolbarAction::minimumSizeHint() const { return {32, 32}; }

bool ToolbarAction::event(QEvent* event)
{
    // Its width follows the window's font: layouts read it again once it is in one.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange)
        updateGeometry();
    return QPushButton::event(event);
}

void ToolbarAction::paintEvent(QPaintEvent*)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (underMouse() || isDown() || showsFocusMark(this))) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(c.onSurfaceVariant, isDown() ? 0.16 : 0.08));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    const QColor colour = isEnabled() ? c.onSurfaceVariant : withOpacity(c.onSurface, 0.38);
    const QFont font = toolbarFont(this);
    const QFontMetrics metrics(font);
    const int room = std::max(0, width() - 14 - 4 - 8);
    const QString shown = elidedInOwnDirection(QFontMetricsF(metrics), text(), room);
    const double total = 14 + 4 + metrics.horizontalAdvance(shown);
    const QRectF row((width() - total) / 2, 0, total, height());
    const QRectF iconRect = mirrored(QRectF(row.left(), (height() - 14) / 2.0, 14, 14), QRectF(rect()), layoutDirection());
    paintGlyph(painter, iconRect, icons::rounded(m_icon.toLatin1().constData()), colour, 14);
    painter.setFont(font);
    painter.setPen(colour);
    const QRectF textRect = mirrored(QRectF(row.left() + 18, 0, row.width() - 18, height()), QRectF(rect()), layoutDirection());
    painter.drawText(textRect, Qt::AlignCenter, shown);
}

namespace {

// The actions in one row of equal cells while every label fits whole, else
// in two rows, else one under another: a narrow panel or a long translation
// never cuts them.
class InspectorToolbarBox final : public QFrame {
public:
    InspectorToolbarBox(const QList<QWidget*>& actions, QWidget* parent)
        : QFrame(parent), m_actions(actions), m_grid(new QGridLayout(this))
    {
        m_grid->setContentsMargins(2, 2, 2, 2);
        m_grid->setSpacing(2);
        for (QWidget* action : m_actions)
            action->setParent(this);
        arrange(int(m_actions.size()));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        // Equal cells: the widest label decides.
        int widest = 0;
        for (QWidget* cell : m_actions)
            widest = std::max(widest, widthNeeded(cell));
        int columns = int(m_actions.size());
        while (columns > 1 && widest * columns > width() - 4 - 2 * (columns - 1))
            columns = (columns + 1) / 2;
        arrange(columns);
    }

private:
    // Measured afresh: a frame's layout may keep a label width read before
    // the action knew its window's font.
    int widthNeeded(QWidget* cell) const
    {
        auto* action = qobject_cast<ToolbarAction*>(cell);
        if (!action)
            action = cell->findChild<ToolbarAction*>();
        if (!action)
            return cell->sizeHint().width();
        int need = action->sizeHint().width();
        for (QWidget* up = action->parentWidget(); up && up != this; up = up->parentWidget())
            if (const QLayout* layout = up->layout())
                need += layout->contentsMargins().left() + layout->contentsMargins().right();
        return need;
    }

    void arrange(int columns)
    {
        if (columns == m_columns || columns < 1)
            return;
        m_columns = columns;
        for (QWidget* action : m_actions)
            m_grid->removeWidget(action);
        for (int c = 0; c < m_grid->columnCount(); ++c)
            m_grid->setColumnStretch(c, 0);
        for (int i = 0; i < int(m_actions.size()); ++i)
            m_grid->addWidget(m_actions[i], i / columns, i % columns);
        for (int c = 0; c < columns; ++c)
            m_grid->setColumnStretch(c, 1);
        updateGeometry();
    }

    QList<QWidget*> m_actions;
    QGridLayout* m_grid;
    int m_columns = 0;
};

}  // namespace

QWidget* toolbarRow(const QList<QWidget*>& actions, QWidget* parent, bool boxed)
{
    auto* box = new InspectorToolbarBox(actions, parent);
    box->setObjectName(QStringLiteral("inspectorToolbar"));
    if (boxed) {
        const ColorScheme& c = RootScope::themeOf(parent).colors;
        box->setStyleSheet(QStringLiteral("#inspectorToolbar { background: %1; border: 1px solid %2; border-radius: 8px; }")
                               .arg(withOpacity(c.surfaceContainerHighest, 0.4).name(QColor::HexArgb),
                                    c.outlineVariant.name()));
    }
    return box;
}

QWidget* makeCustomComponentHeader(CustomComponentActions actions, QWidget* parent)
{
    const auto& t = builderTranslations(parent).templateEditor();
    auto* ai = new ToolbarAction("auto_awesome", t.aiEdit(), std::move(actions.onAiEdit));
    ai->setObjectName(QStringLiteral("customAiEdit"));
    auto* glow = new NiceContainer(ai, 1, parent);
    auto* advanced = new ToolbarAction("data_object", t.advanced(), std::move(actions.onEditPropsSchema));
    advanced->setObjectName(QStringLiteral("customAdvanced"));
    auto* code = new ToolbarAction("code", t.codeEditor(), std::move(actions.onEditCode));
    code->setObjectName(QStringLiteral("customCodeEditor"));
    auto* save = new ToolbarAction("library_add", t.save(), std::move(actions.onSaveToLibrary));
    save->setObjectName(QStringLiteral("customSave"));
    QWidget* row = toolbarRow({glow, advanced, code, save}, parent);
    row->setObjectName(QStringLiteral("customComponentHeader"));
    return row;
}

std::variant<Json, QString> readPropsSchemaText(const QString& text, const QString& notObject,
                                                const std::function<QString(const QString&)>& invalid)
{
    try {
        Json parsed = Json::parse(text.toStdString());
        if (!parsed.isObject())
            return notObject;
        return parsed;
    } catch (const std::exception& e) {
        return invalid(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<std::optional<Json>> showPropsSchemaEditorDialog(QWidget* context, Json schema)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        co_return std::nullopt;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("propsSchemaDialog"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setAutoFillBackground(true);
    // 640 of content, within the dialog insets of a narrow window.
    content->setFixedWidth(std::min(640 + 48, std::max(280, host->window()->width() - 88)));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto* title = new StartLabel(QString(), content);
    showWording(title, [](const i18n::Translations& t) { return t.templateEditor().editPropsSchemaAdvanced(); }, context);
    title->setFont(RootScope::themeOf(context).text.titleLarge.font());
    column->addWidget(title);
    auto* note = new StartLabel(QString(), content);
    showWording(note, [](const i18n::Translations& t) { return t.templateEditor().editRawJsonCarefullyInvalidJson(); }, context);
    note->setWordWrap(true);
    column->addWidget(note);
    auto* edit = new QPlainTextEdit(QString::fromStdString(schema.isObject() ? schema.value().dump(2) : std::string("{}")), content);
    edit->setObjectName(QStringLiteral("propsSchemaText"));
    edit->setLayoutDirection(Qt::LeftToRight);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    edit->setFont(mono);
    edit->setTabChangesFocus(true);
    const int lines = std::clamp(int(edit->document()->blockCount()), 12, 16);
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 16);
    column->addWidget(edit);
    auto* error = new StartLabel(QString(), content);
    error->setObjectName(QStringLiteral("propsSchemaError"));
    error->setWordWrap(true);
    QPalette palette = error->palette();
    palette.setColor(QPalette::WindowText, RootScope::themeOf(context).colors.error);
    error->setPalette(palette);
    error->hide();
    column->addWidget(error);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = dialogButton(QStringLiteral("propsSchemaCancel"), "text", cancelText(), context);
    auto* apply = dialogButton(QStringLiteral("propsSchemaApply"), "filled", applyText(), context);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);

    auto* route = new DialogRoute(Route::Options{}, content);
    askBeforeLeavingTypedEdits(content);
    QObject::connect(cancel, &QPushButton::clicked, content, [route] { route->requestDismiss(); });
    QObject::connect(apply, &QPushButton::clicked, content, [route, edit, error] {
        const auto& t = builderTranslations(edit).templateEditor();
        const auto invalid = [&t](const QString& message) { return t.invalidJson(message); };
        std::variant<Json, QString> read = readPropsSchemaText(edit->toPlainText(), t.propsSchemaMustBeJsonObjectAt(), invalid);
        if (const Json* object = std::get_if<Json>(&read)) {
            route->close(*object);
            return;
        }
        error->setText(std::get<QString>(read));
        error->show();
    });
    route->open(host);
    edit->setFocus();
    auto result = route->result<Json>();
    co_return co_await std::move(result);
}

QCoro::Task<std::optional<QString>> showComponentCodeEditorDialog(QWidget* context, QString code, bool compact,
                                                                 Json propsSchema, std::optional<Json> slotsSchema)
{
    const bool dark = RootScope::themeOf(context).isDark();
    std::unique_ptr<ComponentCodeEditor> editor
        = codeEditorFactory()                      ? codeEditorFactory()(code, dark)
          : code_editor::NativeMonacoBridge::hasPageFactory() ? makeMonacoComponentCodeEditor(code, dark)
                                                      : std::make_unique<PlainComponentCodeEditor>(code);
    std::optional<QString> result;
    std::exception_ptr failure;
    try {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("componentCodePanel"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(editor->view(), 1);
        auto* error = new StartLabel(QString(), body);
        error->setObjectName(QStringLiteral("componentCodeError"));
        error->setWordWrap(true);
        error->setContentsMargins(16, 8, 16, 0);
        QPalette palette = error->palette();
        palette.setColor(QPalette::WindowText, RootScope::themeOf(context).colors.error);
        error->setPalette(palette);
        error->hide();
        column->addWidget(error);
        body->setMinimumHeight(420);
        auto* cancel = dialogButton(QStringLiteral("componentCodeCancel"), "text", cancelText(), context);
        auto* apply = dialogButton(QStringLiteral("componentCodeApply"), "filled", applyText(), context);
        StandardPanelContent::Options options{.showCloseButton = true, .actions = {cancel, apply}};
        if (!compact)
            options.width = 720;
        auto* panel = new StandardPanelContent(body, options);
        Route* route = openPanel(context, panel, PanelOptions{.barrierDismissible = false});
        ComponentCodeEditor* live = editor.get();
        // The editor may be a page of its own, no field of the panel: its text against the one it opened with.
        askBeforeLeavingEdits(body, [route = QPointer<Route>(route), live, code] {
            return route && !route->isCompleted() && live->text() != code;
        });
        QObject::connect(cancel, &QPushButton::clicked, panel, [route] { route->requestDismiss(); });
        // Apply takes the text the editor holds once it has answered, not its last reported change.
        // A failed read stays in the panel with what was typed, and Apply can be pressed again.
        const auto applyCurrent = [](QPointer<Route> route, QPointer<QPushButton> button, QPointer<QLabel> error,
                                     ComponentCodeEditor* editor) -> QCoro::Task<> {
            button->setEnabled(false);
            error->hide();
            QString text;
            std::optional<Wording> failure;
            try {
                auto asking = editor->currentText();
                text = co_await std::move(asking);
            } catch (const std::exception& e) {
                qWarning().noquote() << "component code not read:" << e.what();
                failure = failureWording(std::current_exception());
            }
            if (route && !route->isCompleted() && !failure) {
                route->close(text);
                co_return;
            }
            if (failure && error && route && !route->isCompleted()) {
                error->setText(builderTranslations(error).templateEditor().couldNotReadCode(failure->in(builderTranslations(error))));
                error->show();
            }
            if (button)
                button->setEnabled(true);
        };
        QObject::connect(apply, &QPushButton::clicked, panel, [route, apply, error, live, applyCurrent] {
            if (!apply->isEnabled())
                return;
            auto task = applyCurrent(route, apply, error, live);
            Q_UNUSED(task);
        });
        editor->setCustomPropsTypeScript(QString::fromStdString(
            template_doc::buildSelvoCustomComponentPropsExtraLib(propsSchema, slotsSchema.value_or(Json()))));
        auto closed = route->result<QString>();
        result = co_await std::move(closed);
    } catch (...) {
        failure = std::current_exception();
    }
    // Disposed on every exit, before the answer or the failure goes on.
    auto disposal = editor->dispose();
    co_await std::move(disposal);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

void setComponentCodeEditorFactoryForTests(ComponentCodeEditorFactory factory) { codeEditorFactory() = std::move(factory); }

}  // namespace selvo::ui
