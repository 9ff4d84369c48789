#include "selvo_deroruda/src/catalogue/product_body/body_editor.h"

#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/catalogue/product_body/body_image_object.h"
#include "selvo_deroruda/src/catalogue/product_body/body_toolbar.h"
#include "selvo_deroruda/src/catalogue/product_body/image_insertion.h"
#include "selvo_deroruda/src/catalogue/product_body/text_document_mapping.h"
#include "selvo_deroruda/src/catalogue/product_editor/media_grid.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QVBoxLayout>


namespace selvo::ui {

using namespace body;

namespace {

BodyBlockKind kindOf(const QTextBlock& b)
{
    return static_cast<BodyBlockKind>(b.blockFormat().intProperty(kBlockKindProperty));
}

void showRedMessage(QWidget* context, const QString& text)
{
    showSnackBar(context, text, SnackBarOptions{.backgroundColor = QColor(0xD3, 0x2F, 0x2F)});
}

// Leaves a block's list and its heading, quote or code shape behind.
void resetBlockShape(QTextCursor& c)
{
    QTextBlock block = c.block();
    if (QTextList* list = block.textList())
        list->remove(block);
    QTextBlockFormat f = c.blockFormat();
    f.setHeadingLevel(0);
    f.setIndent(0);
    f.setLeftMargin(0);
    f.setRightMargin(0);
    f.setNonBreakableLines(false);
    f.clearBackground();
    f.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    f.setProperty(kBlockKindProperty, static_cast<int>(BodyBlockKind::paragraph));
    c.setBlockFormat(f);
}

void setBlockFont(QTextCursor& c, int headingLevel, const QColor& headingColor)
{
    // Each run keeps its own styles; only the heading look changes.
    const QTextBlock block = c.block();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        QTextCursor run(c.document());
        run.setPosition(fragment.position());
        run.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        QTextCharFormat f = fragment.charFormat();
        f.clearForeground();
        f.clearProperty(QTextFormat::FontSizeAdjustment);
        if (headingLevel > 0 || c.blockFormat().headingLevel() == 0)
            f.setFontWeight(QFont::Normal);
        f.merge(headingCharFormat(headingLevel, headingColor));
        run.setCharFormat(f);
    }
    QTextCharFormat blockChar = headingCharFormat(headingLevel, headingColor);
    c.setBlockCharFormat(blockChar);
}

// The rule takes the block; the caret goes on to a new paragraph after it.
void turnIntoRule(QTextCursor& c)
{
    QTextBlockFormat f = c.blockFormat();
    applyRuleShape(f);
    c.setBlockFormat(f);
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertBlock();
    resetBlockShape(c);
}

}  // namespace

// The text edit: plain-text paste only, typing shortcuts, image buttons.
class BodyTextEdit final : public QTextEdit {
public:
    explicit BodyTextEdit(QWidget* parent) : QTextEdit(parent)
    {
        setObjectName(QStringLiteral("bodyTextEdit"));
        setAcceptRichText(false);
        setFrameShape(QFrame::NoFrame);
        setStyleSheet(QStringLiteral("QTextEdit { border: none; }"));
        m_images = new BodyImageObject(this);
        document()->documentLayout()->registerHandler(kImageObjectType, m_images);
        viewport()->setMouseTracking(true);
    }

