// The studio's panels: style profile, extra instructions, voice picker.
#include "selvo_deroruda/src/ai/voice_studio/voice_panels.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/audio_player.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_catalog.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_view_common.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::voice {

namespace {

// --- style profile

class ProfilePickerContent final : public QWidget {
public:
    ProfilePickerContent(VoiceStudioState* state) : m_state(state)
    {
        setObjectName(QStringLiteral("voiceProfilePanel"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(0);
        m_title = new QLabel;
        m_subtitle = new QLabel;
        m_subtitle->setWordWrap(true);
        m_search = new QLineEdit;
        m_search->setObjectName(QStringLiteral("voiceProfileSearch"));
        setFieldKind(m_search, FieldKind::finder);
        m_search->setClearButtonEnabled(true);
        m_list = new QListWidget;
        m_list->setObjectName(QStringLiteral("voiceProfileList"));
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setSpacing(2);
        m_list->setWordWrap(true);
        m_list->setTextElideMode(Qt::ElideNone);
        column->addWidget(m_title);
        column->addSpacing(4);
        column->addWidget(m_subtitle);
        column->addSpacing(12);
        column->addWidget(m_search);
        column->addSpacing(12);
        column->addWidget(m_list, 1);
        connect(m_search, &QLineEdit::textChanged, this, [this] { fill(); });
        connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(item); });
        // Enter picks here and ends: the list lets the key go on, which would press
        // the opener the focus goes back to and open the panel again.
        m_list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_list->currentItem()) {
                if (!key->isAutoRepeat())
                    choose(m_list->currentItem());
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        const Theme& theme = RootScope::themeOf(this);
        m_title->setFont(theme.text.titleLarge.font());
        m_subtitle->setFont(theme.text.bodySmall.font());
        showTexts();
        if (!m_followsLanguage) {
            m_followsLanguage = true;
            onLanguageChange(this, [this] {
                showTexts();
                fill();  // the rows' titles and descriptions too
            });
        }
        // Shown again (the window restored): one search mark, the list and the focus as they were.
        if (m_searchMark)
            return;
        m_searchMark = m_search->addAction(glyphIcon(icons::rounded("search"), theme.colors.onSurfaceVariant, 18),
                                           QLineEdit::LeadingPosition);
        fill();
        m_search->setFocus();
    }

private:
    void showTexts()
    {
        const auto& p = vg(this).profiles();
        m_title->setText(p.styleProfile());
        m_subtitle->setText(p.defaultDescription());
        m_search->setPlaceholderText(p.searchProfiles());
    }

    bool m_followsLanguage = false;
    void fill()
    {
        const i18n::Translations& t = i18n::translationsOf(this);
        const Theme& theme = RootScope::themeOf(this);
        // The row the keys stood on stays current when the rows are made again.
        const QListWidgetItem* was = m_list->currentItem();
        const std::optional<QString> current = was ? std::optional(was->data(Qt::UserRole).toString()) : std::nullopt;
        m_list->clear();
        auto* none = new QListWidgetItem(glyphIcon(icons::rounded("clear_all"), theme.colors.onSurfaceVariant, 20),
                                         t.voiceGen().profiles().defaultTitle());
        none->setData(Qt::UserRole, QString());
        m_list->addItem(none);
        for (const QString& key : profileKeys()) {
            if (!profileSearchMatches(t, key, m_search->text()))
                continue;
            auto* item = new QListWidgetItem(profileTitle(t, key) + QLatin1Char('\n') + profileDescription(t, key));
            item->setData(Qt::UserRole, key);
            item->setSizeHint(QSize(0, 52));
            m_list->addItem(item);
        }
        for (int row = 0; current && row < m_list->count(); ++row)
            if (m_list->item(row)->data(Qt::UserRole).toString() == *current)
                m_list->setCurrentRow(row);
    }
    void choose(QListWidgetItem* item)
    {
        const QString key = item->data(Qt::UserRole).toString();
        if (m_state)
            m_state->edit([&](VoiceStudioInputs& in) {
                in.selectedProfileKey = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
            });
        if (Route* route = Route::of(this))
            route->close(std::any(key));
    }

