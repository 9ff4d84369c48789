#include "selvo_deroruda/src/schema_props/code_fields.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/widgets/compact_field_widgets/editor_input.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

CodeBox::CodeBox(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options)), m_value(m_options.value)
{
    setObjectName(QStringLiteral("codeBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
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
    mono.setPixelSize(m_options.compact ? 13 : 12);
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

QString CodeBox::text() const { return m_edit->toPlainText(); }

void CodeBox::setValue(const QString& value)
{
    const QString previous = std::exchange(m_value, value);
    if (!editorTextNeedsResync(value, previous, text()))
        return;
    const QSignalBlocker quiet(m_edit);
    m_edit->setPlainText(value);
    fitLines();
}

void CodeBox::replaceText(const QString& text)
{
    m_edit->setPlainText(text);  // reported by textChanged
}

void CodeBox::fitLines()
{
    const int maxLines = m_options.compact ? 14 : 16;
    const int lines = std::clamp(m_edit->document()->blockCount(), 5, maxLines);
    const int frame = 2 * m_edit->frameWidth() + int(2 * m_edit->document()->documentMargin());
    m_edit->setFixedHeight(m_edit->fontMetrics().lineSpacing() * lines + frame + 16);
}

}  // namespace selvo::ui
