#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace selvo::ui {

const i18n::Translations& editorTexts(const QObject* view)
{
    return ordersTexts(view);
}

void alignToLayout(QLabel* label)
{
    const Qt::Alignment side = label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(side | Qt::AlignAbsolute | (label->alignment() & Qt::AlignVertical_Mask));
}

product_editor::FieldRules editorFieldRules(const QObject* view)
{
    const auto& r = editorTexts(view).merchantStoreProductsCreateView().editor().rules();
    product_editor::FieldRules rules;
    rules.requiredText = r.required();
    rules.numericText = r.numeric();
    rules.atMostText = [&r](const QString& limit) { return r.atMost(limit); };
    rules.atLeastText = [&r](const QString& limit) { return r.atLeast(limit); };
    rules.maxLengthText = [&r](int limit) { return r.maxLength(limit); };
    return rules;
}

EditorTextField::EditorTextField(Options options, std::vector<product_editor::FieldRule> rules, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_rules(std::move(rules))
{
    setReadingBlock(this);  // Tab: the input, then its own buttons, then what stands beside the field
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = new QLabel(m_options.label, this);
    column->addWidget(m_label);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    if (m_options.lines > 1) {
        m_box = new QPlainTextEdit(this);
        m_box->setObjectName(m_options.name);
        m_box->setTabChangesFocus(true);
        const int line = m_box->fontMetrics().lineSpacing();
        m_box->setFixedHeight(line * m_options.lines + 16);
        connect(m_box, &QPlainTextEdit::textChanged, this, [this] {
            if (m_settingText)
                return;
            m_replacement.reset();
            QString text = m_box->toPlainText();
            if (m_options.maxInput && text.size() > *m_options.maxInput) {
                text.truncate(*m_options.maxInput);
                setText(text);
                m_box->moveCursor(QTextCursor::End);
            }
            m_touched = true;
            refreshMessage();
            emit edited(text);
        });
        row->addWidget(m_box, 1);
    } else {
        m_line = new QLineEdit(this);
        m_line->setObjectName(m_options.name);
        if (m_options.maxInput)
            m_line->setMaxLength(*m_options.maxInput);
        if (m_options.numeric)
            m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (m_settingText)
                return;
            m_replacement.reset();
            m_touched = true;
            refreshMessage();
            emit edited(text);
        });
        row->addWidget(m_line, 1);
    }
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(2);
    row->addLayout(m_trailing);
    column->addLayout(row);
    m_message = new QLabel(this);
    m_message->setObjectName(m_options.name + QStringLiteral("Message"));
    m_message->setWordWrap(true);
    QFont small = m_message->font();
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(9, int(small.pixelSize() * 0.85)));
    else
        small.setPointSizeF(small.pointSizeF() * 0.85);
    m_message->setFont(small);
    if (m_options.counter && m_options.maxInput) {
        auto* under = new QHBoxLayout;
        under->addWidget(m_message, 1);
        m_counter = new QLabel(this);
        m_counter->setObjectName(m_options.name + QStringLiteral("Counter"));
        m_counter->setFont(small);
        under->addWidget(m_counter, 0, Qt::AlignTop);
        column->addLayout(under);
    } else {
        column->addWidget(m_message);
    }
    refreshMessage();
}

void EditorTextField::addTrailing(QWidget* part)
{
    m_trailing->addWidget(part);
    QWidget* previous = input();
    const QList<QWidget*> inside = part->findChildren<QWidget*>();  // in the order they were made
    for (QWidget* stop : QList<QWidget*>{part} + inside)
        if (stop->focusPolicy() & Qt::TabFocus) {
            QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
}

void EditorTextField::setLabel(const QString& label, const QString& help)
{
    m_options.label = label;
    m_options.help = help;
    m_label->setText(label);
    refreshMessage();
}

void EditorTextField::setRules(std::vector<product_editor::FieldRule> rules)
{
    m_rules = std::move(rules);
    refreshMessage();
}

QString EditorTextField::text() const
{
    return m_line ? m_line->text() : m_box->toPlainText();
}

bool EditorTextField::setText(const QString& text, bool undoable)
{
    if (this->text() == text)
        return false;  // a replacement still shown can still be taken back
    m_replacement.reset();
    const bool replacing = undoable && (m_touched || !this->text().isEmpty());
    m_settingText = true;
    if (!replacing) {
        if (m_line)
            m_line->setText(text);
        else
            m_box->setPlainText(text);
    } else if (m_line) {
        m_line->selectAll();
        m_line->insert(text);
    } else {
        QTextCursor cursor(m_box->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);  // one step of the box's undo
    }
    m_settingText = false;
    m_replacement = replacing ? std::optional(this->text()) : std::nullopt;
    refreshMessage();
    return replacing;
}

bool EditorTextField::undoReplacement()
{
    if (!m_replacement || text() != *m_replacement)
        return false;
    m_replacement.reset();
    if (m_line)
        m_line->undo();  // reported by textEdited
    else
        m_box->undo();  // reported by textChanged
    return true;
}

bool EditorTextField::validate()
{
    m_touched = true;
    refreshMessage();
    return !product_editor::firstFailure(m_rules, text());
}

QString EditorTextField::shownMessage() const
{
    return m_message->text();
}

QWidget* EditorTextField::input() const
{
    return m_line ? static_cast<QWidget*>(m_line) : m_box;
}

void EditorTextField::refreshMessage()
{
    const auto failure = m_touched ? product_editor::firstFailure(m_rules, text()) : std::nullopt;
    const Theme& theme = RootScope::themeOf(this);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, failure ? theme.colors.error : theme.colors.onSurfaceVariant);
    m_message->setPalette(palette);
    m_message->setText(failure ? failure->in(RootScope::translationsOf(this)) : m_options.help);
    alignToLayout(m_label);
    alignToLayout(m_message);
    m_message->setVisible(!m_message->text().isEmpty());
    if (m_counter)
        m_counter->setText(QStringLiteral("%1/%2").arg(text().size()).arg(*m_options.maxInput));
}

SelvoCard* titledCard(const QString& name, const QString& icon, const QString& title, QWidget* parent)
{
    auto* card = new SelvoCard(parent);
    card->setObjectName(name);
    card->contentLayout()->setContentsMargins(16, 12, 16, 16);
    card->contentLayout()->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    const Theme& theme = RootScope::themeOf(parent);
    header->addWidget(new GlyphView(icons::rounded(icon.toLatin1().constData()), theme.colors.primary, 20, card));
    auto* label = new QLabel(title, card);
    label->setObjectName(name + QStringLiteral("Title"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    header->addWidget(label, 1);
    card->contentLayout()->addLayout(header);
    return card;
}

QLabel* cardTitle(SelvoCard* card)
{
    return card->findChild<QLabel*>(card->objectName() + QStringLiteral("Title"));
}

}  // namespace selvo::ui
