#include "selvo_deroruda/src/catalogue/product_body/body_toolbar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_body/body_editor.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>

#include <functional>
#include <map>

namespace selvo::ui {

using namespace body;

namespace {

// The floating toolbar: full width, 48 high, the buttons in a scrolling strip,
// a thin line and the hide-keyboard button.
class ToolbarStrip final : public BodyToolbar {
public:
    explicit ToolbarStrip(SelvoProductBodyEditor* editor) : BodyToolbar(editor), m_editor(editor)
    {
        setObjectName(QStringLiteral("bodyToolbar"));
        setFixedHeight(48);
        setAutoFillBackground(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(0);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidgetResizable(true);
        auto* strip = new QWidget(scroll);
        strip->setAutoFillBackground(false);
        m_strip = new QHBoxLayout(strip);
        m_strip->setContentsMargins(0, 0, 0, 0);
        m_strip->setSpacing(2);
        scroll->setWidget(strip);
        scroll->viewport()->setAutoFillBackground(false);
        row->addWidget(scroll, 1);
        auto* line = new QFrame(this);
        line->setFixedSize(1, 32);
        line->setStyleSheet(QStringLiteral("background: #D0D0D0;"));
        row->addWidget(line);
        m_hide = button(QStringLiteral("toolbarHideKeyboard"), icons::rounded("keyboard_hide"), [this] { m_editor->closeKeyboard(); });
        row->addWidget(m_hide);

        m_image = add(QStringLiteral("toolbarInsertImage"), icons::rounded("image"), [this] { m_editor->showInsertImageDialog(); });
        showTip(m_image, [](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().productBody().insertImage();
        }, editor);
        divider(true);
        m_bold = add(QStringLiteral("toolbarBold"), icons::rounded("format_bold"), [this] { m_editor->toggleStyle(InlineStyle::bold); });
        m_italics = add(QStringLiteral("toolbarItalics"), icons::rounded("format_italic"),
                        [this] { m_editor->toggleStyle(InlineStyle::italics); });
        m_underline = add(QStringLiteral("toolbarUnderline"), icons::rounded("format_underlined"),
                          [this] { m_editor->toggleStyle(InlineStyle::underline); });
        m_strike = add(QStringLiteral("toolbarStrikethrough"), icons::rounded("strikethrough_s"),
                       [this] { m_editor->toggleStyle(InlineStyle::strikethrough); });
        divider(false);
        m_h1 = add(QStringLiteral("toolbarHeading1"), icons::rounded("format_h1"), [this] { m_editor->convertToHeading(1); });
        m_h2 = add(QStringLiteral("toolbarHeading2"), icons::rounded("format_h2"), [this] { m_editor->convertToHeading(2); }, 18);
        divider(false);
        m_paragraph = add(QStringLiteral("toolbarParagraph"), icons::rounded("format_paragraph"), [this] { m_editor->convertToParagraph(); });
        divider(false);
        m_ordered = add(QStringLiteral("toolbarOrderedList"), icons::rounded("format_list_numbered"),
                        [this] { m_editor->convertToList(ListKind::ordered); });
        m_unordered = add(QStringLiteral("toolbarUnorderedList"), icons::rounded("format_list_bulleted"),
                          [this] { m_editor->convertToList(ListKind::unordered); });
        divider(false);
        m_quote = add(QStringLiteral("toolbarBlockquote"), icons::rounded("format_quote"), [this] { m_editor->convertToBlockquote(); });
        m_rule = add(QStringLiteral("toolbarHorizontalRule"), icons::rounded("horizontal_rule"), [this] { m_editor->convertToHr(); });
        m_strip->addStretch(1);
    }

    void render() override
    {
        const auto selection = m_editor->selection();
        const ToolbarEnabling e = toolbarEnabling(m_editor->document(), selection);
        // The platform's light or dark setting colours the bar, not the app's theme.
        const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
        const Theme& theme = RootScope::themeOf(this);
        QPalette p = palette();
        p.setColor(QPalette::Window, theme.colors.surfaceContainer);
        setPalette(p);
        const QColor on = dark ? QColor(Qt::white) : QColor(Qt::black);
        QColor off = on;
        off.setAlphaF(0.5);
        auto set = [&](QToolButton* b, bool enabled, bool active = false) {
            b->setEnabled(enabled);
            const QColor color = active ? theme.colors.primary : (enabled ? on : off);
            const auto& [glyph, size] = m_glyphs.at(b);
            b->setIcon(glyphIcon(glyph, color, size));
            b->setProperty("active", active);
        };
        set(m_image, e.insertImage);
        set(m_bold, e.styles, e.styles && m_editor->isStyleActive(InlineStyle::bold));
        set(m_italics, e.styles, e.styles && m_editor->isStyleActive(InlineStyle::italics));
        set(m_underline, e.styles, e.styles && m_editor->isStyleActive(InlineStyle::underline));
        set(m_strike, e.styles, e.styles && m_editor->isStyleActive(InlineStyle::strikethrough));
        set(m_h1, e.heading1);
        set(m_h2, e.heading2);
        set(m_paragraph, e.paragraph);
        set(m_ordered, e.orderedList);
        set(m_unordered, e.unorderedList);
        set(m_quote, e.blockquote);
        set(m_rule, e.horizontalRule);
        set(m_hide, true);
    }

private:
    QToolButton* button(const QString& name, const Glyph& glyph, std::function<void()> action, int size = 22)
    {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setFixedSize(40, 40);
        b->setIconSize(QSize(size, size));
        m_glyphs.emplace(b, std::pair(glyph, size));
        setTextToolbarButton(b);  // Tab reaches it, a click leaves the caret in the text
        // A press on it gives the focus to the route around the page (Qt's click
        // focus goes to the nearest parent that takes it): the text takes it back
        // first, so what the button opens returns there and typing goes on. Pressed
        // by the keys (Space, Enter), the button keeps the focus.
        connect(b, &QToolButton::clicked, this, [this, b, action = std::move(action)] {
            if (!b->hasFocus())
                m_editor->textEdit()->setFocus(Qt::OtherFocusReason);
            action();
        });
        return b;
    }
    QToolButton* add(const QString& name, const Glyph& glyph, std::function<void()> action, int size = 22)
    {
        QToolButton* b = button(name, glyph, std::move(action), size);
        m_strip->addWidget(b);
        return b;
    }
    void divider(bool wide)
    {
        auto* d = new QFrame(this);
        d->setFixedSize(wide ? 9 : 1, 24);
        if (wide)
            d->setStyleSheet(QStringLiteral("border-left: 1px solid #D0D0D0; margin-left: 4px;"));
        m_strip->addWidget(d);
    }

    SelvoProductBodyEditor* m_editor;
    QHBoxLayout* m_strip;
    std::map<const QToolButton*, std::pair<Glyph, int>> m_glyphs;
    QToolButton *m_image, *m_bold, *m_italics, *m_underline, *m_strike, *m_h1, *m_h2, *m_paragraph, *m_ordered,
        *m_unordered, *m_quote, *m_rule, *m_hide;
};

}  // namespace

BodyToolbar* makeBodyToolbar(SelvoProductBodyEditor* editor)
{
    return new ToolbarStrip(editor);
}

}  // namespace selvo::ui
