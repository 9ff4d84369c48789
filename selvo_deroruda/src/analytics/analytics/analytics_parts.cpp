#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui::analytics {

const i18n::TranslationsAppDashboardSectionsStatisticsAnalyticsAr& analyticsTexts(const i18n::Translations& texts)
{
    return texts.app().dashboard().sections().statistics().analytics();
}

const i18n::TranslationsAppDashboardSectionsStatisticsAnalyticsAr& analyticsTexts(const QObject* view)
{
    return analyticsTexts(RootScope::translationsOf(view));
}

HeaderCard::HeaderCard(const char* glyph, Wording title, QWidget* parent) : SelvoCard(parent)
{
    auto* layout = contentLayout();
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(12);
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new GlyphView(icons::rounded(glyph), RootScope::themeOf(this).colors.primary, 22, m_header));
    m_title = makeLabel(QString(), 16, 700, {}, m_header);
    showWording(m_title, std::move(title), parent);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    row->addWidget(m_title, 1);
    layout->addWidget(m_header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    layout->addLayout(m_body);
}

namespace {

// A label whose start-aligned text follows the layout direction rather than
// the direction of its own text (figures and Arabic texts in either layout).
class LeadingLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange)
            follow();
    }
    void showEvent(QShowEvent* event) override
    {
        follow();
        QLabel::showEvent(event);
    }

private:
    void follow()
    {
        const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
        if (horizontal & (Qt::AlignHCenter | Qt::AlignJustify))
            return;
        setAlignment(Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft)
                     | (alignment() & Qt::AlignVertical_Mask));
    }
};

}  // namespace

QLabel* makeLabel(const QString& text, int pixels, int weight, const QColor& color, QWidget* parent)
{
    auto* label = new LeadingLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

QWidget* makeMessage(const char* glyph, const QColor& glyphColor, Wording text, const QColor& textColor,
                     QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(8);
    column->addStretch();
    column->addWidget(new GlyphView(icons::rounded(glyph), glyphColor, 48, box), 0, Qt::AlignHCenter);
    auto* label = makeLabel(QString(), 14, 500, textColor, box);
    showWording(label, std::move(text), parent);
    label->setObjectName(QStringLiteral("messageText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addStretch();
    return box;
}

QWidget* fixedHeight(QWidget* child, int height, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setFixedHeight(height);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    child->setParent(box);
    layout->addWidget(child);
    return box;
}

void discard(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

}  // namespace selvo::ui::analytics