    std::function<void(const QString&)> onEditImage;
    std::function<void(const QString&)> onDeleteImage;
    std::function<void()> onTouched;
    BodyImageObject* images() const { return m_images; }
    QColor headingColor;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source->hasText())
            textCursor().insertText(source->text());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPointF at = event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const BodyImageObject::Hit hit = m_images->hitTest(at);
        if (hit.button != BodyImageObject::Button::none && textBlockOf(*document(), hit.blockId).isValid()) {
            if (hit.button == BodyImageObject::Button::edit && onEditImage)
                onEditImage(hit.blockId);
            else if (hit.button == BodyImageObject::Button::remove && onDeleteImage)
                onDeleteImage(hit.blockId);
            return;
        }
        QTextEdit::mousePressEvent(event);
        if (onTouched)
            onTouched();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (onTouched)
            onTouched();
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && applyShortcut())
            return;
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && event->modifiers() == Qt::NoModifier) {
            QTextCursor c = textCursor();
            if (c.block().textList() && c.block().text().isEmpty()) {
                resetBlockShape(c);  // Enter on an empty item ends the list
                return;
            }
            const bool plainAfter = c.blockFormat().headingLevel() > 0 || kindOf(c.block()) == BodyBlockKind::blockquote
                                    || kindOf(c.block()) == BodyBlockKind::image || kindOf(c.block()) == BodyBlockKind::rule;
            c.beginEditBlock();
            c.insertBlock();
            if (plainAfter) {
                resetBlockShape(c);
                c.setBlockCharFormat(QTextCharFormat());
                c.setCharFormat(QTextCharFormat());
                setCurrentCharFormat(QTextCharFormat());
            }
            c.endEditBlock();
            setTextCursor(c);
            return;
        }
        QTextEdit::keyPressEvent(event);
    }

private:
    // "# " … "###### ", "- ", "* ", "1. ", "> " and "--- " at the start of a paragraph.
    bool applyShortcut()
    {
        QTextCursor c = textCursor();
        const QTextBlock block = c.block();
        if (c.hasSelection() || block.textList() || block.blockFormat().headingLevel() > 0
            || kindOf(block) != BodyBlockKind::paragraph)
            return false;
        const QString prefix = block.text().left(c.positionInBlock());
        static const QRegularExpression pattern(QStringLiteral("^(#{1,6}|[-*]|\\d+\\.|>|---)$"));
        if (!pattern.match(prefix).hasMatch())
            return false;
        c.beginEditBlock();
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, static_cast<int>(prefix.size()));
        c.removeSelectedText();
        if (prefix.startsWith(QLatin1Char('#'))) {
            QTextBlockFormat f = c.blockFormat();
            f.setHeadingLevel(static_cast<int>(prefix.size()));
            c.setBlockFormat(f);
            setBlockFont(c, static_cast<int>(prefix.size()), headingColor);
        } else if (prefix == QLatin1String("-") || prefix == QLatin1String("*")) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(1);
            c.createList(lf);
        } else if (prefix.endsWith(QLatin1Char('.'))) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDecimal);
            lf.setIndent(1);
            c.createList(lf);
        } else if (prefix == QLatin1String(">")) {
            QTextBlockFormat f = c.blockFormat();
            applyQuoteShape(f);
            c.setBlockFormat(f);
        } else {
            turnIntoRule(c);
        }
        c.endEditBlock();
        setTextCursor(c);
        return true;
    }

    BodyImageObject* m_images;
};


SelvoProductBodyEditor::SelvoProductBodyEditor(const BodyDocument& document, ChangeHandler onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("selvoProductBodyEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_edit = new BodyTextEdit(this);
    column->addWidget(m_edit, 1);

    const Theme& theme = RootScope::themeOf(this);
    ensureAllFontsLoaded();
    QFont font(QStringLiteral("Alexandria"));
    font.setPixelSize(16);
    m_edit->document()->setDefaultFont(font);
    m_edit->document()->setDocumentMargin(24);
    const bool dark = theme.colors.surface.lightness() < 128;
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Highlight, theme.colors.surfaceContainerHighest);
    p.setColor(QPalette::HighlightedText, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Base, theme.colors.surface);
    m_edit->setPalette(p);
    m_edit->setCursorWidth(3);
    m_edit->document()->setDefaultStyleSheet(QString());

    m_edit->headingColor = theme.colors.primary;
    fillTextDocument(*m_edit->document(), document, theme.colors.primary);
    m_edit->document()->clearUndoRedoStacks();
    m_edit->moveCursor(QTextCursor::Start);
    m_last = readTextDocument(*m_edit->document());

    m_toolbar = makeBodyToolbar(this);
    m_toolbar->hide();
    // The toolbar's buttons come before the text they format, though it floats at its foot.
    setReadingTabOrder(this, {{m_toolbar}, {m_edit}});
    m_edit->onTouched = [this] { setSelectionActive(true); };
    m_edit->onEditImage = [this](const QString& id) { editImage(id); };
    m_edit->onDeleteImage = [this](const QString& id) { deleteImage(id); };
    m_edit->installEventFilter(this);
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, &SelvoProductBodyEditor::documentChanged);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_edit->hasFocus())
            m_selectionActive = true;
        m_toolbar->setVisible(m_selectionActive);
        m_toolbar->render();
        placeToolbar();
        emit selectionChanged();
    });
    connect(m_edit, &QTextEdit::selectionChanged, this, [this] { m_toolbar->render(); });
}

