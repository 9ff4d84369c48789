// The History tab: one painted list of running tasks and stored voice-overs.
#include "selvo_deroruda/src/ai/voice_studio/voice_history_tab.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_result_actions.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_view_common.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QTextOption>
#include <QToolTip>
#include <QVBoxLayout>

namespace selvo::ui::voice {

namespace {

constexpr int kRowHeight = 72;

// One line of the list: line breaks read as spaces.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// Draws `text` in its own direction (a Latin title in an Arabic row keeps its
// punctuation at its end), aligned at the row's reading side.
void drawRunText(QPainter& painter, const QRect& rect, Qt::Alignment align, const QString& text)
{
    const Qt::LayoutDirection before = painter.layoutDirection();
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QTextOption option(align);
    option.setTextDirection(painter.layoutDirection());
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(QRectF(rect), text, option);
    painter.setLayoutDirection(before);
}


// The rows, painted; hit areas mirror with the layout direction.
class HistoryList final : public QWidget {
public:
    explicit HistoryList(VoiceStudioState* state) : m_state(state)
    {
        setObjectName(QStringLiteral("voiceHistoryList"));
        setMouseTracking(true);
        // One Tab stop: Up and Down walk the stored rows, Left and Right (as seen) a row's
        // play, text, share, save and open; Enter or Space runs the marked one.
        setFocusPolicy(Qt::StrongFocus);
        setProperty("ownFocusMark", true);
    }

    // A row's parts in reading order; the text restores the entry.
    enum Part { play, text, share, save, open, partCount };

    struct Row {
        std::optional<VoiceTask> task;
        int entryIndex = -1;  // into the history, oldest first
    };
    [[nodiscard]] std::vector<Row> rows() const
    {
        std::vector<Row> out;
        const auto sending = m_state->sendingTasks();
        for (auto it = sending.rbegin(); it != sending.rend(); ++it)
            out.push_back({*it, -1});
        const int h = static_cast<int>(m_state->history().entries().size());
        for (int i = h - 1; i >= 0; --i)
            out.push_back({std::nullopt, i});
        return out;
    }
    [[nodiscard]] QRect rowRect(int row) const { return {0, row * kRowHeight, width(), kRowHeight}; }
    [[nodiscard]] QRect visual(const QRect& r) const { return QStyle::visualRect(layoutDirection(), rect(), r); }
    [[nodiscard]] QRect playRect(int row) const { return visual(QRect(8, rowRect(row).top() + 12, 48, 48)); }
    [[nodiscard]] QRect actionRect(int row, int action) const  // 0 share, 1 save, 2 open
    {
        return visual(QRect(width() - 8 - 40 * (3 - action), rowRect(row).top() + 16, 40, 40));
    }
    [[nodiscard]] QRect sliderRect(int row) const
    {
        return visual(QRect(64, rowRect(row).top() + 44, std::max(0, width() - 64 - 8 - 120 - 8), 20));
    }
    [[nodiscard]] QSize sizeHint() const override { return {400, static_cast<int>(rows().size()) * kRowHeight}; }

    void refresh()
    {
        setFixedHeight(static_cast<int>(rows().size()) * kRowHeight);
        update();
    }

    // The first stored row's part, if any.
    [[nodiscard]] std::optional<QRect> firstStoredPart(Part part) const
    {
        const auto list = rows();
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (!list[i].task)
                return partRect(i, part);
        return std::nullopt;
    }

