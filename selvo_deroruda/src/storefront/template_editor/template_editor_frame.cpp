#include "selvo_deroruda/src/storefront/template_editor/template_editor_frame.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/drag_edge_scroll.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_bars.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_right_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/storefront/template_editor/mobile_editor_sheet.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace selvo::ui {

using template_doc::DragDropSession;
using template_doc::TemplateEditorController;

namespace {

constexpr int floatingBarMargin = 24;
constexpr int floatingBarNarrowLift = 56;
// The bands the bars float over, kept clear of the canvas: a card scrolled to
// stands between them. Under the floating bar and, when narrow, the sheet's peek.
constexpr int canvasBottomWide = 72;
constexpr int canvasBottomNarrow = 172;
constexpr int canvasPadding = 8;

// Lays out the canvas host's overlays whenever the host changes size.
class HostResizeWatcher final : public QObject {
public:
    HostResizeWatcher(QWidget* host, std::function<void()> onResize) : QObject(host), m_onResize(std::move(onResize))
    {
        host->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

}  // namespace

TemplateEditorFrame::TemplateEditorFrame(TemplateEditorController* controller, EditorTabController* tabs,
                                         bool showReset, std::optional<QUrl> previewUrl, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_tabs(tabs)
{
    setObjectName(QStringLiteral("templateEditorFrame"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    m_canvasHost = new QWidget(this);
    m_canvasHost->setObjectName(QStringLiteral("templateEditorCanvasHost"));
    // The kit's area: Tab leaving the canvas for its bars leaves it where it stood.
    m_canvas = new VerticalScrollArea(m_canvasHost);
    m_canvas->setObjectName(QStringLiteral("templateEditorCanvas"));
    m_canvasPadding = new QWidget;
    m_canvasPadding->setObjectName(QStringLiteral("templateEditorCanvasContent"));
    auto* padding = new QHBoxLayout(m_canvasPadding);
    padding->setContentsMargins(12, canvasPadding, 12, canvasPadding);
    m_canvas->setViewportMargins(0, appBarHeight, 0, canvasBottomWide);
    padding->addStretch(1);
    padding->addStretch(1);
    m_canvas->setWidget(m_canvasPadding);
    m_gradient = new ScrollGradientOverlay(m_canvas, 0.8);
    m_edgeScroll = new DragEdgeScroll(m_canvas);
    m_edgeScroll->setDragsInProgress(DragDropSession::activeDrags());
    connect(&DragDropSession::instance(), &DragDropSession::activeDragsChanged, m_edgeScroll,
            &DragEdgeScroll::setDragsInProgress);

    m_appBar = buildAppBar(showReset);
    m_floatingBar = new EditorFloatingBar(m_controller, std::move(previewUrl), m_canvasHost);
    connect(m_floatingBar, &EditorFloatingBar::hintChanged, this, &TemplateEditorFrame::placeOverlays,
            Qt::QueuedConnection);
    m_sheet = new MobileEditorSheet(m_controller, m_tabs, m_canvasHost);
    new HostResizeWatcher(m_canvasHost, [this] { placeOverlays(); });
    m_row->addWidget(m_canvasHost, 1);

    m_divider = new QWidget(this);
    m_divider->setObjectName(QStringLiteral("templateEditorDivider"));
    m_divider->setFixedWidth(1);
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_row->addWidget(m_divider);
    m_rightPanel = new EditorRightPanel(m_controller, m_tabs, this);
    m_rightPanel->setFixedWidth(rightPanelWidth);
    m_row->addWidget(m_rightPanel);
    m_rightPanel->hide();
    if (m_controller)  // the page name changes the floating bar's width
        connect(m_controller, &TemplateEditorController::changed, this, &TemplateEditorFrame::placeOverlays);
    // The bar floats over the canvas and the side panel stands beside both:
    // Tab reads the bar (actions added later too), the canvas, the floating
    // bar under it, then the panel.
    setReadingTabOrder(this, {{m_appBar}, {m_canvas}, {m_floatingBar}, {m_sheet}, {m_rightPanel}});
    retranslate();
}

TemplateEditorFrame::~TemplateEditorFrame() = default;

QWidget* TemplateEditorFrame::buildAppBar(bool showReset)
{
    auto* bar = new QWidget(m_canvasHost);
    bar->setObjectName(QStringLiteral("templateEditorAppBar"));
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(12, 6, 12, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    auto* backCard = new SelvoCard(bar);
    backCard->setObjectName(QStringLiteral("templateEditorBackCard"));
    auto* back = new QToolButton(backCard);
    back->setObjectName(QStringLiteral("templateEditorBack"));
    back->setAutoRaise(true);
    back->setIconSize(QSize(20, 20));
    connect(back, &QToolButton::clicked, this, &TemplateEditorFrame::backRequested);
    backCard->contentLayout()->setContentsMargins(2, 2, 2, 2);
    backCard->setChild(back);
    m_back = back;
    grid->addWidget(backCard, 0, 0, Qt::AlignLeading | Qt::AlignVCenter);

    m_nav = new TemplateEditorNav(m_controller, bar);
    grid->addWidget(m_nav, 0, 1, Qt::AlignCenter);

    m_actionCard = new SelvoCard(bar);
    m_actionCard->setObjectName(QStringLiteral("templateEditorActions"));
    auto* actions = new QWidget(m_actionCard);
    m_actions = new QHBoxLayout(actions);
    m_actions->setContentsMargins(6, 4, 6, 4);
    m_actions->setSpacing(6);
    if (showReset) {
        m_reset = new BusyButton(QString(), icons::rounded("restart_alt"), actions);
        m_reset->setObjectName(QStringLiteral("templateEditorReset"));
        m_reset->setProperty("variant", QStringLiteral("outlined"));
        connect(m_reset, &QPushButton::clicked, this, &TemplateEditorFrame::resetRequested);
        m_actions->addWidget(m_reset);
    }
    m_save = new BusyButton(QString(), icons::rounded("save"), actions);
    m_save->setObjectName(QStringLiteral("templateEditorSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    connect(m_save, &QPushButton::clicked, this, &TemplateEditorFrame::saveRequested);
    m_actions->addWidget(m_save);
    auto* card = static_cast<SelvoCard*>(m_actionCard);
    card->contentLayout()->setContentsMargins(0, 0, 0, 0);
    card->setChild(actions);
    grid->addWidget(m_actionCard, 0, 2, Qt::AlignTrailing | Qt::AlignVCenter);
    return bar;
}

void TemplateEditorFrame::setViewport(QWidget* viewport)
{
    auto* padding = static_cast<QHBoxLayout*>(m_canvasPadding->layout());
    if (m_viewport) {
        padding->removeWidget(m_viewport);
        delete m_viewport;
    }
    m_viewport = viewport;
    if (m_viewport) {
        m_viewport->setParent(m_canvasPadding);
        padding->insertWidget(1, m_viewport, 100);
    }
}

void TemplateEditorFrame::setPaneFactory(PaneFactory factory)
{
    m_paneFactory = factory;
    m_rightPanel->setPaneFactory(factory);
    m_sheet->setPaneFactory(std::move(factory));
}

void TemplateEditorFrame::insertAction(ActionPlace place, QWidget* button)
{
    QWidget* before = place == ActionPlace::beforeReset && m_reset ? static_cast<QWidget*>(m_reset) : m_save;
    button->setParent(m_actions->parentWidget());
    m_actions->insertWidget(m_actions->indexOf(before), button);
}

void TemplateEditorFrame::setBusy(EditorBusy busy)
{
    m_busy = busy;
    renderBusy();
    emit busyChanged();
}

void TemplateEditorFrame::renderBusy()
{
    const auto& t = builderTranslations(this).templateEditor();
    m_save->setEnabled(!m_busy.saving && !m_busy.publishing && m_controller);
    m_save->setBusy(m_busy.saving);
    // A narrow window keeps the actions' icons; their texts become tooltips.
    m_save->setText(m_wide ? t.save() : QString());
    m_save->setToolTip(t.save());
    if (m_reset) {
        const QString text = m_busy.resetting ? t.resetting() : t.reset();
        m_reset->setEnabled(!m_busy.resetting);
        m_reset->setBusy(m_busy.resetting);
        m_reset->setText(m_wide ? text : QString());
        m_reset->setToolTip(text);
    }
}

void TemplateEditorFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
}

bool TemplateEditorFrame::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        retranslate();
    if (event->type() == QEvent::Show)
        chooseLayout();
    return QWidget::event(event);
}

void TemplateEditorFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TemplateEditorFrame::retranslate()
{
    const auto& t = builderTranslations(this).templateEditor();
    const Theme& theme = RootScope::themeOf(this);
    static_cast<QToolButton*>(m_back)->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 20,
                                                         layoutDirection() == Qt::RightToLeft));
    static_cast<QToolButton*>(m_back)->setToolTip(t.back());
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(theme.dividerColor.name(QColor::HexArgb)));
    renderBusy();
}

void TemplateEditorFrame::chooseLayout()
{
    const QWidget* top = window();
    const bool wide = (top ? top->width() : width()) >= wideLayoutMinWidth;
    if (m_layoutChosen && wide == m_wide) {
        placeOverlays();
        return;
    }
    m_layoutChosen = true;
    m_wide = wide;
    m_divider->setVisible(wide);
    m_rightPanel->setActive(wide);
    m_sheet->setActive(!wide);
    m_canvas->setViewportMargins(0, appBarHeight, 0, wide ? canvasBottomWide : canvasBottomNarrow);
    renderBusy();
    placeOverlays();
}

void TemplateEditorFrame::placeOverlays()
{
    const QSize host = m_canvasHost->size();
    m_canvas->setGeometry(0, 0, host.width(), host.height());
    m_appBar->setGeometry(0, 0, host.width(), appBarHeight);
    const int barWidth = std::min(m_floatingBar->sizeHint().width(), std::max(0, host.width() - 2 * floatingBarMargin));
    const int lift = m_wide ? 0 : floatingBarNarrowLift;
    m_floatingBar->setGeometry((host.width() - barWidth) / 2,
                               host.height() - lift - floatingBarMargin - EditorFloatingBar::barHeight, barWidth,
                               EditorFloatingBar::barHeight);
    if (!m_wide)
        m_sheet->setAvailableHeight(host.height());
    // Raised only when out of order: a raise repaints the widget, and this runs on every change.
    std::vector<QWidget*> top{m_appBar, m_floatingBar};
    if (!m_wide)
        top.push_back(m_sheet);
    const QObjectList& stack = m_canvasHost->children();
    const auto last = std::find_if(stack.rbegin(), stack.rend(), [](QObject* o) { return o->isWidgetType(); });
    bool ordered = true;
    for (std::size_t i = 0; i + 1 < top.size(); ++i)
        ordered = ordered && stack.indexOf(top[i]) < stack.indexOf(top[i + 1]);
    if (!ordered || last == stack.rend() || *last != top.back())
        for (QWidget* widget : top)
            widget->raise();
}

}  // namespace selvo::ui