SelvoProductBodyEditor::~SelvoProductBodyEditor() = default;

BodyDocument SelvoProductBodyEditor::document() const
{
    return readTextDocument(*m_edit->document());
}

std::optional<DocumentSelection> SelvoProductBodyEditor::selection() const
{
    if (!m_selectionActive)
        return std::nullopt;
    const QTextCursor c = m_edit->textCursor();
    QTextDocument* doc = m_edit->document();
    (void)readTextDocument(*doc);  // gives new blocks their ids
    auto at = [doc](int position) {
        const QTextBlock b = doc->findBlock(position);
        return DocumentPosition{blockIdOf(b), position - b.position()};
    };
    return DocumentSelection{at(c.anchor()), at(c.position())};
}

QTextEdit* SelvoProductBodyEditor::textEdit() const
{
    return m_edit;
}

QColor SelvoProductBodyEditor::headingColor() const
{
    return m_edit->headingColor;
}

QWidget* SelvoProductBodyEditor::toolbar() const
{
    return m_toolbar;
}

void SelvoProductBodyEditor::documentChanged()
{
    BodyDocument now = readTextDocument(*m_edit->document());
    if (sameContent(now, m_last))
        return;
    m_last = now;
    if (m_onChanged)
        m_onChanged(m_last);
    m_toolbar->render();
}

void SelvoProductBodyEditor::setSelectionActive(bool active)
{
    if (m_selectionActive == active)
        return;
    m_selectionActive = active;
    m_toolbar->setVisible(active);
    m_toolbar->render();
    placeToolbar();
    emit selectionChanged();
}

void SelvoProductBodyEditor::placeCaret(const QString& blockId, int offset)
{
    const QTextBlock b = textBlockOf(*m_edit->document(), blockId);
    if (!b.isValid())
        return;
    QTextCursor c(b);
    c.setPosition(b.position() + std::clamp(offset, 0, b.length() - 1));
    m_edit->setTextCursor(c);
    setSelectionActive(true);
    m_toolbar->render();
}

void SelvoProductBodyEditor::closeKeyboard()
{
    QTextCursor c = m_edit->textCursor();
    c.clearSelection();
    m_edit->setTextCursor(c);
    if (m_toolbar->isAncestorOf(QApplication::focusWidget())) {
        // Pressed by the keys: the focus goes back to the text, the toolbar hidden until the next key or click there.
        m_quietFocus = true;
        m_edit->setFocus(Qt::OtherFocusReason);
        m_quietFocus = false;
    } else {
        m_edit->clearFocus();
    }
    setSelectionActive(false);
}

