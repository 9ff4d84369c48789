// The dialogue editor, its turn cards and the speaker-mode menu.
#include "selvo_deroruda/src/ai/voice_studio/voice_dialogue.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_catalog.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_view_common.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include <QFontMetricsF>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::voice {

namespace {

const auto& ms(const QObject* context) { return i18n::translationsOf(context).voiceGen().multiSpeaker(); }


QToolButton* iconButton(const QString& name, const char* glyph, const QString& tooltip, const QColor& colour,
                        int size = 20)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setIcon(glyphIcon(icons::rounded(glyph), colour, size));
    button->setIconSize(QSize(size, size));
    return button;
}

QPushButton* textButton(const QString& name, const QString& text, const char* variant = "text")
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("variant", QString::fromLatin1(variant));
    return button;
}

// A text field that grows with its lines between `minLines` and `maxLines`.
class LineField final : public QPlainTextEdit {
public:
    LineField(int minLines, int maxLines) : m_min(minLines), m_max(maxLines)
    {
        setTabChangesFocus(true);
        connect(document(), &QTextDocument::contentsChanged, this, [this] { updateGeometry(); });
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int lines = std::clamp(static_cast<int>(document()->size().height()), m_min, m_max);
        const int h = fontMetrics().lineSpacing() * lines + 2 * int(document()->documentMargin()) + 26;
        return {200, h};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int m_min;
    int m_max;
};

class TurnCard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = RootScope::themeOf(this).colors.surfaceContainerHighest;
        fill.setAlphaF(0.4f);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, fill);
    }
};

}  // namespace

// --- the dialogue editor

DialogueEditor::DialogueEditor(VoiceStudioState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("voiceDialogueEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 8);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    m_title = new QLabel;
    m_addTurn = textButton(QStringLiteral("voiceAddTurn"), QString(), "tonal");
    header->addWidget(m_title, 1);
    header->addWidget(m_addTurn);
    column->addLayout(header);
    m_addTop = textButton(QStringLiteral("voiceAddLineTop"), QString());
    column->addWidget(m_addTop, 0, Qt::AlignLeading);
    m_turns = new ReorderableColumn;
    m_turns->setObjectName(QStringLiteral("voiceTurns"));
    m_turns->setSpacing(4);
    column->addWidget(m_turns);
    m_turns->onReorder = [this](int from, int to) { m_state->reorderDialogueTurns(from, to); };
    connect(m_addTurn, &QPushButton::clicked, this,
            [this] { m_state->insertDialogueTurnAt(static_cast<int>(m_state->inputs().dialogueTurns.size())); });
    connect(m_addTop, &QPushButton::clicked, this, [this] { m_state->insertDialogueTurnAt(0); });
    render();
}

void DialogueEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_shape.clear();
        render();
    }
}

void DialogueEditor::render()
{
    const VoiceStudioInputs& in = m_state->inputs();
    const Theme& theme = RootScope::themeOf(this);
    QFont bold = theme.text.titleSmall.font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setText(ms(this).scriptLines());
    m_addTurn->setText(ms(this).addTurn());
    m_addTurn->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onSecondaryContainer, 18));
    const bool roomy = in.dialogueTurns.size() < kMaxDialogueTurns;
    m_addTurn->setEnabled(roomy);
    m_addTop->setText(ms(this).addLineAtTop());
    m_addTop->setVisible(roomy);
    // The shape: what the cards are built from, less the typed texts.
    QString shape = QString::number(in.speakerRows.size()) + QLatin1Char('|') + (arabicUi(this) ? "ar" : "");
    for (const SpeakerRow& row : in.speakerRows)
        shape += row.alias + QLatin1Char('/') + row.voiceName + QLatin1Char('|');
    for (const DialogueTurn& turn : in.dialogueTurns)
        shape += QStringLiteral("%1:%2,").arg(turn.key).arg(turn.showInstructionsField);
    if (shape != m_shape) {
        m_shape = shape;
        rebuild();
    }
    // A speaker chosen keeps its drop-down (and the focus in it): the cards follow in place.
    for (int i = 0; i < static_cast<int>(in.dialogueTurns.size()); ++i)
        for (auto* speaker : m_turns->findChildren<QComboBox*>(QStringLiteral("voiceTurnSpeaker_%1").arg(i)))
            speaker->setCurrentIndex(std::clamp(in.dialogueTurns[static_cast<std::size_t>(i)].speakerIndex, 0,
                                                std::max(0, speaker->count() - 1)));
}

