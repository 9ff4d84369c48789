// The AI prompt card and its field: word-by-word hint, paste shortcut, action
// bar and the fade under it.

#include "selvo_deroruda/src/ai/ai_kit/composer.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QFontMetricsF>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

constexpr milliseconds kHintCycle{4200};
constexpr int kFadeHeight = 90;
constexpr int kActionBarInset = 8;
constexpr int kWrappedRowGap = 4;
constexpr double kHintGap = 6;

QStringList hintWords(const QString& hint)
{
    return hint.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Lines of `metrics` a box of `height` holds (at least one).
int linesFitting(const QFontMetricsF& metrics, double height)
{
    const double extra = metrics.height() - metrics.lineSpacing();
    return std::max(1, int(std::floor((height - extra + 0.5) / metrics.lineSpacing())));
}

// The editor with room around its text that its scroll keeps.
class PromptEditor final : public QPlainTextEdit {
public:
    PromptEditor(const QMargins& contentPadding, QWidget* parent) : QPlainTextEdit(parent)
    {
        setViewportMargins(contentPadding);
    }

    // The laid-out height of the whole text (fallback fonts included).
    [[nodiscard]] int textHeight() const
    {
        double height = 2 * document()->documentMargin();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            height += blockBoundingRect(block).height();
        return int(std::ceil(height));
    }
};

bool isPasteShortcut(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() != Qt::Key_V || (mods & (Qt::ShiftModifier | Qt::AltModifier)))
        return false;
    return mods == Qt::ControlModifier || mods == Qt::MetaModifier;
}

}  // namespace

double composerHintWordOpacity(int index, int count, double t)
{
    if (count <= 0)
        return 0;
    const double d = 0.5 / count;
    double opacity = 0;
    if (t < index * d)
        opacity = 0;
    else if (t < (index + 1) * d)
        opacity = Curve::easeOut((t - index * d) / d);
    else if (t < 0.75)
        opacity = 1;
    else
        opacity = 1 - Curve::easeIn(std::clamp((t - 0.75) / 0.25, 0.0, 1.0));
    return std::clamp(opacity, 0.0, 1.0);
}

std::vector<ComposerHintLine> composerHintLines(const QStringList& words, const QFontMetricsF& metrics, double gap,
                                                double width, int maxLines)
{
    std::vector<ComposerHintLine> lines;
    std::vector<double> widths;
    for (int i = 0; i < int(words.size()); ++i) {
        const double w = std::min(width, metrics.horizontalAdvance(words[i]));
        if (lines.empty() || widths.back() + gap + w > width) {
            lines.emplace_back();
            widths.push_back(-gap);
        }
        lines.back().words.push_back(i);
        widths.back() += gap + w;
    }
    if (maxLines < 1 || int(lines.size()) <= maxLines)
        return lines;
    lines.resize(std::size_t(maxLines));
    // The last line keeps the words that fit beside the ellipsis, at least its first one.
    ComposerHintLine& last = lines.back();
    last.cut = true;
    const double ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
    double used = widths.back();
    while (last.words.size() > 1 && used + ellipsis > width) {
        used -= gap + std::min(width, metrics.horizontalAdvance(words[last.words.back()]));
        last.words.pop_back();
    }
    return lines;
}

QStringList composerHintLineShown(const ComposerHintLine& line, const QStringList& words, const QFontMetricsF& metrics,
                                  double width)
{
    QStringList shown;
    for (int i : line.words)
        shown << words[i];
    if (shown.isEmpty())
        return shown;
    if (line.cut)
        shown.back() += QStringLiteral("…");
    // A word wider than the line is cut at its own end.
    for (QString& word : shown)
        if (metrics.horizontalAdvance(word) > width)
            word = metrics.elidedText(word, Qt::ElideRight, width);  // one word, drawn in its line's direction
    return shown;
}

struct ComposerField::Running {
    std::unique_ptr<SeenFrames> frames;  // the hint's, while seen
};