bool SelvoProductBodyEditor::isStyleActive(InlineStyle style) const
{
    const auto s = selection();
    if (!s)
        return false;
    auto has = [style](const QTextCharFormat& f) {
        switch (style) {
        case InlineStyle::bold: return f.fontWeight() >= QFont::DemiBold;
        case InlineStyle::italics: return f.fontItalic();
        case InlineStyle::underline: return f.fontUnderline();
        case InlineStyle::strikethrough: return f.fontStrikeOut();
        case InlineStyle::code: return f.boolProperty(kCodeProperty);
        case InlineStyle::link: return f.isAnchor();
        }
        return false;
    };
    const QTextCursor c = m_edit->textCursor();
    if (!c.hasSelection())
        return has(m_edit->currentCharFormat());
    QTextCursor probe(m_edit->document());
    for (int pos = c.selectionStart(); pos < c.selectionEnd(); ++pos) {
        probe.setPosition(pos + 1);
        if (has(probe.charFormat()))
            return true;
    }
    return false;
}

void SelvoProductBodyEditor::toggleStyle(InlineStyle style)
{
    if (!selection())
        return;
    const bool on = !isStyleActive(style);
    QTextCharFormat f;
    switch (style) {
    case InlineStyle::bold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case InlineStyle::italics: f.setFontItalic(on); break;
    case InlineStyle::underline: f.setFontUnderline(on); break;
    case InlineStyle::strikethrough: f.setFontStrikeOut(on); break;
    case InlineStyle::code: f.setProperty(kCodeProperty, on); break;
    case InlineStyle::link: return;
    }
    m_edit->mergeCurrentCharFormat(f);  // the selection, or the next typed characters
    m_toolbar->render();
}

void SelvoProductBodyEditor::convertToHeading(int level)
{
    QTextCursor c = m_edit->textCursor();
    const BodyBlockKind k = kindOf(c.block());
    if (k == BodyBlockKind::image || k == BodyBlockKind::rule)
        return;
    c.beginEditBlock();
    resetBlockShape(c);
    QTextBlockFormat f = c.blockFormat();
    f.setHeadingLevel(level);
    c.setBlockFormat(f);
    setBlockFont(c, level, headingColor());
    c.endEditBlock();
    m_toolbar->render();
}

void SelvoProductBodyEditor::convertToParagraph()
{
    QTextCursor c = m_edit->textCursor();
    const bool wasHeading = c.blockFormat().headingLevel() > 0;
    c.beginEditBlock();
    resetBlockShape(c);
    if (wasHeading)
        setBlockFont(c, 0, headingColor());
    c.endEditBlock();
    m_toolbar->render();
}