    [[nodiscard]] QRect partRect(int row, int part) const
    {
        switch (part) {
        case play: return playRect(row);
        case share: return actionRect(row, 0);
        case save: return actionRect(row, 1);
        case open: return actionRect(row, 2);
        default: return visual(QRect(60, rowRect(row).top() + 6, std::max(0, width() - 60 - 8 - 120 - 4), kRowHeight - 12));
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        const auto list = rows();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const Qt::Alignment side = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const QRect row = rowRect(i);
            if (!row.intersects(event->rect()))
                continue;
            const QRect text = visual(QRect(64, row.top() + 12, width() - 64 - 8 - 120 - 8, 24));
            const QRect sub = visual(QRect(64, row.top() + 38, width() - 64 - 8 - 120 - 8, 22));
            if (list[i].task) {
                const double progress = progressFraction(m_state->elapsed());
                const QRect ring = visual(QRect(20, row.top() + 24, 24, 24));
                painter.setPen(QPen(c.surfaceContainerHighest, 2.5));
                painter.drawEllipse(ring);
                painter.setPen(QPen(c.primary, 2.5, Qt::SolidLine, Qt::RoundCap));
                painter.drawArc(ring, 90 * 16, -static_cast<int>(progress * 360 * 16));
                painter.setPen(c.onSurface);
                painter.setFont(theme.text.bodyLarge.font());
                const QRect title = visual(QRect(64, row.top() + 8, width() - 72, 36));
                drawRunText(painter, title, side | Qt::AlignVCenter | Qt::AlignAbsolute,
                            elidedInOwnDirection(QFontMetricsF(painter.fontMetrics()), oneLine(shortLabel(list[i].task->text)), title.width()));
                painter.setFont(theme.text.bodySmall.font());
                painter.setPen(c.onSurfaceVariant);
                QString status = vg(this).status().processing();
                painter.drawText(sub, side | Qt::AlignVCenter, status);
                if (m_state->elapsed() >= std::chrono::seconds(1)) {
                    QFont clock = theme.text.bodySmall.font();
                    clock.setPixelSize(12);
                    clock.setWeight(QFont::DemiBold);
                    painter.setFont(clock);
                    painter.setPen(c.primary);
                    const int shift = QFontMetrics(theme.text.bodySmall.font()).horizontalAdvance(status) + 8;
                    painter.drawText(sub.adjusted(rtl ? 0 : shift, 0, rtl ? -shift : 0, 0), side | Qt::AlignVCenter,
                                     formatDuration(m_state->elapsed()));
                }
                continue;
            }
            const VoiceHistoryEntry& entry = m_state->history().entries()[static_cast<std::size_t>(list[i].entryIndex)];
            if (m_state->lastGeneratedAudioUrl() == entry.audioUrl) {
                QColor highlight = c.primaryContainer;
                highlight.setAlphaF(0.3f);
                painter.fillRect(row, highlight);
            }
            const bool current = entry.audioUrl == m_state->currentAudioUrl();
            const QRect play = playRect(i);
            if (current && m_state->isBuffering()) {
                painter.setPen(QPen(c.primary, 2));
                painter.drawArc(play.adjusted(12, 12, -12, -12), 0, 270 * 16);
            } else {
                const bool playing = current && m_state->playerState() == AudioPlayer::State::playing;
                paintGlyph(painter, play, icons::rounded(playing ? "pause" : "play_arrow"), c.primary, 28);
            }
            const bool progress = m_state->showsProgress(entry.audioUrl);
            painter.setPen(c.onSurface);
            painter.setFont(theme.text.bodyLarge.font());
            QString title = oneLine(shortLabel(entry.text));
            QString times;
            if (progress)
                times = formatPosition(m_state->position()) + QStringLiteral(" / ") + formatPosition(*m_state->duration());
            const int timesWidth = times.isEmpty() ? 0 : QFontMetrics(theme.text.labelSmall.font()).horizontalAdvance(times) + 12;
            drawRunText(painter, text.adjusted(rtl ? timesWidth : 0, 0, rtl ? 0 : -timesWidth, 0),
                        side | Qt::AlignVCenter | Qt::AlignAbsolute,
                        elidedInOwnDirection(QFontMetricsF(painter.fontMetrics()), title, text.width() - timesWidth));
            if (!times.isEmpty()) {
                painter.setFont(theme.text.labelSmall.font());
                painter.setPen(c.onSurfaceVariant);
                painter.drawText(text, endSide(layoutDirection()) | Qt::AlignVCenter, times);
            }
            if (progress) {
                const QRect slider = sliderRect(i);
                const double max = std::max<double>(1, *m_state->duration());
                const double value = std::clamp<double>(m_state->position(), 0, max) / max;
                const int y = slider.center().y();
                painter.setPen(QPen(c.surfaceContainerHighest, 2));
                painter.drawLine(slider.left(), y, slider.right(), y);
                const int x = rtl ? slider.right() - int(value * slider.width()) : slider.left() + int(value * slider.width());
                painter.setPen(QPen(c.primary, 2));
                painter.drawLine(rtl ? slider.right() : slider.left(), y, x, y);
                painter.setPen(Qt::NoPen);
                painter.setBrush(c.primary);
                painter.drawEllipse(QPoint(x, y), 6, 6);
            } else {
                painter.setFont(theme.text.bodySmall.font());
                painter.setPen(c.onSurfaceVariant);
                painter.drawText(sub, side | Qt::AlignVCenter,
                                 shortAgeText(entry.createdAt, m_state->now(), i18n::translationsOf(this)));
            }
            const char* glyphs[] = {"share", "download", "open_in_new"};
            for (int a = 0; a < 3; ++a)
                paintGlyph(painter, actionRect(i, a), icons::rounded(glyphs[a], a == 2), c.onSurfaceVariant, 22, rtl);
        }
        if (const int row = markedRow(list); row >= 0 && showsFocusMark(this))
            paintItemFocusMark(painter, partRect(row, m_keyPart), 11, this);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const auto list = rows();
        int row = markedRow(list);
        if (row < 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
        int part = m_keyPart;
        switch (event->key()) {
        case Qt::Key_Right: part += forward; break;
        case Qt::Key_Left: part -= forward; break;
        case Qt::Key_Down:
        case Qt::Key_Up: {
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            int next = row + step;
            while (next >= 0 && next < static_cast<int>(list.size()) && list[next].task)
                next += step;
            if (next >= 0 && next < static_cast<int>(list.size()))
                row = next;
            break;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            if (!event->isAutoRepeat())
                run(list, row, Part(m_keyPart));
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        m_keyEntry = list[row].entryIndex;
        m_keyPart = std::clamp(part, 0, partCount - 1);
        const QRect marked = rowRect(row);
        ensureVisibleAround(this, marked.center(), 0, kRowHeight / 2 + 4);
        update();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        const int row = p.y() / kRowHeight;
        const auto list = rows();
        if (row < 0 || row >= static_cast<int>(list.size()) || list[row].task)
            return;
        const VoiceHistoryEntry entry =
            m_state->history().entries()[static_cast<std::size_t>(list[row].entryIndex)];
        if (m_state->showsProgress(entry.audioUrl) && sliderRect(row).contains(p)) {
            m_seeking = row;
            seekTo(row, p.x());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_seeking >= 0)
            seekTo(m_seeking, event->position().toPoint().x());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_seeking >= 0) {
            m_seeking = -1;
            return;
        }
        const QPoint p = event->position().toPoint();
        const int row = p.y() / kRowHeight;
        const auto list = rows();
        if (row < 0 || row >= static_cast<int>(list.size()) || list[row].task)
            return;
        Part part = text;
        for (const Part each : {play, share, save, open})
            if (partRect(row, each).contains(p))
                part = each;
        run(list, row, part);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int row = help->pos().y() / kRowHeight;
            const auto list = rows();
            QString tip;
            if (row >= 0 && row < static_cast<int>(list.size()) && !list[row].task) {
                const auto& entry = m_state->history().entries()[static_cast<std::size_t>(list[row].entryIndex)];
                const bool current = entry.audioUrl == m_state->currentAudioUrl();
                if (playRect(row).contains(help->pos()))
                    tip = current && m_state->isBuffering() ? vg(this).player().buffering()
                          : current && m_state->playerState() == AudioPlayer::State::playing ? vg(this).player().pause()
                                                                                             : vg(this).player().play();
                else if (actionRect(row, 0).contains(help->pos()))
                    tip = vg(this).player().share();
                else if (actionRect(row, 1).contains(help->pos()))
                    tip = vg(this).actions().save();
                else if (actionRect(row, 2).contains(help->pos()))
                    tip = vg(this).actions().openUrl();
            }
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(event);
    }

private:
    // The row of the entry the keys marked, else the first stored one; -1 without any.
    [[nodiscard]] int markedRow(const std::vector<Row>& list) const
    {
        int first = -1;
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            if (list[i].task)
                continue;
            if (list[i].entryIndex == m_keyEntry)
                return i;
            if (first < 0)
                first = i;
        }
        return first;
    }

    void run(const std::vector<Row>& list, int row, Part part)
    {
        const int index = list[row].entryIndex;
        const VoiceHistoryEntry entry = m_state->history().entries()[static_cast<std::size_t>(index)];
        QWidget* context = window();
        switch (part) {
        case play: {
            const bool current = entry.audioUrl == m_state->currentAudioUrl();
            if (current && m_state->isBuffering())
                return;
            if (current && m_state->playerState() == AudioPlayer::State::playing)
                m_state->pauseAudio();
            else
                m_state->playAudio(entry.audioUrl);
            return;
        }
        case share: shareVoiceAudio(context, entry.audioUrl, entry.text); return;
        case save: downloadVoiceAudio(context, entry.audioUrl, entry.text); return;
        case open: launchVoiceAudioUrl(context, entry.audioUrl); return;
        default: m_state->restoreHistoryEntry(index); return;
        }
    }

    void seekTo(int row, int x)
    {
        const QRect slider = sliderRect(row);
        if (!m_state->duration() || slider.width() <= 0)
            return;
        double fraction = std::clamp(double(x - slider.left()) / slider.width(), 0.0, 1.0);
        if (layoutDirection() == Qt::RightToLeft)
            fraction = 1 - fraction;
        m_state->seekAudio(std::llround(fraction * double(*m_state->duration())));
    }

    VoiceStudioState* m_state;
    int m_seeking = -1;
    int m_keyEntry = -1;  // the entry the keys marked, by its index in the history
    int m_keyPart = play;
};

class HistoryTab final : public QWidget {
public:
    explicit HistoryTab(VoiceStudioState* state) : m_state(state)
    {
        setObjectName(QStringLiteral("voiceHistoryTab"));
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(12, 8, 12, 12);
        m_card = new QWidget;
        m_card->setObjectName(QStringLiteral("voiceHistoryCard"));
        m_card->setMaximumWidth(800);
        outer->addWidget(m_card, 1);
        m_stack = new QStackedLayout(m_card);
        m_list = new HistoryList(state);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* listHolder = new QWidget;
        auto* listColumn = new QVBoxLayout(listHolder);
        listColumn->setContentsMargins(0, 4, 0, 4);
        listColumn->addWidget(m_list);
        listColumn->addStretch(1);
        m_scroll->setWidget(listHolder);
        m_empty = new QWidget;
        m_empty->setObjectName(QStringLiteral("voiceHistoryEmpty"));
        auto* column = new QVBoxLayout(m_empty);
        column->setContentsMargins(24, 24, 24, 24);
        column->addStretch(1);
        m_emptyIcon = new QLabel;
        m_emptyIcon->setFixedSize(64, 64);
        m_emptyIcon->setAlignment(Qt::AlignCenter);
        column->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
        column->addSpacing(24);
        m_emptyTitle = new QLabel;
        m_emptyTitle->setAlignment(Qt::AlignCenter);
        column->addWidget(m_emptyTitle);
        column->addSpacing(8);
        m_emptyText = new QLabel;
        m_emptyText->setAlignment(Qt::AlignCenter);
        m_emptyText->setWordWrap(true);
        column->addWidget(m_emptyText);
        column->addStretch(1);
        m_stack->addWidget(m_scroll);
        m_stack->addWidget(m_empty);
        connect(state, &VoiceStudioState::changed, this, [this] {
            if (m_shown)
                render();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(m_card->geometry()), 19, 19);
        QColor fill = RootScope::themeOf(this).cardColor;
        painter.fillPath(path, fill);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange && m_shown)
            render();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        m_shown = true;
        render();
    }

private:
    void render()
    {
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        const bool any = m_state->totalItemCount() > 0;
        m_stack->setCurrentWidget(any ? static_cast<QWidget*>(m_scroll) : m_empty);
        m_list->refresh();
        m_emptyIcon->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 32px; }")
                                       .arg(c.primaryContainer.name()));
        m_emptyIcon->setPixmap(glyphIcon(icons::rounded("graphic_eq"), c.onPrimaryContainer, 32).pixmap(32, 32));
        QFont title = theme.text.headlineSmall.font();
        title.setBold(true);
        m_emptyTitle->setFont(title);
        m_emptyTitle->setText(vg(this).emptyState().voiceOver());
        m_emptyText->setFont(theme.text.bodyLarge.font());
        m_emptyText->setText(vg(this).emptyState().transformTextIntoSpeechUsingAi());
    }

    VoiceStudioState* m_state;
    bool m_shown = false;
    QWidget* m_card;
    QStackedLayout* m_stack;
    HistoryList* m_list;
    QScrollArea* m_scroll;
    QWidget* m_empty;
    QLabel* m_emptyIcon;
    QLabel* m_emptyTitle;
    QLabel* m_emptyText;
};

}  // namespace

std::optional<QRect> voiceHistoryShareRect(const QWidget* list)
{
    const auto* history = dynamic_cast<const HistoryList*>(list);
    return history ? history->firstStoredPart(HistoryList::share) : std::nullopt;
}

QWidget* createVoiceHistoryTab(VoiceStudioState* state, QWidget* parent)
{
    auto* tab = new HistoryTab(state);
    tab->setParent(parent);
    return tab;
}

}  // namespace selvo::ui::voice