void DialogueEditor::rebuild()
{
    QList<QWidget*> items;
    const int count = static_cast<int>(m_state->inputs().dialogueTurns.size());
    const bool roomy = count < kMaxDialogueTurns;
    for (int i = 0; i < count; ++i) {
        auto* item = new QWidget;
        auto* column = new QVBoxLayout(item);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(turnCard(i));
        if (roomy) {
            auto* below = textButton(QStringLiteral("voiceInsertBelow_%1").arg(i), ms(this).insertLineBelow());
            connect(below, &QPushButton::clicked, this, [this, i] { m_state->insertDialogueTurnAt(i + 1); });
            column->addWidget(below, 0, Qt::AlignHCenter);
        }
        items << item;
    }
    m_turns->setItems(items);
}

QWidget* DialogueEditor::turnCard(int index)
{
    const VoiceStudioInputs& in = m_state->inputs();
    const DialogueTurn& turn = in.dialogueTurns[static_cast<std::size_t>(index)];
    const quint64 key = turn.key;
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    const auto& t = ms(this);
    const auto editTurn = [state = QPointer<VoiceStudioState>(m_state), key](auto change) {
        if (!state)
            return;
        state->edit([&](VoiceStudioInputs& inputs) {
            for (DialogueTurn& x : inputs.dialogueTurns)
                if (x.key == key)
                    change(x);
        });
    };

    auto* card = new TurnCard;
    card->setObjectName(QStringLiteral("voiceTurnCard_%1").arg(index));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    auto* handle = iconButton(QStringLiteral("voiceTurnHandle_%1").arg(index), "drag_indicator", t.dragHandleToReorder(),
                              c.onSurfaceVariant, 22);
    handle->setCursor(Qt::OpenHandCursor);
    head->addWidget(handle);
    QFont bold = theme.text.titleSmall.font();
    bold.setBold(true);
    auto* title = new QLabel(QString(t.turn()).replace(QStringLiteral("{n}"), QString::number(index + 1)));
    title->setFont(bold);
    head->addWidget(title, 1);
    auto* direction = textButton(QStringLiteral("voiceTurnDirection_%1").arg(index),
                                 turn.showInstructionsField ? t.hideLineDirection() : t.lineDirection());
    direction->setIcon(glyphIcon(icons::rounded(turn.showInstructionsField ? "expand_less" : "sticky_note_2"),
                                 c.primary, 16));
    connect(direction, &QPushButton::clicked, this,
            [editTurn] { editTurn([](DialogueTurn& x) { x.showInstructionsField = !x.showInstructionsField; }); });
    head->addWidget(direction);
    if (in.dialogueTurns.size() >= 2) {
        auto* remove = iconButton(QStringLiteral("voiceTurnRemove_%1").arg(index), "close", t.removeTurn(),
                                  c.onSurfaceVariant);
        connect(remove, &QToolButton::clicked, this, [this, index] { m_state->removeDialogueTurn(index); });
        head->addWidget(remove);
    }
    column->addLayout(head);
    column->addSpacing(12);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* speakerColumn = new QVBoxLayout;
    speakerColumn->addWidget(new QLabel(t.speaker()));
    auto* speaker = new QComboBox;
    speaker->setObjectName(QStringLiteral("voiceTurnSpeaker_%1").arg(index));
    const bool arabic = arabicUi(this);
    for (int r = 0; r < static_cast<int>(in.speakerRows.size()); ++r)
        speaker->addItem(speakerRowShortLabel(in, r, arabic), r);
    speaker->setCurrentIndex(std::clamp(turn.speakerIndex, 0, std::max(0, speaker->count() - 1)));
    connect(speaker, &QComboBox::activated, this, [editTurn, speaker](int i) {
        const int chosen = speaker->itemData(i).toInt();
        editTurn([chosen](DialogueTurn& x) { x.speakerIndex = chosen; });
    });
    speakerColumn->addWidget(speaker);
    speakerColumn->addStretch(1);
    row->addLayout(speakerColumn, 2);
    auto* text = new LineField(1, 4);
    text->setObjectName(QStringLiteral("voiceTurnText_%1").arg(index));
    text->setPlaceholderText(t.whatTheySay());
    text->setPlainText(turn.text);
    connect(text, &QPlainTextEdit::textChanged, this,
            [editTurn, text] { editTurn([&](DialogueTurn& x) { x.text = text->toPlainText(); }); });
    row->addWidget(text, 3, Qt::AlignTop);
    column->addLayout(row);
    column->addSpacing(6);
    if (turn.showInstructionsField) {
        column->addSpacing(6);
        column->addWidget(new QLabel(t.thisLineExtraDirectionOptional()));
        auto* instructions = new LineField(1, 2);
        instructions->setObjectName(QStringLiteral("voiceTurnInstructions_%1").arg(index));
        instructions->setPlaceholderText(t.eGWhisperTrailOffJump());
        instructions->setPlainText(turn.instructions);
        connect(instructions, &QPlainTextEdit::textChanged, this, [editTurn, instructions] {
            editTurn([&](DialogueTurn& x) { x.instructions = instructions->toPlainText(); });
        });
        column->addWidget(instructions);
        auto* support = new QLabel(t.sentToModelInBracketsBefore());
        support->setWordWrap(true);
        support->setFont(theme.text.bodySmall.font());
        column->addWidget(support);
    }
    reorderableDragHandle(handle, index);
    return card;
}

