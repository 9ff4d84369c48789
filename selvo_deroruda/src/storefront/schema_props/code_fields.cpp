#include "selvo_deroruda/src/storefront/schema_props/code_fields.h"

#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace selvo::ui {

namespace {

int codeFontSize(bool compact) { return compact ? 13 : 12; }

}  // namespace

CodeBox::CodeBox(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options)), m_value(m_options.value)
{
    setObjectName(QStringLiteral("codeBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (code_editor::NativeMonacoBridge::hasPageFactory()) {
        makeCodeEditor(m_options.value);
    } else {
        m_edit = new QPlainTextEdit(m_options.value, this);
        m_edit->setObjectName(QStringLiteral("propertyCode"));
        m_edit->setLayoutDirection(Qt::LeftToRight);
        m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_edit->setTabChangesFocus(true);
        if (m_options.tinted) {
            applyEditorFieldLook(m_edit);
        } else {
            m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 6px; padding: 6px; }")
                                      .arg(RootScope::themeOf(parent ? static_cast<QObject*>(parent) : this)
                                               .colors.outlineVariant.name()));
        }
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(codeFontSize(m_options.compact));
        m_edit->setFont(mono);
        // Kept left to right whatever the view's direction.
        QTextOption option = m_edit->document()->defaultTextOption();
        option.setTextDirection(Qt::LeftToRight);
        m_edit->document()->setDefaultTextOption(option);
        connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
            fitLines();
            if (m_options.onChanged)
                m_options.onChanged(m_edit->toPlainText());
        });
        column->addWidget(m_edit);
    }
    const auto& t = builderTranslations(parent ? static_cast<QWidget*>(parent) : this).templateEditor();
    m_ai = new QPushButton(t.generateWithAi(), this);
    m_ai->setObjectName(QStringLiteral("propertyCodeAi"));
    m_ai->setProperty("variant", QStringLiteral("text"));
    m_ai->setEnabled(static_cast<bool>(m_options.onAi));
    connect(m_ai, &QPushButton::clicked, this, [this] {
        if (m_options.onAi)
            m_options.onAi(this);
    });
    column->addWidget(m_ai, 0, Qt::AlignRight | Qt::AlignAbsolute);
    fitLines();
}

CodeBox::~CodeBox()
{
    if (m_controller) {
        auto drop = m_controller->dispose();  // sends without waiting
        Q_UNUSED(drop);
    }
}

void CodeBox::makeCodeEditor(const QString& text)
{
    if (m_controller) {
        auto drop = m_controller->dispose();
        Q_UNUSED(drop);
    }
    delete m_codeEditor;
    m_text = text;
    code_editor::MonacoEditorOptions options{.wordWrap = code_editor::MonacoWordWrap::off,
                                             .fontFamily = QStringLiteral("JetBrains Mono"),
                                             .fontSize = double(codeFontSize(m_options.compact)),
                                             .minimap = {.enabled = false}};
    const bool dark = RootScope::themeOf(parentWidget() ? static_cast<QObject*>(parentWidget()) : this).isDark();
    auto controller = std::make_unique<code_editor::MonacoController>(
        text, m_options.language, std::move(options), dark ? QStringLiteral("vs-dark") : QStringLiteral("vs"));
    if (m_options.model)
        controller->setModel(*m_options.model);
    m_codeEditor = new code_editor::MonacoEditor(controller.get(), this);
    m_codeEditor->setObjectName(QStringLiteral("propertyCode"));
    m_codeEditor->setLayoutDirection(Qt::LeftToRight);
    m_controller = controller.release();
    m_controller->setParent(m_codeEditor);
    connect(m_controller, &code_editor::MonacoController::contentChanged, this, [this](const QString& value) {
        m_text = value;
        fitLines();
        if (m_options.onChanged)
            m_options.onChanged(value);
    });
    // Leaving the field takes what the page holds, should a change still be on its way.
    connect(m_controller, &code_editor::MonacoController::blurred, this, [controller = QPointer(m_controller)] {
        if (!controller)
            return;
        auto asking = controller->currentValue();  // reported through contentChanged
        Q_UNUSED(asking);
    });
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_codeEditor);
    fitLines();
    registerPropsDeclarations();
}

void CodeBox::registerPropsDeclarations()
{
    if (m_options.propsDeclarations.isEmpty() || !m_controller)
        return;
    // Waits for the editor; a field or editor gone first, or a page that
    // refuses, leaves the editor without them.
    [](QPointer<code_editor::MonacoController> controller, QString text) -> QCoro::Task<> {
        try {
            auto attached = controller->attached();
            co_await std::move(attached);
            if (!controller)
                co_return;
            auto send = controller->setCustomPropsTypeScript(std::move(text));
            co_await std::move(send);
        } catch (const std::exception&) {
        }
    }(m_controller, m_options.propsDeclarations);
}

QString CodeBox::text() const { return m_edit ? m_edit->toPlainText() : m_text; }

void CodeBox::setValue(const QString& value)
{
    const QString previous = std::exchange(m_value, value);
    if (!editorTextNeedsResync(value, previous, text()))
        return;
    if (!m_edit) {
        makeCodeEditor(value);
        return;
    }
    const QSignalBlocker quiet(m_edit);
    m_edit->setPlainText(value);
    fitLines();
}

void CodeBox::replaceText(const QString& text)
{
    if (m_edit) {
        m_edit->setPlainText(text);  // reported by textChanged
        return;
    }
    makeCodeEditor(text);
    if (m_options.onChanged)
        m_options.onChanged(text);
}

void CodeBox::fitLines()
{
    const int maxLines = m_options.compact ? 14 : 16;
    if (!m_edit) {
        const int lines = std::clamp(int(m_text.count(QLatin1Char('\n'))) + 1, 5, maxLines);
        // The editor's own line height is about one and a half times its font size.
        m_codeEditor->setFixedHeight(qRound(codeFontSize(m_options.compact) * 1.5) * lines + 16);
        return;
    }
    const int lines = std::clamp(m_edit->document()->blockCount(), 5, maxLines);
    const int frame = 2 * m_edit->frameWidth() + int(2 * m_edit->document()->documentMargin());
    m_edit->setFixedHeight(m_edit->fontMetrics().lineSpacing() * lines + frame + 16);
}

}  // namespace selvo::ui