// The words of the hint, painted with their opacities of the moment.
class ComposerField::Hint final : public QWidget {
public:
    explicit Hint(ComposerField* field) : QWidget(field), m_field(field)
    {
        setObjectName(QStringLiteral("composerHint"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QStringList words = hintWords(m_field->m_options.hintText);
        if (words.isEmpty())
            return;
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setLayoutDirection(layoutDirection());
        const QFont font = theme.text.bodyLarge.font();
        p.setFont(font);
        const QFontMetricsF metrics(font);
        // Lines of words that fit the width, each centred; what does not fit the height ends in an ellipsis.
        const auto lines = composerHintLines(words, metrics, kHintGap, width(), linesFitting(metrics, height()));
        const double t = m_field->hintValue();
        const QColor ink = theme.colors.onSurfaceVariant;
        double y = 0;
        for (const ComposerHintLine& line : lines) {
            const QStringList shown = composerHintLineShown(line, words, metrics, width());
            double total = 0;
            for (const QString& word : shown)
                total += (total > 0 ? kHintGap : 0) + metrics.horizontalAdvance(word);
            double x = (width() - total) / 2;
            for (int k = 0; k < int(shown.size()); ++k) {
                const double w = metrics.horizontalAdvance(shown[k]);
                const QRectF box = mirrored(QRectF(x, y, w, metrics.height()), rect(), layoutDirection());
                QColor color = ink;
                color.setAlphaF(float(ink.alphaF() * composerHintWordOpacity(line.words[std::size_t(k)], int(words.size()), t)));
                p.setPen(color);
                QTextOption option(Qt::AlignCenter);
                option.setTextDirection(layoutDirection());
                option.setWrapMode(QTextOption::NoWrap);
                p.drawText(box, shown[k], option);
                x += w + kHintGap;
            }
            y += metrics.lineSpacing();
        }
    }

private:
    ComposerField* m_field;
};

ComposerField::ComposerField(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("composerField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m_options.padding);
    column->setSpacing(0);
    m_editor = new PromptEditor(m_options.contentPadding, this);
    m_editor->setObjectName(QStringLiteral("composerEditor"));
    if (m_options.document) {
        if (!m_options.document->documentLayout() || !qobject_cast<QPlainTextDocumentLayout*>(m_options.document->documentLayout()))
            m_options.document->setDocumentLayout(new QPlainTextDocumentLayout(m_options.document));
        m_editor->setDocument(m_options.document);
    }
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setCursorWidth(2);
    // The room around the text is the viewport margins alone: the theme's field padding
    // would take two lines' worth of the box that the height below leaves the text.
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0px; }"));
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setFont(RootScope::themeOf(parent ? static_cast<QObject*>(parent) : this).text.bodyLarge.font());
    m_editor->installEventFilter(this);
    m_editor->setVerticalScrollBarPolicy(m_options.maxHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    column->addWidget(m_editor);
    setSizePolicy(QSizePolicy::Expanding, m_options.maxHeight ? QSizePolicy::Preferred : QSizePolicy::Expanding);

    m_hint = new Hint(this);
    connect(m_editor->document(), &QTextDocument::contentsChanged, this, [this] {
        updateHintAnimation();
        if (m_options.maxHeight) {
            // The bar only once the text is taller than the field may grow.
            m_editor->setVerticalScrollBarPolicy(textBoxHeight() > *m_options.maxHeight ? Qt::ScrollBarAsNeeded
                                                                                         : Qt::ScrollBarAlwaysOff);
            updateGeometry();
        }
    });
    if (m_options.onTapOutside)
        qApp->installEventFilter(this);
    updateHintAnimation();
}

ComposerField::~ComposerField()
{
    if (m_options.onTapOutside)
        qApp->removeEventFilter(this);  // before the editor goes with the children
}

bool ComposerField::hintShown() const
{
    return !m_options.hintText.trimmed().isEmpty() && m_editor->document()->isEmpty();
}

bool ComposerField::hintRunning() const { return m_running != nullptr; }

double ComposerField::hintValue() const
{
    if (!m_running)
        return 0;
    const milliseconds elapsed = m_running->frames->elapsed();
    return double(elapsed.count() % kHintCycle.count()) / double(kHintCycle.count());
}

void ComposerField::setHintText(const QString& hint)
{
    if (hint == m_options.hintText)
        return;
    m_options.hintText = hint;
    m_running.reset();
    updateHintAnimation();
}

void ComposerField::updateHintAnimation()
{
    const bool shouldRun = !m_options.hintText.isEmpty() && m_editor->document()->isEmpty();
    if (shouldRun && !m_running) {
        m_running = std::make_unique<Running>();
        m_running->frames = std::make_unique<SeenFrames>(m_hint, [hint = m_hint] { hint->update(); },
                                                         SeenFrames::Options{.clock = RootScope::clockOf(this)});
        m_running->frames->start();
    } else if (!shouldRun && m_running) {
        m_running.reset();
    }
    const bool shown = hintShown();
    m_editor->setPlaceholderText(shown ? QString() : m_options.hintText);
    m_hint->setVisible(shown);
    m_hint->update();
    if (m_options.maxHeight)
        updateGeometry();  // the box holds the hint's lines
}

QRect ComposerField::hintArea() const
{
    return m_editor->geometry().marginsRemoved(m_options.contentPadding).adjusted(4, -4, -4, 0);
}

int ComposerField::hintLineCount(int width) const
{
    const QFontMetricsF metrics(RootScope::themeOf(this).text.bodyLarge.font());
    return int(composerHintLines(hintWords(m_options.hintText), metrics, kHintGap, width, 0).size());
}

QStringList ComposerField::hintLinesShown() const
{
    const QStringList words = hintWords(m_options.hintText);
    const QFontMetricsF metrics(RootScope::themeOf(this).text.bodyLarge.font());
    QStringList shown;
    for (const ComposerHintLine& line :
         composerHintLines(words, metrics, kHintGap, m_hint->width(), linesFitting(metrics, m_hint->height())))
        shown << composerHintLineShown(line, words, metrics, m_hint->width()).join(QLatin1Char(' '));
    return shown;
}

void ComposerField::placeHint()
{
    m_hint->setGeometry(hintArea());
    m_hint->raise();
}

void ComposerField::setPadding(const QMargins& padding)
{
    if (padding == m_options.padding)
        return;
    m_options.padding = padding;
    layout()->setContentsMargins(padding);
    layout()->activate();  // the hint follows the editor's new place
    placeHint();
    updateGeometry();
}

void ComposerField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHint();
    if (m_options.maxHeight && hintShown() && event->oldSize().width() != width())
        updateGeometry();  // the hint wraps into another number of lines
}

int ComposerField::textBoxHeight() const
{
    const QFontMetricsF metrics(m_editor->font());
    const double margins = 2 * m_editor->document()->documentMargin();
    int text = std::max(int(std::ceil(metrics.lineSpacing() + margins)),
                        static_cast<const PromptEditor*>(m_editor)->textHeight());
    if (hintShown() && m_hint->width() > 0)  // the whole hint, wrapped at the field's width
        text = std::max(text, int(std::ceil(hintLineCount(m_hint->width()) * metrics.lineSpacing() + margins)));
    return text + m_options.contentPadding.top() + m_options.contentPadding.bottom();
}

// The text box grows up to the largest height, then scrolls; the field's own
// padding (the band the action bar is drawn over) comes on top of it, so the
// bar never leaves the text a single line that scrolls its first one away.
int ComposerField::fieldHeight() const
{
    const int box = m_options.maxHeight ? std::min(textBoxHeight(), *m_options.maxHeight) : textBoxHeight();
    return box + m_options.padding.top() + m_options.padding.bottom();
}

QSize ComposerField::sizeHint() const
{
    if (!m_options.maxHeight)
        return QWidget::sizeHint();
    return {QWidget::sizeHint().width(), fieldHeight()};
}

QSize ComposerField::minimumSizeHint() const
{
    if (!m_options.maxHeight)
        return QWidget::minimumSizeHint();
    return {0, fieldHeight()};
}

bool ComposerField::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_editor && m_options.pasteShortcuts
        && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        if (isPasteShortcut(static_cast<QKeyEvent*>(event))) {
            event->accept();
            if (type == QEvent::KeyPress && m_options.onPaste) {
                auto paste = m_options.onPaste;
                paste();
            }
            return true;
        }
    }
    if (type == QEvent::MouseButtonPress && m_options.onTapOutside && watched->isWidgetType()) {
        // A press that a child ignores is offered to its parents again: count each press once.
        auto* press = static_cast<QMouseEvent*>(event);
        auto* target = static_cast<QWidget*>(watched);
        if (press != m_lastPress || press->timestamp() != m_lastPressTime) {
            m_lastPress = press;
            m_lastPressTime = press->timestamp();
            const QPoint at = m_editor->mapFromGlobal(press->globalPosition().toPoint());
            if (target->window() == window() && !m_editor->rect().contains(at)) {
                auto tapped = m_options.onTapOutside;
                tapped();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The card's colour fading in over its lower edge.
class ComposerFieldCard::Fade final : public QWidget {
public:
    explicit Fade(ComposerFieldCard* card) : QWidget(card), m_card(card)
    {
        setObjectName(QStringLiteral("composerFade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor color = m_card->cardColor();
        QColor clear = color;
        clear.setAlpha(0);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0.0, clear);
        gradient.setColorAt(0.7, color);
        gradient.setColorAt(1.0, color);
        p.setRenderHint(QPainter::Antialiasing);
        const double radius = m_card->m_options.borderRadius;
        QPainterPath clip = roundedRect(QRectF(m_card->rect()), radius).translated(0, -y());
        p.setClipPath(clip);
        p.fillRect(rect(), gradient);
    }

private:
    ComposerFieldCard* m_card;
};

ComposerFieldCard::ComposerFieldCard(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("composerCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);
    if (m_options.attachmentStrip)
        column->addWidget(m_options.attachmentStrip);
    const bool hasActions = !m_options.leadingActions.isEmpty() || !m_options.trailingActions.isEmpty();
    if (m_options.child) {
        column->addWidget(m_options.child, 1);
    } else {
        m_field = new ComposerField({.document = m_options.document,
                                     .hintText = m_options.hintText,
                                     .padding = hasActions ? fieldPadding(m_options.actionBarHeight) : m_options.fieldPadding,
                                     .contentPadding = m_options.contentPadding,
                                     .onTapOutside = m_options.onTapOutside,
                                     .pasteShortcuts = m_options.pasteShortcuts,
                                     .onPaste = m_options.onPaste,
                                     .maxHeight = m_options.maxHeight},
                                    this);
        m_editor = m_field->editor();
        column->addWidget(m_field, m_options.maxHeight ? 0 : 1);
    }
    if (m_options.maxHeight)
        column->addStretch(1);
    if (m_options.minHeight)
        setMinimumHeight(*m_options.minHeight);

    m_fade = new Fade(this);
    if (hasActions) {
        m_actionBar = new QWidget(this);
        m_actionBar->setObjectName(QStringLiteral("composerActionBar"));
        m_bar = new QGridLayout(m_actionBar);
        m_bar->setContentsMargins(0, 0, 0, 0);
        m_bar->setHorizontalSpacing(6);
        m_bar->setVerticalSpacing(kWrappedRowGap);
        auto* scroll = new QScrollArea(m_actionBar);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        m_leading = new QWidget;
        m_leading->setObjectName(QStringLiteral("composerLeadingActions"));
        auto* leadingRow = new QHBoxLayout(m_leading);
        leadingRow->setContentsMargins(0, 0, 0, 0);
        leadingRow->setSpacing(6);
        for (QWidget* action : m_options.leadingActions)
            leadingRow->addWidget(action);
        leadingRow->addStretch(1);
        scroll->setWidget(m_leading);
        m_bar->addWidget(scroll, 0, 0);
        m_bar->setColumnStretch(0, 1);
        if (!m_options.trailingActions.isEmpty()) {
            m_trailing = new QWidget(m_actionBar);
            m_trailing->setObjectName(QStringLiteral("composerTrailingActions"));
            auto* trailing = new QHBoxLayout(m_trailing);
            trailing->setContentsMargins(0, 0, 0, 0);
            trailing->setSpacing(6);
            for (QWidget* action : m_options.trailingActions)
                trailing->addWidget(action);
            m_bar->addWidget(m_trailing, 0, 1);
            // An action that grows (a price, a busy label) may no longer fit beside the others.
            m_leading->installEventFilter(this);
            m_trailing->installEventFilter(this);
        }
    }
    placeOverlays();
}

QColor ComposerFieldCard::cardColor() const
{
    if (m_options.backgroundColor)
        return *m_options.backgroundColor;
    const ColorScheme& colors = RootScope::themeOf(this).colors;
    const QColor container = colors.isDark() ? colors.surfaceContainer : colors.surfaceContainerLowest;
    return container.isValid() ? container : colors.surface;
}

void ComposerFieldCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF(rect()), m_options.borderRadius), cardColor());
}

void ComposerFieldCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

bool ComposerFieldCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && (watched == m_leading || watched == m_trailing))
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

// The action bar's band stays clear of the text.
QMargins ComposerFieldCard::fieldPadding(int barHeight) const
{
    QMargins padding = m_options.fieldPadding;
    padding.setBottom(std::max(padding.bottom(), barHeight + kActionBarInset));
    return padding;
}

// The leading actions at their full width, the trailing ones beside them.
bool ComposerFieldCard::trailingFitsBeside() const
{
    const int room = width() - 2 * kActionBarInset;
    return m_leading->layout()->sizeHint().width() + m_bar->horizontalSpacing()
               + m_trailing->layout()->sizeHint().width()
           <= room;
}

void ComposerFieldCard::placeOverlays()
{
    const int fade = std::min(kFadeHeight, height());
    m_fade->setGeometry(0, height() - fade, width(), fade);
    m_fade->raise();
    if (!m_actionBar)
        return;
    // Only a field keeps clear of a second line; a child under the bar keeps one.
    const bool wrap = m_field && m_trailing && !trailingFitsBeside();
    if (m_trailing && wrap != m_wrapped) {
        m_wrapped = wrap;
        m_bar->removeWidget(m_trailing);
        if (wrap)
            m_bar->addWidget(m_trailing, 1, 0, Qt::AlignTrailing);
        else
            m_bar->addWidget(m_trailing, 0, 1);
    }
    // A row is as tall as its tallest action, never lower than the bar's own height.
    const int leadingRow = std::max(m_options.actionBarHeight, m_leading->layout()->sizeHint().height());
    const int trailingRow = m_trailing ? m_trailing->layout()->sizeHint().height() : 0;
    const int barHeight = m_wrapped ? leadingRow + kWrappedRowGap + std::max(m_options.actionBarHeight, trailingRow)
                                    : std::max(leadingRow, trailingRow);
    if (m_field)
        m_field->setPadding(fieldPadding(barHeight));
    m_actionBar->setGeometry(kActionBarInset, height() - kActionBarInset - barHeight,
                             std::max(0, width() - 2 * kActionBarInset), barHeight);
    m_actionBar->raise();
}

}  // namespace selvo::ui