// --- the speaker-mode menu

SpeakerMenuContent::SpeakerMenuContent(VoiceStudioState* state, VoicePickLauncher pickVoice, std::function<void()> close,
                                       QWidget* parent)
    : QWidget(parent), m_state(state), m_pickVoice(std::move(pickVoice)), m_close(std::move(close))
{
    setObjectName(QStringLiteral("voiceSpeakerMenu"));
    setMaximumWidth(300);
    setMinimumWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    m_title = new QLabel;
    m_hint = new QLabel;
    m_hint->setWordWrap(true);
    m_switch = new QCheckBox;
    m_switch->setObjectName(QStringLiteral("voiceMultiSpeakerSwitch"));
    column->addWidget(m_title);
    column->addWidget(m_hint);
    column->addWidget(m_switch);
    auto* header = new QHBoxLayout;
    m_rowsTitle = new QLabel;
    m_rowsTitle->setWordWrap(true);
    m_addSpeaker = textButton(QStringLiteral("voiceAddSpeaker"), QString());
    header->addWidget(m_rowsTitle, 1);
    header->addWidget(m_addSpeaker);
    column->addLayout(header);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(12);
    column->addLayout(m_rows);
    connect(m_switch, &QCheckBox::clicked, this, [this](bool on) {
        m_state->setMultiSpeakerEnabled(on);
        if (m_close)
            m_close();
    });
    connect(m_addSpeaker, &QPushButton::clicked, this, [this] { m_state->addSpeakerRow(); });
    render();
}

void SpeakerMenuContent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = RootScope::themeOf(this).colors;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, c.surfaceContainer);
    painter.setPen(c.outlineVariant);
    painter.drawPath(path);
}

void SpeakerMenuContent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_rowCount = -1;
        render();
    }
}