void SelvoProductBodyEditor::convertToList(ListKind kind)
{
    QTextCursor c = m_edit->textCursor();
    const BodyBlockKind k = kindOf(c.block());
    if (k == BodyBlockKind::image || k == BodyBlockKind::rule)
        return;
    const bool wasHeading = c.blockFormat().headingLevel() > 0;
    c.beginEditBlock();
    resetBlockShape(c);
    if (wasHeading)
        setBlockFont(c, 0, headingColor());
    QTextListFormat lf;
    lf.setStyle(kind == ListKind::ordered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    lf.setIndent(1);
    c.createList(lf);
    c.endEditBlock();
    m_toolbar->render();
}

void SelvoProductBodyEditor::convertToBlockquote()
{
    QTextCursor c = m_edit->textCursor();
    const BodyBlockKind k = kindOf(c.block());
    if (k == BodyBlockKind::image || k == BodyBlockKind::rule)
        return;
    const bool wasHeading = c.blockFormat().headingLevel() > 0;
    c.beginEditBlock();
    resetBlockShape(c);
    if (wasHeading)
        setBlockFont(c, 0, headingColor());
    QTextBlockFormat f = c.blockFormat();
    applyQuoteShape(f);
    c.setBlockFormat(f);
    c.endEditBlock();
    m_toolbar->render();
}

void SelvoProductBodyEditor::convertToHr()
{
    QTextCursor c = m_edit->textCursor();
    if (kindOf(c.block()) != BodyBlockKind::paragraph || c.block().textList() || !c.block().text().isEmpty())
        return;
    c.beginEditBlock();
    turnIntoRule(c);
    c.endEditBlock();
    m_edit->setTextCursor(c);
    m_toolbar->render();
}

void SelvoProductBodyEditor::replaceDocument(const BodyDocument& document, const QString& caretBlock, int caretOffset)
{
    QTextCursor c(m_edit->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    resetBlockShape(c);
    c.setBlockCharFormat(QTextCharFormat());
    insertBlocks(c, document, headingColor());
    c.endEditBlock();
    placeCaret(caretBlock, caretOffset);
}

QCoro::Task<> SelvoProductBodyEditor::showInsertImageDialog()
{
    QPointer<SelvoProductBodyEditor> guard(this);
    m_savedSelection = selection();
    std::optional<QStringList> urls;
    if (m_picker) {
        auto picker = m_picker;
        urls = co_await picker(this);
    } else {
        MediaPickerOptions options;
        options.allowMultiSelect = true;
        options.allowCompression = true;
        options.initialPath = QString();
        options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                               QStringLiteral("gif"), QStringLiteral("webp")};
        const QString folder = QStringLiteral("/");
        const auto files = co_await showMediaPicker(this, folder, options);
        if (files) {
            urls = QStringList();
            for (const FileObject& f : *files)
                urls->push_back(QString::fromStdString(f.url()));
        }
    }
    if (!guard)
        co_return;
    if (urls)
        insertImages(*urls);
}

void SelvoProductBodyEditor::insertImages(const QStringList& urls)
{
    ImagesInsertion r = body::insertImages(document(), m_savedSelection, selection(), urls);
    for (const QString& error : r.errors)
        showRedMessage(this, error);
    if (r.selection)
        replaceDocument(r.document, r.selection->extent.blockId, r.selection->extent.offset);
}

void SelvoProductBodyEditor::deleteImage(const QString& blockId)
{
    QTextBlock b = textBlockOf(*m_edit->document(), blockId);
    if (!b.isValid())
        return;
    QTextCursor c(b);
    c.beginEditBlock();
    if (b.next().isValid()) {
        c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    } else if (b.previous().isValid()) {
        c.setPosition(b.previous().position() + b.previous().length() - 1);
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    } else {
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
    if (!b.previous().isValid() && !b.next().isValid())
        resetBlockShape(c);
    c.endEditBlock();
}

QCoro::Task<> SelvoProductBodyEditor::editImage(QString blockId)
{
    QPointer<SelvoProductBodyEditor> guard(this);
    const BodyDocument d = document();
    const Block* block = d.find(blockId);
    if (!block || !block->image())
        co_return;
    const QString current = block->image()->url;
    const QString folder = product_editor::productUploadFolder(blockId).value_or(QStringLiteral("products/draft"));
    std::optional<std::optional<QString>> chosen;
    if (m_updater) {
        auto updater = m_updater;
        chosen = co_await updater(this, current, folder);
    } else {
        chosen = co_await showImageUpdateDialog(this, current, folder, QStringLiteral("bodyImageField"));
    }
    if (!guard || !chosen)
        co_return;
    if (!*chosen) {
        deleteImage(blockId);
        co_return;
    }
    QTextBlock b = textBlockOf(*m_edit->document(), blockId);
    if (!b.isValid())
        co_return;
    // Same id and place, new address; alt text and size do not carry over.
    QTextCursor c(b);
    c.beginEditBlock();
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setObjectType(kImageObjectType);
    f.setProperty(kImageUrlProperty, **chosen);
    f.setProperty(kImageAltProperty, QString());
    f.setProperty(kImageIdProperty, blockId);
    c.insertText(QString(QChar::ObjectReplacementCharacter), f);
    c.endEditBlock();
}

void SelvoProductBodyEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToolbar();
}

bool SelvoProductBodyEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn && !m_quietFocus)
        setSelectionActive(true);
    return QWidget::eventFilter(watched, event);
}

void SelvoProductBodyEditor::placeToolbar()
{
    m_toolbar->setGeometry(0, height() - m_toolbar->height(), width(), m_toolbar->height());
    m_toolbar->raise();
}

}  // namespace selvo::ui
