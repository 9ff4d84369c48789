#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo_deroruda/src/ai/ai_kit/audio_player.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QColor>
#include <QCoroTask>
#include <QIcon>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFontMetricsF;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QPlainTextEdit;
class QTextDocument;
class QToolButton;

namespace selvo::ui {

// One kind of attachment an AI composer offers in its add menu.
struct AttachmentKindOption final {
    QString id;     // "image", "url", "Website", "store", "product", "audio"
    QString label;  // its English name ("Record" for the recording)
    QString icon;   // icon name of the kit's icon font
    // The menu text in the language of the window above `context`; the label when none.
    std::function<QString(const QObject* context)> text;
    // Asks the merchant for attachments of this kind (a media picker, an
    // address dialog, a store or product picker); empty when cancelled.
    std::function<QCoro::Task<std::vector<Attachment>>(QWidget* context)> onPick;
    // Its menu entry's name, "attachmentKind_<entry>", for kinds sharing an id
    // (the audio file, its address and the recording); empty: the id.
    QString entry;
};

struct AttachmentPresets final {
    // Image, audio file, audio address, recording, address, store, product.
    [[nodiscard]] static std::vector<AttachmentKindOption> productAssistant();
    // Image, audio file, recording, audio address, address, store, product.
    [[nodiscard]] static std::vector<AttachmentKindOption> imageGen();
    // Audio address, audio file, website, recording, image, store, product.
    [[nodiscard]] static std::vector<AttachmentKindOption> voiceGen();
    // Image, website address, store, product.
    [[nodiscard]] static std::vector<AttachmentKindOption> landingPage();
};

// The check of the address dialog: "Enter a URL" for a blank text, "Enter a
// valid URL (e.g. https://...)" unless it starts with http:// or https://
// followed by a non-blank, else empty.
[[nodiscard]] QString attachmentUrlError(const QString& text, const QObject* context);
// Asks for one web address; the trimmed address, or nothing on Cancel.
QCoro::Task<std::optional<QString>> showAttachmentUrlDialog(QWidget* context, Wording title, QString hint);
// Asks for an attachment's label (at most 30 characters); the trimmed text,
// possibly empty, or nothing on Cancel.
QCoro::Task<std::optional<QString>> showAttachmentLabelDialog(QWidget* context, QString label);

// The row of attachment chips above a composer: the add menu, suggestions
// not yet attached, one chip per attachment (remove, relabel). Every change
// reports the whole new list.
class AttachmentStrip final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::vector<AttachmentKindOption> types;
        std::vector<Attachment> attachments;
        std::vector<Attachment> suggestions;
        std::function<void(std::vector<Attachment>)> onChanged;
        int chipSize = 36;
        // A record button after the add button; the menu then leaves out "Record".
        bool showRecordButton = false;
        QMargins insets;
        AudioPlayerFactory playerFactory;  // none: the platform's player
    };
    explicit AttachmentStrip(Options options, QWidget* parent = nullptr);
    ~AttachmentStrip() override;
    void setAttachments(std::vector<Attachment> attachments);
    [[nodiscard]] const std::vector<Attachment>& attachments() const { return m_options.attachments; }

    // The chip's text: the label when not blank, else the word of the type in `texts`.
    [[nodiscard]] static QString chipLabel(const Attachment& attachment, const i18n::Translations& texts);
    // Same type and value; labels and prompts do not count.
    [[nodiscard]] static bool listContains(const std::vector<Attachment>& list, const Attachment& attachment);

    // The strip's operations; each reports the whole new list.
    QCoro::Task<> add(const AttachmentKindOption& kind);
    void addSuggestion(const Attachment& suggestion);
    void remove(std::size_t index);
    QCoro::Task<> editLabel(std::size_t index);

    void record();
    // Plays the audio chip of `url`, pausing or resuming it when it is the
    // active one; one audio plays at a time.
    QCoro::Task<> toggleAudioPlayPause(QString url);

    [[nodiscard]] QMenu* addMenu() const { return m_menu; }
    [[nodiscard]] QToolButton* recordButton() const { return m_recordButton; }
    [[nodiscard]] const QString& activeAudioUrl() const { return m_activeAudioUrl; }
    [[nodiscard]] qint64 audioPositionMs() const { return m_positionMs; }
    [[nodiscard]] std::optional<qint64> audioDurationMs() const { return m_durationMs; }
    // The filled part of an audio chip's bar, 0..1.
    [[nodiscard]] double audioProgress(const QString& url) const;
    [[nodiscard]] AudioPlayer* player() const { return m_player.get(); }

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void render();
    void report(std::vector<Attachment> list);
    [[nodiscard]] std::unique_ptr<AudioPlayer> newPlayer();
    void attachAudioListeners();
    void disposeAudioPlayer();
    void resetAudio(bool keepDuration = false);
    void audioChanged();
    QCoro::Task<std::optional<QString>> localPathForRemoteAudio(QString url);
    QCoro::Task<> seedDurationAndPosition(QString url);

    Options m_options;
    QToolButton* m_addButton = nullptr;
    QToolButton* m_recordButton = nullptr;
    std::unique_ptr<AudioPlayer> m_player;
    QString m_activeAudioUrl;
    qint64 m_positionMs = 0;
    std::optional<qint64> m_durationMs;
    QStringList m_downloadedFiles;
    QMenu* m_menu = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    bool m_polished = false;
};

