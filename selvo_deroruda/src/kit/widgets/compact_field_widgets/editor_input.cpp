#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>

namespace selvo::ui {

bool editorTextNeedsResync(const QString& next, const QString& previous, const QString& current)
{
    return next != previous && next != current;
}

EditorInput::EditorInput(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_value(m_options.value)
{
    setObjectName(QStringLiteral("editorInput"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QFont font = this->font();
    font.setPixelSize(13);
    if (m_options.multiline) {
        m_text = new QPlainTextEdit(m_options.value, this);
        m_text->setObjectName(QStringLiteral("editorInputText"));
        m_text->setFont(font);
        m_text->setTabChangesFocus(true);
        applyEditorFieldLook(m_text);
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
            fitLines();
            if (m_options.onChanged)
                m_options.onChanged(m_text->toPlainText());
        });
        row->addWidget(m_text, 1);
        fitLines();
    } else {
        m_line = new QLineEdit(m_options.value, this);
        m_line->setObjectName(QStringLiteral("editorInputLine"));
        m_line->setFont(font);
        applyEditorFieldLook(m_line);
        if (m_options.numeric)
            m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        if (m_options.leadingIcon)
            m_line->addAction(glyphIcon(*m_options.leadingIcon, RootScope::themeOf(parent ? static_cast<QObject*>(parent) : this)
                                                                     .colors.onSurfaceVariant,
                                        14),
                              QLineEdit::LeadingPosition);
        connect(m_line, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (m_options.onChanged)
                m_options.onChanged(text);
        });
        row->addWidget(m_line, 1);
    }
    if (m_options.suffix) {
        m_options.suffix->setParent(this);
        m_options.suffix->setMinimumSize(28, 28);
        row->addWidget(m_options.suffix, 0, Qt::AlignTop);
    }
    showInLanguage(this, parent, [this](const i18n::Translations& texts) {
        const QString hint = m_options.hint.in(texts);
        if (m_line)
            m_line->setPlaceholderText(hint);
        else
            m_text->setPlaceholderText(hint);
    });
    applyHintColour();
}

QString EditorInput::text() const { return m_line ? m_line->text() : m_text->toPlainText(); }

QWidget* EditorInput::editor() const { return m_line ? static_cast<QWidget*>(m_line) : m_text; }

void EditorInput::setValue(const QString& value)
{
    const QString previous = std::exchange(m_value, value);
    if (!editorTextNeedsResync(value, previous, text()))
        return;  // the echo of the user's own typing: text and cursor stay
    const QSignalBlocker quiet(m_line ? static_cast<QObject*>(m_line) : static_cast<QObject*>(m_text));
    if (m_line) {
        m_line->setText(value);
    } else {
        m_text->setPlainText(value);
        fitLines();
    }
}

void EditorInput::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyHintColour();
}

void EditorInput::applyHintColour()
{
    // The hint in the muted colour at 70 %.
    const Theme& theme = RootScope::themeOf(this);
    QWidget* box = editor();
    QPalette palette = box->palette();
    const QColor hint = withOpacity(theme.colors.onSurfaceVariant, 0.7);
    if (palette.color(QPalette::PlaceholderText) == hint)
        return;
    palette.setColor(QPalette::PlaceholderText, hint);
    box->setPalette(palette);
}

void EditorInput::fitLines()
{
    if (!m_text)
        return;
    const int minLines = std::max(1, m_options.minLines.value_or(3));
    const int maxLines = std::max(minLines, m_options.maxLines.value_or(6));
    // Visual lines: wrapped blocks count each of their lines.
    int lines = 0;
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    m_shownLines = std::clamp(lines, minLines, maxLines);
    const int frame = 2 * m_text->frameWidth() + int(2 * m_text->document()->documentMargin());
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * m_shownLines + frame + 16);
}

QWidget* editorIconButton(const Glyph& glyph, const QString& tooltip, std::function<void()> onTap, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(28, 28);
    button->setIconSize(QSize(14, 14));
    button->setIcon(glyphIcon(glyph, RootScope::themeOf(parent ? static_cast<QObject*>(parent) : button).colors.onSurfaceVariant,
                              14));
    QObject::connect(button, &QToolButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return button;
}

}  // namespace selvo::ui
