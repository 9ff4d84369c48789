#include "selvo_deroruda/src/counter/wallet/payment_wizard_parts.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::wizard_parts {

namespace {

// Texts of any script start at the start edge of the wizard.
Qt::Alignment startAlignment(const QWidget* parent)
{
    return parent->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft | Qt::AlignAbsolute;
}

QWidget* tintedBox(QWidget* parent, QVBoxLayout** column)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("wizardBox"));
    box->setStyleSheet(QStringLiteral("QFrame#wizardBox { background: %1; border-radius: 12px; }")
                           .arg(withOpacity(theme.colors.primaryContainer, 0.45).name(QColor::HexArgb)));
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(12, 12, 12, 12);
    (*column)->setSpacing(8);
    return box;
}

}  // namespace

QPushButton* button(const QString& text, const char* variant, const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setProperty("variant", QString::fromLatin1(variant));
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QWidget* header(const QString& title, bool backEnabled, std::function<void()> onBack, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QWidget(parent);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    auto* back = new QToolButton(row);
    back->setObjectName(QStringLiteral("wizardBack"));
    back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 22,
                            row->layoutDirection() == Qt::RightToLeft));
    back->setAutoRaise(true);
    back->setEnabled(backEnabled);
    QObject::connect(back, &QToolButton::clicked, row, [onBack = std::move(onBack)] { onBack(); });
    box->addWidget(back);
    auto* text = new QLabel(title, row);
    text->setFont(theme.text.titleMedium.withWeight(700).font());
    text->setWordWrap(true);
    box->addWidget(text, 1);
    return row;
}

QWidget* label(const QString& text, QWidget* parent, bool bold, double size)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setAlignment(startAlignment(parent) | Qt::AlignVCenter);
    TextStyle style = bold ? theme.text.titleSmall.withWeight(700) : theme.text.bodyMedium;
    if (size > 0)
        style = style.withSize(size);
    l->setFont(style.font());
    return l;
}

QWidget* summaryBox(const std::vector<SummaryRow>& rows, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    QVBoxLayout* column = nullptr;
    QWidget* box = tintedBox(parent, &column);
    box->setObjectName(QStringLiteral("wizardBox"));
    for (const auto& row : rows) {
        auto* line = new QWidget(box);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(row.label, line);
        name->setFont(theme.text.bodyMedium.font());
        auto* value = new QLabel(row.value, line);
        value->setFont(row.prominent ? theme.text.titleLarge.withWeight(700).font()
                                     : theme.text.bodyMedium.withWeight(600).font());
        h->addWidget(name);
        h->addWidget(value);
        h->addStretch(1);
        column->addWidget(line);
    }
    return box;
}

QWidget* infoBox(const QString& title, const QStringList& lines, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* box = tintedBox(parent, &column);
    column->addWidget(label(title, box, true));
    for (const auto& line : lines)
        column->addWidget(label(line, box));
    return box;
}

QWidget* errorBox(const QString& text, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("wizardError"));
    box->setStyleSheet(QStringLiteral("QFrame#wizardError { background: %1; border-radius: 12px; }")
                           .arg(theme.colors.errorContainer.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(new GlyphView(icons::rounded("error"), theme.colors.onErrorContainer, 20, box), 0, Qt::AlignTop);
    auto* message = new QLabel(text, box);
    message->setObjectName(QStringLiteral("wizardErrorText"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onErrorContainer.name()));
    row->addWidget(message, 1);
    return box;
}

QWidget* buttonRow(QWidget* start, QWidget* end, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 8, 0, 0);
    box->setSpacing(12);
    box->addWidget(start, 1);
    box->addWidget(end, 1);
    return row;
}

}  // namespace selvo::ui::wizard_parts