// The composer's prompt field: a multi-line editor on a shared document with
// a word-by-word hint while the text is empty. With `pasteShortcuts`, Ctrl+V
// and Meta+V call `onPaste` (when given) instead of pasting.
class ComposerField final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QTextDocument* document = nullptr;
        QString hintText;
        QMargins padding;
        QMargins contentPadding{12, 12, 12, 12};
        std::function<void()> onTapOutside;
        bool pasteShortcuts = false;
        std::function<void()> onPaste;
        std::optional<int> maxHeight;  // of the text box, the padding coming on top
    };
    explicit ComposerField(Options options, QWidget* parent = nullptr);
    ~ComposerField() override;

    [[nodiscard]] QPlainTextEdit* editor() const { return m_editor; }
    // Another hint (the studio's edit hint) without building the field again.
    void setHintText(const QString& hint);
    // The room kept around the text box (the band its card's action bar covers).
    void setPadding(const QMargins& padding);
    [[nodiscard]] bool hintShown() const;
    [[nodiscard]] bool hintRunning() const;
    // The hint cycle's position, 0..1.
    [[nodiscard]] double hintValue() const;
    // The hint as shown now, line by line (words joined by spaces).
    [[nodiscard]] QStringList hintLinesShown() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Hint;
    void updateHintAnimation();
    void placeHint();
    // The text, or the hint while it shows, with the content padding, unbounded.
    [[nodiscard]] int textBoxHeight() const;
    [[nodiscard]] QRect hintArea() const;
    [[nodiscard]] int hintLineCount(int width) const;
    // The text box up to the largest height, with the field's padding.
    [[nodiscard]] int fieldHeight() const;

    Options m_options;
    QPlainTextEdit* m_editor = nullptr;
    Hint* m_hint = nullptr;
    const QEvent* m_lastPress = nullptr;
    quint64 m_lastPressTime = 0;
    struct Running;
    std::unique_ptr<Running> m_running;
};

// The opacity of word `index` of `count` at `t` of the hint cycle: the words
// fade in one after another over the first half, stay until 0.75 and fade out
// together over the last quarter.
[[nodiscard]] double composerHintWordOpacity(int index, int count, double t);

// A line of the hint: its words' indexes; `cut` when the hint goes on past it
// (the line ends in an ellipsis).
struct ComposerHintLine final {
    std::vector<int> words;
    bool cut = false;
    bool operator==(const ComposerHintLine&) const = default;
};
// The hint's words broken into lines of at most `width` (words `gap` apart),
// at most `maxLines` of them: a longer hint keeps on its last line the words
// that fit beside the ellipsis, at least one.
[[nodiscard]] std::vector<ComposerHintLine> composerHintLines(const QStringList& words, const QFontMetricsF& metrics,
                                                              double gap, double width, int maxLines);
// The words of `line` as shown: the ellipsis after the last of a cut line, a
// word wider than the line cut at its own end.
[[nodiscard]] QStringList composerHintLineShown(const ComposerHintLine& line, const QStringList& words,
                                                const QFontMetricsF& metrics, double width);

// The AI prompt card: an optional attachment strip above a multi-line field
// on `document`, an animated hint while empty, an action bar at the bottom.
// Where the trailing actions do not fit beside the leading ones, they take a
// line of their own under them and the field keeps clear of both lines.
// With `pasteShortcuts`, Ctrl+V / Cmd+V call `onPaste` instead of the
// field's own paste.
class ComposerFieldCard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QTextDocument* document = nullptr;  // shared; the card does not own it
        QString hintText;
        QWidget* attachmentStrip = nullptr;  // taken over
        std::optional<int> minHeight;
        std::optional<int> maxHeight;  // of the text box, above the action bar's band
        int borderRadius = 16;
        std::function<void()> onTapOutside;
        bool pasteShortcuts = false;
        std::function<void()> onPaste;
        QList<QWidget*> leadingActions;   // taken over
        QList<QWidget*> trailingActions;  // taken over
        std::optional<QColor> backgroundColor;  // none: the theme's container surface
        QMargins fieldPadding;
        QMargins contentPadding{12, 12, 12, 12};
        int actionBarHeight = 40;
        QWidget* child = nullptr;  // taken over; shown instead of the prompt field
    };
    explicit ComposerFieldCard(Options options, QWidget* parent = nullptr);
    // The prompt field's editor; none when a child takes its place.
    [[nodiscard]] QPlainTextEdit* editor() const { return m_editor; }
    [[nodiscard]] ComposerField* field() const { return m_field; }
    [[nodiscard]] QWidget* actionBar() const { return m_actionBar; }
    [[nodiscard]] bool actionsWrapped() const { return m_wrapped; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Fade;
    [[nodiscard]] QColor cardColor() const;
    [[nodiscard]] QMargins fieldPadding(int barHeight) const;
    [[nodiscard]] bool trailingFitsBeside() const;
    void placeOverlays();

    Options m_options;
    ComposerField* m_field = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    Fade* m_fade = nullptr;
    QWidget* m_actionBar = nullptr;
    QGridLayout* m_bar = nullptr;
    QWidget* m_leading = nullptr;
    QWidget* m_trailing = nullptr;
    bool m_wrapped = false;
};

}  // namespace selvo::ui
