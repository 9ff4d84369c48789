#include "selvo_deroruda/src/kit/core/theme.h"

#include "selvo_deroruda/src/kit/core/kit_style.h"

#include <QPalette>

namespace selvo::ui {

namespace {

QString css(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// A file in the sheet, quoted: the user's cache folder holds the user's name,
// and Qt refuses the whole sheet over an "é", "ج" or "(" in an unquoted url.
QString cssUrl(const QString& path)
{
    QString escaped = path;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("url(\"%1\")").arg(escaped);
}

}  // namespace

QColor Theme::linkColor() const
{
    // The grounds of one scheme lie on one side of the text, so each pass only takes it further the same way.
    QColor link = colors.primary;
    for (const QColor& ground : {scaffoldBackground, cardColor, colors.surface})
        link = readableOn(link, ground, colors.surface);
    return link;
}

QPalette Theme::palette() const
{
    const ColorScheme& c = colors;
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, scaffoldBackground);
        p.setColor(group, QPalette::WindowText, c.onSurface);
        p.setColor(group, QPalette::Base, cardColor);
        p.setColor(group, QPalette::AlternateBase, c.surfaceContainerLow);
        p.setColor(group, QPalette::Text, c.onSurface);
        p.setColor(group, QPalette::Button, c.surfaceContainerHigh);
        p.setColor(group, QPalette::ButtonText, c.onSurface);
        p.setColor(group, QPalette::BrightText, c.error);
        p.setColor(group, QPalette::Highlight, c.primary);
        p.setColor(group, QPalette::HighlightedText, c.onPrimary);
        p.setColor(group, QPalette::ToolTipBase, c.inverseSurface);
        p.setColor(group, QPalette::ToolTipText, c.onInverseSurface);
        p.setColor(group, QPalette::PlaceholderText, c.onSurfaceVariant);
        p.setColor(group, QPalette::Link, linkColor());
        p.setColor(group, QPalette::LinkVisited, linkColor());
        p.setColor(group, QPalette::Light, c.surfaceBright);
        p.setColor(group, QPalette::Midlight, c.surfaceContainer);
        p.setColor(group, QPalette::Mid, c.outline);
        p.setColor(group, QPalette::Dark, c.outlineVariant);
        p.setColor(group, QPalette::Shadow, c.shadow);
    }
    const QColor disabled = withOpacity(c.onSurface, 0.38);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Window, scaffoldBackground);
    p.setColor(QPalette::Disabled, QPalette::Base, cardColor);
    p.setColor(QPalette::Disabled, QPalette::Button, c.surfaceContainer);
    return p;
}

