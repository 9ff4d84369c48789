#include "selvo_deroruda/src/template_inspector/editor_input.h"

#include "selvo_deroruda/src/template_inspector/inspector_setup.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace selvo::ui {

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
        m_text->setPlaceholderText(m_options.hint);
        m_text->setFont(font);
        m_text->setTabChangesFocus(true);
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
        m_line->setPlaceholderText(m_options.hint);
        m_line->setFont(font);
        if (m_options.numeric)
            m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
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
}

QString EditorInput::text() const { return m_line ? m_line->text() : m_text->toPlainText(); }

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
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * m_shownLines + frame + 4);
}

}  // namespace selvo::ui