    QPointer<VoiceStudioState> m_state;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLineEdit* m_search;
    QAction* m_searchMark = nullptr;
    QListWidget* m_list;
};

// --- extra instructions

class ExtraInstructionsContent final : public QWidget {
public:
    explicit ExtraInstructionsContent(const QString& text)
    {
        setObjectName(QStringLiteral("voiceExtraPanel"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 8);
        column->setSpacing(8);
        auto* head = new QHBoxLayout;
        m_icon = new QLabel;
        m_title = new QLabel;
        head->addWidget(m_icon, 0, Qt::AlignTop);
        auto* titles = new QVBoxLayout;
        titles->addWidget(m_title);
        m_line = new QLabel;
        m_line->setWordWrap(true);
        titles->addWidget(m_line);
        head->addLayout(titles, 1);
        column->addLayout(head);
        m_label = new QLabel;
        column->addWidget(m_label);
        m_draft = new QPlainTextEdit;
        m_draft->setObjectName(QStringLiteral("voiceExtraDraft"));
        m_draft->setPlainText(text);
        m_draft->moveCursor(QTextCursor::End);
        column->addWidget(m_draft, 1);
    }

    [[nodiscard]] QPlainTextEdit* draft() const { return m_draft; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        const Theme& theme = RootScope::themeOf(this);
        m_icon->setPixmap(glyphIcon(icons::rounded("edit_note"), theme.colors.primary, 24).pixmap(24, 24));
        QFont bold = theme.text.titleMedium.font();
        bold.setBold(true);
        m_title->setFont(bold);
        m_line->setFont(theme.text.bodySmall.font());
        showTexts();
        if (!m_followsLanguage) {
            m_followsLanguage = true;
            onLanguageChange(this, [this] { showTexts(); });
        }
        m_draft->setFocus();
    }

private:
    void showTexts()
    {
        const auto& e = vg(this).extraInstructions();
        m_title->setText(e.extraDeliveryInstructions());
        m_line->setText(e.optionalTonePacingEmphasisOverlapPauses());
        m_label->setText(e.notesForDelivery());
        m_draft->setPlaceholderText(e.howShouldItSoundPacingEmotion());
    }

    bool m_followsLanguage = false;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_line;
    QLabel* m_label;
    QPlainTextEdit* m_draft;
};

// --- voice picker

// The grid of voice cards, painted: 2 columns, 10 apart, twice as wide as high.
class VoiceGrid final : public QWidget {
public:
    VoiceGrid(std::optional<QString> current, std::function<void(const QString&)> onPick)
        : m_current(std::move(current)), m_onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("voiceGrid"));
        setMouseTracking(true);
        // The arrows walk the cards, Enter or Space picks one; a Tab stop of its own
        // inside its scroll area (which is none).
        setFocusPolicy(Qt::TabFocus);
        setProperty("ownFocusMark", true);
        // The panel's side padding, inside its scroll area: the bar floats in it, clear of the cards.
        setContentsMargins(16, 0, 16, 0);
    }
    void ensurePlayer()
    {
        if (m_player)
            return;
        m_player = createAudioPlayer(this);
        if (m_player) {
            connect(m_player.get(), &AudioPlayer::stateChanged, this, [this](AudioPlayer::State state) {
                m_playerState = state;
                update();
            });
            connect(m_player.get(), &AudioPlayer::completed, this, [this] {
                m_lastDemo.clear();
                m_playerState = AudioPlayer::State::stopped;
                update();
            });
        }
    }
    ~VoiceGrid() override
    {
        if (m_player)
            m_player->disconnect(this);
    }

