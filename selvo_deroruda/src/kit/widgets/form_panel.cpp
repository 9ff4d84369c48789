#include "selvo_deroruda/src/kit/widgets/form_panel.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The frame of the form: surface fill, radius 28, hairline outline.
class PanelFrame final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 28);
        p.fillPath(shape, theme.colors.surface);
        p.setPen(QPen(withOpacity(theme.dividerColor, theme.dividerColor.alphaF() * 0.1), 1));
        p.drawPath(shape);
    }
};

}  // namespace

FormPanel::FormPanel(Options options)
    : m_options(std::move(options)),
      m_form(this, {.validate = m_options.validate,
                    .onErrors = m_options.onErrors,
                    .onSubmit = m_options.onSubmit,
                    .clearErrorOnRetry = true,
                    .onSuccess =
                        [this](std::any) {
                            if (Route* r = Route::of(this))
                                r->dismiss();
                        }})
{
    setObjectName(QStringLiteral("formPanel"));
    if (!m_options.fields)
        m_options.fields = new QWidget;
    m_options.fields->setParent(this);
}

bool FormPanel::isDesktop() const
{
    return m_built ? m_side : shownAsSidePanel(this);
}

bool FormPanel::event(QEvent* e)
{
    if (e->type() == QEvent::Polish && !m_built && isPlacedInWindow(this))
        build();
    else if (e->type() == QEvent::LanguageChange && m_built)
        showTexts();
    return QWidget::event(e);
}

void FormPanel::build()
{
    m_built = true;
    const Theme& theme = RootScope::themeOf(this);
    // The shape follows the route's, which follows the window across the compact width.
    if (auto* adaptive = qobject_cast<AdaptiveRoute*>(Route::of(this)))
        connect(adaptive, &AdaptiveRoute::presentationChanged, this,
                [this](Presentation now) { dress(now == Presentation::sidePanel); });

    m_frame = new PanelFrame;
    m_frame->setObjectName(QStringLiteral("formPanelFrame"));
    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = m_title = new QLabel;
    title->setObjectName(QStringLiteral("formPanelTitle"));
    title->setFont(theme.text.titleMedium.withWeight(600).withSize(15).font());
    title->setContentsMargins(20, 18, 20, 18);
    column->addWidget(title);

    auto* bodyWidget = new QWidget;
    auto* body = new QVBoxLayout(bodyWidget);
    body->setContentsMargins(20, 16, 20, 16);
    body->setSpacing(12);
    body->addWidget(m_form.makeAlert(theme));
    body->addWidget(m_options.fields);
    body->addStretch(1);
    auto* scroll = new VerticalScrollArea;
    scroll->setWidget(bodyWidget);
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 12);
    footer->addStretch(1);
    auto* cancel = m_cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("formPanelCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Route* r = Route::of(this))
            r->requestDismiss();
    });
    footer->addWidget(cancel);
    auto* submit = m_submit = new BusyButton({}, icons::save());
    submit->setObjectName(QStringLiteral("formPanelSubmit"));
    submit->setProperty("variant", QStringLiteral("tonal"));
    connect(submit, &QPushButton::clicked, this, &FormPanel::submit);
    footer->addWidget(submit);
    m_form.setButton(submit);
    column->addLayout(footer);

    dress(shownAsSidePanel(this));
    if (m_options.askBeforeLeavingEdits)
        askBeforeLeavingTypedEdits(this, m_frame, [this] { return status() == FutureStatus::inProgress; });
    showTexts();
}

// The side panel has the close chip beside the frame, the sheet the drag handle above it.
void FormPanel::dress(bool side)
{
    m_side = side;
    if (side && !m_close) {
        const Theme& theme = RootScope::themeOf(this);
        auto* chip = m_close = new QToolButton(this);
        chip->setObjectName(QStringLiteral("formPanelClose"));
        chip->setIcon(glyphIcon(icons::close(), theme.colors.onSurface, 20));
        chip->setStyleSheet(QStringLiteral("QToolButton { background: rgba(%1,%2,%3,255); }")
                                .arg(theme.colors.surface.red())
                                .arg(theme.colors.surface.green())
                                .arg(theme.colors.surface.blue()));
        chip->setToolTip(RootScope::textsOf(this).close);
        connect(chip, &QToolButton::clicked, this, [this] {
            if (Route* r = Route::of(this))
                r->requestDismiss();
        });
    }
    if (!side && !m_handle)
        m_handle = new ButtomSheetHandler(this);
    layOutPanelFrame(this, m_frame, side, m_options.width.value_or(400), m_close, m_handle);
}

void FormPanel::showTexts()
{
    const KitTexts& texts = RootScope::textsOf(this);
    m_title->setText(m_options.title.in(RootScope::translationsOf(this)));
    m_cancel->setText(texts.cancel);
    m_submit->setText(texts.save);
    if (m_close)
        m_close->setToolTip(texts.close);
}

QSize FormPanel::sizeHint() const
{
    if (!m_built && isPlacedInWindow(this))
        const_cast<FormPanel*>(this)->build();
    if (isDesktop())
        return {m_options.width.value_or(400) + 24 + 38, window()->height()};
    return QWidget::sizeHint();
}

int FormPanel::heightForWidth(int width) const
{
    const int natural = layout() ? std::max(layout()->totalHeightForWidth(width), layout()->totalSizeHint().height())
                                 : 300;
    return std::min(std::max(natural, 320), int(window()->height() * 0.8));
}

void FormPanel::paintEvent(QPaintEvent*) {}

}  // namespace selvo::ui
