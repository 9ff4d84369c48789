#pragma once

#include "selvo/attachments/attachment.h"

#include <QCoroTask>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QTextDocument;

namespace selvo::ui {

// One kind of attachment an AI composer offers in its add menu.
struct AttachmentKindOption final {
    QString id;     // "image", "url", "Website", "store", "product", "audio"
    QString label;  // menu text
    QString icon;   // icon name of the kit's icon font
    // Asks the merchant for attachments of this kind (a media picker, an
    // address dialog, a store or product picker); empty when cancelled.
    std::function<QCoro::Task<std::vector<Attachment>>(QWidget* context)> onPick;
};

struct AttachmentPresets final {
    // Image, website address, store, product.
    [[nodiscard]] static std::vector<AttachmentKindOption> landingPage();
};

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
        bool showRecordButton = false;
    };
    explicit AttachmentStrip(Options options, QWidget* parent = nullptr);
    void setAttachments(std::vector<Attachment> attachments);

private:
    void render();
    Options m_options;
};

// The AI prompt card: an optional attachment strip above a multi-line field
// on `document`, an animated hint while empty, an action bar at the bottom.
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
        std::optional<int> maxHeight;
        int borderRadius = 16;
        std::function<void()> onTapOutside;
        bool pasteShortcuts = false;
        std::function<void()> onPaste;
        QList<QWidget*> leadingActions;   // taken over
        QList<QWidget*> trailingActions;  // taken over
    };
    explicit ComposerFieldCard(Options options, QWidget* parent = nullptr);
    [[nodiscard]] QPlainTextEdit* editor() const { return m_editor; }

private:
    QPlainTextEdit* m_editor = nullptr;
};

}  // namespace selvo::ui