    void setTab(int tab)
    {
        m_voices = voicesForTab(tab);
        m_keyIndex = 0;
        for (int i = 0; i < static_cast<int>(m_voices.size()); ++i)
            if (m_current && *m_current == m_voices[static_cast<std::size_t>(i)].name)
                m_keyIndex = i;
        setMinimumHeight(heightForWidth(width()));
        updateGeometry();
        update();
    }
    [[nodiscard]] const std::vector<VoiceInfo>& voices() const { return m_voices; }
    [[nodiscard]] const QString& lastDemo() const { return m_lastDemo; }
    [[nodiscard]] bool isPlaying(const QString& name) const
    {
        return m_lastDemo == voiceDemoUrl(voiceDemoBaseUrl(), name) && m_playerState == AudioPlayer::State::playing;
    }
    void toggleDemo(const QString& name)
    {
        ensurePlayer();
        if (!m_player)
            return;
        const QString url = voiceDemoUrl(voiceDemoBaseUrl(), name);
        try {
            if (url == m_lastDemo && m_playerState == AudioPlayer::State::playing) {
                m_player->pause();
                m_lastDemo.clear();
            } else {
                m_player->stop();
                m_player->setSource(QUrl(url), QStringLiteral("audio/wav"));
                m_player->play();
                m_lastDemo = url;
            }
        } catch (const std::exception&) {
            m_lastDemo.clear();  // the card simply shows no pause icon
        }
        update();
    }
    [[nodiscard]] QRectF cardRect(int index) const
    {
        const QRect inner = contentsRect();
        const double cardWidth = (inner.width() - 10.0) / 2;
        const double cardHeight = cardWidth / 2;
        const int row = index / 2;
        int column = index % 2;
        if (layoutDirection() == Qt::RightToLeft)
            column = 1 - column;
        return {inner.left() + column * (cardWidth + 10), inner.top() + row * (cardHeight + 10), cardWidth, cardHeight};
    }
    [[nodiscard]] QRectF playRect(int index) const
    {
        const QRectF card = cardRect(index);
        const QRectF button(card.right() - 40, card.top() + 6, 32, 32);
        return layoutDirection() == Qt::RightToLeft ? QRectF(card.left() + 8, card.top() + 6, 32, 32) : button;
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override
    {
        const QMargins margins = contentsMargins();
        const double cardHeight = (w - margins.left() - margins.right() - 10.0) / 4;
        const int rows = static_cast<int>((m_voices.size() + 1) / 2);
        return static_cast<int>(rows * (cardHeight + 10)) + margins.top() + margins.bottom();
    }
    [[nodiscard]] QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        setMinimumHeight(heightForWidth(width()));  // the scroll area shows every card
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        const bool arabic = arabicUi(this);
        const auto& gender = vg(this).voice().gender();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < static_cast<int>(m_voices.size()); ++i) {
            const VoiceInfo& voice = m_voices[static_cast<std::size_t>(i)];
            const QRectF card = cardRect(i);
            const bool selected = m_current && *m_current == voice.name;
            QColor fill = selected ? c.primaryContainer : c.surfaceContainerHighest;
            fill.setAlphaF(selected ? 0.45f : 0.55f);
            QPainterPath path;
            path.addRoundedRect(card, 12, 12);
            painter.fillPath(path, fill);
            const QRectF inner = card.adjusted(12, 10, -12, -10);
            // Gender dot and label, then the play button at the end.
            const QColor dot = voice.female ? QColor(0xE9, 0x1E, 0x63) : QColor(0x21, 0x96, 0xF3);
            const QRectF dotRect = rtl ? QRectF(inner.right() - 8, inner.top() + 8, 8, 8)
                                       : QRectF(inner.left(), inner.top() + 8, 8, 8);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(dotRect);
            painter.setPen(c.onSurfaceVariant);
            painter.setFont(theme.text.labelMedium.font());
            const QRectF genderRect = rtl ? QRectF(inner.left() + 36, inner.top(), inner.width() - 50, 24)
                                          : QRectF(inner.left() + 14, inner.top(), inner.width() - 50, 24);
            const QString genderText = voice.female ? gender.female() : gender.male();
            painter.drawText(genderRect, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                             elidedInOwnDirection(QFontMetricsF(painter.fontMetrics()), genderText, int(genderRect.width())));
            const bool playing = isPlaying(voice.name);
            paintGlyph(painter, playRect(i), icons::rounded(playing ? "pause_circle" : "play_circle"), c.primary, 28);
            QFont name = theme.text.titleSmall.font();
            name.setWeight(selected ? QFont::ExtraBold : QFont::DemiBold);
            painter.setFont(name);
            painter.setPen(c.onSurface);
            const QString shown = arabic && !voice.arabicName.isEmpty() ? voice.arabicName : voice.name;
            painter.drawText(QRectF(inner.left(), inner.bottom() - 40, inner.width(), 40),
                             Qt::AlignBottom | Qt::TextWordWrap | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                             shown);
            if (i == m_keyIndex && showsFocusMark(this))
                paintItemFocusMark(painter, card, 12, this);
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int count = static_cast<int>(m_voices.size());
        if (count == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Left and Right as seen: the columns are mirrored right to left.
        const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
        int next = m_keyIndex;
        switch (event->key()) {
        case Qt::Key_Right: next += forward; break;
        case Qt::Key_Left: next -= forward; break;
        case Qt::Key_Down: next += 2; break;
        case Qt::Key_Up: next -= 2; break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = count - 1; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            if (!event->isAutoRepeat())
                pick(m_keyIndex);
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        if (next < 0 || next >= count)
            return;
        m_keyIndex = next;
        const QRect card = cardRect(m_keyIndex).toAlignedRect();
        ensureVisibleAround(this, card.center(), card.width() / 2 + 4, card.height() / 2 + 4);
        update();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        for (int i = 0; i < static_cast<int>(m_voices.size()); ++i) {
            const QString name = m_voices[static_cast<std::size_t>(i)].name;
            if (playRect(i).contains(event->position())) {
                toggleDemo(name);
                return;
            }
            if (cardRect(i).contains(event->position())) {
                pick(i);
                return;
            }
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        for (int i = 0; i < static_cast<int>(m_voices.size()); ++i)
            if (playRect(i).contains(event->position())) {
                setToolTip(vg(this).actions().playDemo());
                return;
            }
        setToolTip(QString());
    }

private:
    void pick(int index)
    {
        if (index < 0 || index >= static_cast<int>(m_voices.size()))
            return;
        if (m_player)
            m_player->stop();
        const QString name = m_voices[static_cast<std::size_t>(index)].name;
        m_onPick(name);
    }

    std::optional<QString> m_current;
    std::function<void(const QString&)> m_onPick;
    int m_keyIndex = 0;
    std::vector<VoiceInfo> m_voices;
    std::unique_ptr<AudioPlayer> m_player;
    QString m_lastDemo;
    AudioPlayer::State m_playerState = AudioPlayer::State::stopped;
};

class VoicePickerContent final : public QWidget {
public:
    explicit VoicePickerContent(std::optional<QString> current)
    {
        setObjectName(QStringLiteral("voicePickerPanel"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 16, 0, 8);
        column->setSpacing(8);
        m_title = new QLabel;
        m_subtitle = new QLabel;
        m_subtitle->setWordWrap(true);
        m_tabs = new QTabBar;
        m_tabs->setObjectName(QStringLiteral("voicePickerTabs"));
        m_tabs->setExpanding(true);
        for (int i = 0; i < 3; ++i)
            m_tabs->addTab(QString());
        m_grid = new VoiceGrid(std::move(current), [this](const QString& name) {
            if (Route* route = Route::of(this))
                route->close(std::any(name));
        });
        // The cards scroll the panel's whole width, keeping its padding themselves.
        auto* scroll = new VerticalScrollArea;
        scroll->setObjectName(QStringLiteral("voiceGridScroll"));
        scroll->setWidget(m_grid);
        auto* head = new QVBoxLayout;
        head->setContentsMargins(16, 0, 16, 0);
        head->setSpacing(8);
        head->addWidget(m_title);
        head->addWidget(m_subtitle);
        head->addWidget(m_tabs);
        column->addLayout(head);
        column->addWidget(scroll, 1);
        connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { m_grid->setTab(tab); });
        m_grid->setTab(0);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        const Theme& theme = RootScope::themeOf(this);
        m_title->setFont(theme.text.titleLarge.font());
        m_subtitle->setFont(theme.text.bodySmall.font());
        showTexts();
        if (!m_followsLanguage) {
            m_followsLanguage = true;
            onLanguageChange(this, [this] { showTexts(); });
        }
        // The cards are what the panel is for: they take the focus the route holds
        // once it has opened (it keeps it for want of a field). Shown again, the focus stays.
        if (!m_focused) {
            m_focused = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    Route* route = Route::of(this);
                    if (route && !route->isCompleted() && window()->focusWidget() == route)
                        m_grid->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        }
    }

private:
    void showTexts()
    {
        const auto& p = vg(this).voicePanel();
        m_title->setText(p.chooseVoice());
        m_subtitle->setText(p.playDemosThenSelectCard());
        m_tabs->setTabText(0, p.all());
        m_tabs->setTabText(1, p.female());
        m_tabs->setTabText(2, p.male());
    }

    QLabel* m_title;
    QLabel* m_subtitle;
    QTabBar* m_tabs;
    VoiceGrid* m_grid;
    bool m_focused = false;
    bool m_followsLanguage = false;
};

StandardPanelContent* frame(QWidget* content, QList<QWidget*> actions = {})
{
    StandardPanelContent::Options options;
    options.width = 440;
    options.actions = std::move(actions);
    return new StandardPanelContent(content, options);
}

}  // namespace

QCoro::Task<> openProfilePickerPanel(QWidget* context, VoiceStudioState* state)
{
    auto* content = new ProfilePickerContent(state);
    auto shown = showPanel<QString>(context, frame(content));
    co_await std::move(shown);
}

QCoro::Task<std::optional<QString>> openExtraInstructionsPanel(QWidget* context, QString current)
{
    auto* content = new ExtraInstructionsContent(current);
    const Theme& theme = RootScope::themeOf(context);
    auto* clear = new QToolButton;
    clear->setObjectName(QStringLiteral("voiceExtraClear"));
    clear->setAutoRaise(true);
    showTip(clear, [](const i18n::Translations& t) { return t.voiceGen().extraInstructions().clearNotes(); }, context);
    clear->setIcon(glyphIcon(icons::rounded("backspace"), theme.colors.onSurfaceVariant, 20));
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("voiceExtraCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* save = new QPushButton;
    save->setObjectName(QStringLiteral("voiceExtraSave"));
    save->setProperty("variant", QStringLiteral("filled"));
    showWording(save, kitWording(&KitTexts::save), context);
    // Taken out as an edit of the merchant's (Ctrl+Z brings it back), not set anew.
    QObject::connect(clear, &QToolButton::clicked, content, [content] {
        QTextCursor all(content->draft()->document());
        all.select(QTextCursor::Document);
        all.removeSelectedText();
    });
    askBeforeLeavingTypedEdits(content);
    QObject::connect(cancel, &QPushButton::clicked, content, [content] {
        if (Route* route = Route::of(content))
            route->requestDismiss();
    });
    QObject::connect(save, &QPushButton::clicked, content, [content] {
        if (Route* route = Route::of(content))
            route->close(std::any(content->draft()->toPlainText()));
    });
    auto shown = showPanel<QString>(context, frame(content, {clear, cancel, save}));
    co_return co_await std::move(shown);
}

QCoro::Task<std::optional<QString>> openVoicePickerPanel(QWidget* context, std::optional<QString> current)
{
    auto* content = new VoicePickerContent(std::move(current));
    auto shown = showPanel<QString>(context, frame(content));
    co_return co_await std::move(shown);
}

}  // namespace selvo::ui::voice
