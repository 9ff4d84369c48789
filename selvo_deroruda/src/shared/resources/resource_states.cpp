#include "selvo_deroruda/src/shared/resources/resource_states.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// A large glyph in a theme colour, read at paint time.
class StateGlyph final : public QWidget {
public:
    StateGlyph(Glyph glyph, bool error, QWidget* parent) : QWidget(parent), m_glyph(std::move(glyph)), m_error(error)
    {
        setFixedSize(56, 56);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter painter(this);
        QColor color = m_error ? theme.colors.error : theme.colors.onSurfaceVariant;
        if (!m_error)
            color.setAlphaF(0.6);
        paintGlyph(painter, rect(), m_glyph, color, 48);
    }

private:
    Glyph m_glyph;
    bool m_error;
};

QVBoxLayout* centredColumn(QWidget* box)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(8);
    column->addStretch(1);
    return column;
}

QLabel* centredText(const QString& text, QWidget* parent, bool muted)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (muted) {
        QPalette palette = label->palette();
        QColor color = RootScope::themeOf(parent).colors.onSurfaceVariant;
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

QWidget* makeResourceErrorState(std::function<void()> onRetry, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("resourceErrorState"));
    QVBoxLayout* column = centredColumn(box);
    column->addWidget(new StateGlyph(icons::errorOutline(), true, box), 0, Qt::AlignHCenter);
    column->addWidget(centredText(resourceTexts(parent).failedToLoadData(), box, false));
    auto* retry = new QPushButton(resourceTexts(parent).retry(), box);
    retry->setObjectName(QStringLiteral("resourceRetryButton"));
    retry->setProperty("variant", QStringLiteral("filled"));
    QObject::connect(retry, &QPushButton::clicked, box, [onRetry = std::move(onRetry)] { onRetry(); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QWidget* makeResourceEmptyState(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("resourceEmptyState"));
    QVBoxLayout* column = centredColumn(box);
    column->addWidget(new StateGlyph(icons::rounded("inbox"), false, box), 0, Qt::AlignHCenter);
    auto* title = centredText(resourceTexts(parent).noItemsFound(), box, false);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    column->addWidget(title);
    column->addWidget(centredText(resourceTexts(parent).tryAdjustingFilters(), box, true));
    column->addStretch(1);
    return box;
}

QWidget* makeResourceLoadingState(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("resourceLoadingState"));
    QVBoxLayout* column = centredColumn(box);
    column->addWidget(new SelvoAnimatedLogo(box), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

}  // namespace selvo::ui