// Stock widgets take the kit's shapes and colours from this sheet; buttons pick
// their style with the dynamic property "variant" (filled, tonal, outlined, text).
QString Theme::styleSheet() const
{
    const ColorScheme& c = colors;
    const QString disabledFill = css(withOpacity(c.onSurface, 0.12));
    const QString disabledText = css(withOpacity(c.onSurface, 0.38));
    // The seed's own colour on its pale tint reads faint, as a disabled button does: darkened until it reads.
    const QString tonalText = css(readableOn(c.onSecondaryContainer, c.secondaryContainer, c.surface));
    // So does a light seed drawn plain on the surface (outlined and text buttons).
    const QString plainText = css(readableOn(c.primary, c.surface, c.surface));
    QString s;
    s += QStringLiteral(
             // The 40 of height comes from KitStyle::polish, so that a button given its own height keeps it.
             // An aligned label keeps the icon and the label together, centred, in reading order (the
             // stock placement puts a right-to-left label at the far edge).
             "QPushButton { padding: 0px 16px; border-radius: 20px; border: none; text-align: center;"
             " background: %1; color: %2; }\n"
             "QPushButton:hover { background: %3; }\n"
             "QPushButton:disabled { background: %4; color: %5; }\n")
             .arg(css(c.secondaryContainer), tonalText,
                  css(lerp(c.secondaryContainer, c.onSecondaryContainer, 0.08)), disabledFill, disabledText);
    s += QStringLiteral(
             "QPushButton[variant=\"filled\"] { background: %1; color: %2; }\n"
             "QPushButton[variant=\"filled\"]:hover { background: %3; }\n"
             "QPushButton[variant=\"filled\"]:disabled { background: %4; color: %5; }\n")
             .arg(css(c.primary), css(c.onPrimary), css(lerp(c.primary, c.onPrimary, 0.08)), disabledFill,
                  disabledText);
    s += QStringLiteral(
             "QPushButton[variant=\"tonal\"] { background: %1; color: %2; }\n"
             "QPushButton[variant=\"tonal\"]:disabled { background: %3; color: %4; }\n")
             .arg(css(c.secondaryContainer), tonalText, disabledFill, disabledText);
    s += QStringLiteral(
             "QPushButton[variant=\"outlined\"] { background: %1; color: %2; border: 1px solid %3; }\n"
             "QPushButton[variant=\"outlined\"]:hover { background: %4; }\n"
             "QPushButton[variant=\"outlined\"]:disabled { background: transparent; color: %5; }\n")
             .arg(css(withAlpha(c.surface, 100)), plainText, css(withOpacity(c.outlineVariant, 0.5)),
                  css(withOpacity(c.primary, 0.08)), disabledText);
    s += QStringLiteral(
             "QPushButton[variant=\"text\"] { background: transparent; color: %1; padding: 0px 12px; }\n"
             "QPushButton[variant=\"text\"]:hover { background: %2; }\n"
             "QPushButton[variant=\"text\"]:disabled { background: transparent; color: %3; }\n")
             .arg(plainText, css(withOpacity(c.primary, 0.08)), disabledText);
    s += QStringLiteral(
             "QToolButton { min-width: 38px; min-height: 38px; max-width: 38px; max-height: 38px;"
             " border-radius: 19px; border: none; background: transparent; padding: 0px; }\n"
             "QToolButton:hover { background: %1; }\n"
             // A field's own icon buttons keep their natural size, centred in the field.
             "QLineEdit QToolButton { min-width: 0px; min-height: 0px; max-width: 16777215px;"
             " max-height: 16777215px; border-radius: 0px; background: transparent; }\n"
             // A calendar's month and year buttons are as wide as their names.
             "QCalendarWidget QToolButton { min-width: 0px; max-width: 16777215px; padding: 0px 6px; }\n")
             .arg(css(withOpacity(c.onSurface, 0.08)));
    s += QStringLiteral(
             "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: %1; color: %2;"
             " border: 1px solid %3; border-radius: 14px; padding: 8px 12px; }\n"
             "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid %4; }\n"
             "QLineEdit:disabled { border: 1px solid %5; }\n"
             "QLineEdit[invalid=\"true\"] { border: 1px solid %6; }\n"
             // The text field inside a number box or an editable drop-down is its box's text: the
             // box's padding and frame around it already (a second padding pushed it to the top).
             "QAbstractSpinBox QLineEdit, QComboBox QLineEdit, QAbstractSpinBox QLineEdit:focus,"
             " QComboBox QLineEdit:focus, QAbstractSpinBox QLineEdit:disabled, QComboBox QLineEdit:disabled"
             " { background: transparent; border: none; border-radius: 0px; padding: 0px; }\n")
             .arg(css(withOpacity(c.outlineVariant, 0.12)), css(c.onSurface), css(withOpacity(c.outlineVariant, 0.5)),
                  css(seed.isValid() ? seed : c.primary), css(withOpacity(c.outlineVariant, 0.3)), css(c.error));
    // The drop-down's arrow sits inside the rounded end (the stock button draws a
    // square segment over it), mirrored to the left end right to left.
    s += QStringLiteral(
             "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 28px;"
             " border: none; background: transparent; }\n"
             "QComboBox::down-arrow { image: %1; width: 16px; height: 16px; }\n"
             "QComboBox::down-arrow:disabled { image: %2; }\n")
             .arg(cssUrl(dropDownArrowImage(c.onSurfaceVariant)), cssUrl(dropDownArrowImage(withOpacity(c.onSurface, 0.38))));
    // Tabs: flat labels in the muted colour, the selected one in the primary
    // colour over a thick primary indicator along the bar's bottom.
    s += QStringLiteral(
             "QTabBar::tab { background: transparent; color: %1; border: none;"
             " border-bottom: 3px solid transparent; padding: 10px 16px; min-height: 22px; font-weight: 500; }\n"
             "QTabBar::tab:hover { background: %2; }\n"
             "QTabBar::tab:selected { color: %3; border-bottom: 3px solid %3; font-weight: 600; }\n"
             "QTabBar::tab:disabled { color: %4; }\n")
             .arg(css(c.onSurfaceVariant), css(withOpacity(c.onSurface, 0.06)), css(c.primary), disabledText);
    s += QStringLiteral(
             "QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }\n"
             "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0px; }\n"
             "QScrollBar::handle { background: %1; border-radius: 4px; min-height: 24px; min-width: 24px; }\n"
             "QScrollBar::handle:hover { background: %2; }\n"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }\n"
             "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
             .arg(css(withAlpha(c.tertiary, 50)), css(c.primary));
    // The editor's compact text boxes and drop-downs (editorFieldLook). Last, so
    // that they win over the stock boxes' focus, disabled and invalid borders.
    s += QStringLiteral(
             "QLineEdit[editorField=\"true\"], QPlainTextEdit[editorField=\"true\"], QComboBox[editorField=\"true\"]"
             " { font-size: 13px; background: %1; border: 1.5px solid transparent; border-radius: 6px; padding: 6px 8px; }\n"
             "QLineEdit[editorField=\"true\"]:focus, QPlainTextEdit[editorField=\"true\"]:focus,"
             " QComboBox[editorField=\"true\"]:focus { border-color: %2; }\n"
             "QComboBox[editorField=\"true\"]::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
             " border: none; background: transparent; width: 20px; }\n"
             "QComboBox[editorField=\"true\"]::down-arrow { image: %3; width: 14px; height: 14px; }\n")
             .arg(cssRgba(withOpacity(c.surfaceContainerHighest, 0.5)), cssRgba(withOpacity(c.primary, 0.5)),
                  cssUrl(dropDownArrowImage(c.onSurfaceVariant)));
    s += QStringLiteral(
             "QToolTip { background: %1; color: %2; border: none; padding: 4px 8px; border-radius: 4px; }\n"
             "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }\n")
             .arg(css(c.inverseSurface), css(c.onInverseSurface));
    return s;
}

}  // namespace selvo::ui