void SpeakerMenuContent::render()
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& t = ms(this);
    QFont bold = theme.text.titleSmall.font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setText(t.multiSpeakerDialogue());
    m_hint->setText(t.turnOnToCastMultipleVoices());
    m_hint->setFont(theme.text.bodySmall.font());
    m_switch->setText(t.multiSpeaker());
    m_switch->setChecked(m_state->inputs().multiSpeakerEnabled);
    m_rowsTitle->setText(t.multiSpeakerDialogue());
    m_addSpeaker->setText(t.addSpeaker());
    const auto& speakers = m_state->inputs().speakerRows;
    const int count = static_cast<int>(speakers.size());
    // Rows made anew only when the speakers are others (added, removed, a restored
    // dialogue's), so an alias being typed keeps its field.
    std::vector<quint64> keys;
    for (const SpeakerRow& speaker : speakers)
        keys.push_back(speaker.key);
    if (m_rowCount < 0 || keys != m_rowKeys) {
        m_rowCount = count;
        m_rowKeys = std::move(keys);
        rebuildRows();
    }
    // The voice buttons and the aliases follow the rows.
    const bool arabic = arabicUi(this);
    for (int i = 0; i < count; ++i) {
        const SpeakerRow& speaker = speakers[static_cast<std::size_t>(i)];
        for (auto* voice : findChildren<QPushButton*>(QStringLiteral("voiceSpeakerVoice_%1").arg(i)))
            voice->setText(elidedInOwnDirection(QFontMetricsF(voice->fontMetrics()),
                                                voiceDisplayName(speaker.voiceName, arabic), 90));
        for (auto* alias : findChildren<QLineEdit*>(QStringLiteral("voiceSpeakerAlias_%1").arg(i)))
            if (alias->text() != speaker.alias)
                alias->setText(speaker.alias);
    }
    adjustSize();
}

void SpeakerMenuContent::rebuildRows()
{
    retireLayoutItems(m_rows);
    const ColorScheme& c = RootScope::themeOf(this).colors;
    const auto& t = ms(this);
    for (int i = 0; i < m_rowCount; ++i) {
        const SpeakerRow& speaker = m_state->inputs().speakerRows[static_cast<std::size_t>(i)];
        auto* row = new QHBoxLayout;
        auto* voice = textButton(QStringLiteral("voiceSpeakerVoice_%1").arg(i), QString());
        voice->setIcon(glyphIcon(icons::rounded("record_voice_over"), c.primary, 18));
        connect(voice, &QPushButton::clicked, this, [this, voice, i] {
            const auto& rows = m_state->inputs().speakerRows;
            if (i >= static_cast<int>(rows.size()))
                return;
            // The pick goes to this speaker wherever it stands by then, and nowhere once it is gone.
            const SpeakerRow& speaker = rows[static_cast<std::size_t>(i)];
            m_pickVoice(voice, speaker.voiceName, [state = QPointer(m_state), key = speaker.key](QString name) {
                if (state)
                    state->edit([&](VoiceStudioInputs& in) {
                        for (SpeakerRow& row : in.speakerRows)
                            if (row.key == key)
                                row.voiceName = name;
                    });
            });
        });
        auto* alias = new QLineEdit(speaker.alias);
        alias->setObjectName(QStringLiteral("voiceSpeakerAlias_%1").arg(i));
        alias->setPlaceholderText(t.alphanumericOnlyEGSam());
        alias->setToolTip(t.alias());
        connect(alias, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            m_state->edit([&](VoiceStudioInputs& in) {
                if (i < static_cast<int>(in.speakerRows.size()))
                    in.speakerRows[static_cast<std::size_t>(i)].alias = text;
            });
        });
        auto* remove = iconButton(QStringLiteral("voiceSpeakerRemove_%1").arg(i), "delete", t.remove(), c.error);
        connect(remove, &QToolButton::clicked, this, [this, i] { m_state->removeSpeakerRow(i); });
        row->addWidget(voice);
        row->addWidget(alias, 2);
        row->addWidget(remove);
        m_rows->addLayout(row);
    }
}

}  // namespace selvo::ui::voice
