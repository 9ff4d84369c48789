#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

QFrame* divider(const Theme& theme)
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4);")
                            .arg(theme.colors.outline.red())
                            .arg(theme.colors.outline.green())
                            .arg(theme.colors.outline.blue())
                            .arg(int(theme.colors.outline.alpha() * 0.1)));
    return line;
}

}  // namespace

FormDialog::FormDialog(Options options, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)),
      m_form(this, {.validate = m_options.validate,
                    .onErrors = m_options.onErrors,
                    .onSubmit = m_options.onSubmit,
                    .onSuccess =
                        [this](std::any value) {
                            if (m_options.popOnSuccess && Route::of(this))
                                closeRoute(std::move(value));
                            else if (m_edits)
                                m_edits->settle();
                        },
                    .onRendered =
                        [this] {
                            if (Route* route = Route::of(this); route && !m_fullscreen)
                                route->relayout();
                        }})
{
    setObjectName(QStringLiteral("formDialog"));
    if (!m_options.fields)
        m_options.fields = new QWidget;
    m_options.fields->setParent(this);
}

bool FormDialog::event(QEvent* e)
{
    if (e->type() == QEvent::Polish && !m_built && isPlacedInWindow(this))
        build();
    else if (e->type() == QEvent::LanguageChange && m_built)
        showTexts();
    return QWidget::event(e);
}

void FormDialog::build()
{
    m_built = true;
    const Theme& theme = RootScope::themeOf(this);
    const bool narrow = window()->width() < 600;
    m_fullscreen = m_options.asDialog && narrow && m_options.fullscreenOnMobile;

    // Body: the alert card, then the fields, scrolling.
    auto* bodyWidget = new QWidget;
    auto* body = new QVBoxLayout(bodyWidget);
    body->setContentsMargins(m_options.asDialog ? 20 : 0, 16, m_options.asDialog ? 20 : 0, 16);
    body->setSpacing(narrow ? 8 : 6);
    body->addWidget(m_form.makeAlert(theme));
    body->addWidget(m_options.fields);
    body->addStretch(1);
    auto* scroll = new VerticalScrollArea;
    scroll->setObjectName(QStringLiteral("formBody"));
    scroll->setWidget(bodyWidget);
    relayoutWithScrollContent(this, scroll);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    if (m_options.showCancelButton) {
        auto* cancel = m_cancel = new QPushButton;
        cancel->setObjectName(QStringLiteral("formDialogCancel"));
        cancel->setProperty("variant", QStringLiteral("text"));
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->requestDismiss();
        });
        buttons->addWidget(cancel);
    }
    auto* submit = m_submit = new BusyButton({}, m_options.submitIcon.isNull() ? icons::save() : m_options.submitIcon);
    submit->setObjectName(QStringLiteral("formDialogSubmit"));
    submit->setProperty("variant", QStringLiteral("tonal"));
    connect(submit, &QPushButton::clicked, this, &FormDialog::submit);
    buttons->addWidget(submit);
    m_form.setButton(submit);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    auto closeButton = [&] {
        auto* close = m_close = new QToolButton;
        close->setObjectName(QStringLiteral("formDialogClose"));
        close->setIcon(glyphIcon(icons::close(), theme.colors.onSurface, 20));
        close->setIconSize(QSize(20, 20));
        connect(close, &QToolButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->requestDismiss();
        });
        return close;
    };
    auto titleLabel = [&] {
        auto* label = m_title = new QLabel;
        label->setObjectName(QStringLiteral("formDialogTitle"));
        label->setWordWrap(!m_fullscreen);  // long titles (counts, event names) take a second line
        label->setFont(theme.text.titleMedium.withWeight(600).withSize(15).font());
        return label;
    };
    if (!m_options.asDialog) {
        column->setContentsMargins(0, 0, 0, 0);
        if (!m_options.title.isEmpty()) {
            QLabel* title = titleLabel();
            title->setContentsMargins(16, 14, 16, 10);  // clear of the panel's rounded corners
            column->addWidget(title);
        }
        column->addWidget(scroll, 1);
        buttons->setContentsMargins(16, 8, 16, 12);
        column->addLayout(buttons);
    } else if (m_fullscreen) {
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(8, 8, 16, 8);
        bar->addWidget(closeButton());
        bar->addWidget(titleLabel(), 1);
        column->addLayout(bar);
        column->addWidget(scroll, 1);
        column->addWidget(divider(theme));
        buttons->setContentsMargins(16, 12, 16, 12);
        column->addLayout(buttons);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        if (!m_options.title.isEmpty()) {
            auto* header = new QHBoxLayout;
            header->setContentsMargins(20, 14, 12, 14);
            header->addWidget(titleLabel(), 1);
            header->addWidget(closeButton());
            column->addLayout(header);
            column->addWidget(divider(theme));
        }
        column->addWidget(scroll, 1);
        column->addWidget(divider(theme));
        buttons->setContentsMargins(20, 12, 20, 12);
        column->addLayout(buttons);
        setMaximumSize(m_options.maxWidth, 600);
    }
    if (m_options.askBeforeLeavingEdits)
        m_edits = askBeforeLeavingTypedEdits(this, scroll, [this] { return status() == FutureStatus::inProgress; });
    showTexts();
}

void FormDialog::showTexts()
{
    const KitTexts& texts = RootScope::textsOf(this);
    const i18n::Translations& words = RootScope::translationsOf(this);
    if (m_title)
        m_title->setText(m_options.title.in(words));
    if (m_close)
        m_close->setToolTip(texts.cancel);
    if (m_cancel)
        m_cancel->setText(texts.cancel);
    m_submit->setText(m_options.submitLabel.isEmpty() ? texts.save : m_options.submitLabel.in(words));
}

QSize FormDialog::sizeHint() const
{
    if (!m_built && isPlacedInWindow(this))
        const_cast<FormDialog*>(this)->build();
    if (m_fullscreen)
        return window()->size();
    QSize s = QWidget::sizeHint();
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("formBody")); scroll && scroll->widget())
        s.setHeight(heightHoldingScrollContent(this, scroll));
    s.setWidth(std::max(s.width(), 460));
    return s.boundedTo(m_options.asDialog ? QSize(m_options.maxWidth, 600) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void FormDialog::paintEvent(QPaintEvent*)
{
    if (!m_options.asDialog)
        return;
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_fullscreen) {
        p.fillRect(rect(), theme.colors.surface);
        return;
    }
    const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 28);
    p.fillPath(shape, theme.colors.surface);
    p.setPen(QPen(timesOpacity(theme.colors.outline, 0.2), 1));
    p.drawPath(shape);
}

void FormDialog::closeRoute(std::optional<std::any> value)
{
    if (Route* route = Route::of(this)) {
        if (value)
            route->close(std::move(*value));
        else
            route->dismiss();
    }
}

int heightHoldingScrollContent(const QWidget* dialog, const QScrollArea* scroll)
{
    const QWidget* content = scroll->widget();
    const QLayout* layout = dialog->layout();
    // Wrapped texts around the body (a header's line) at the dialog's width, not at their hint's.
    const int across = dialog->isVisible() && dialog->width() > 0 ? dialog->width() : layout ? layout->totalSizeHint().width() : 0;
    const int whole = !layout                     ? dialog->height()
                      : layout->hasHeightForWidth() ? layout->totalHeightForWidth(across)
                                                    : layout->totalSizeHint().height();
    if (!content)
        return whole;
    const int chrome = whole - scroll->sizeHint().height();
    const int width = scroll->isVisible() && scroll->viewport()->width() > 0 ? scroll->viewport()->width()
                                                                              : content->sizeHint().width();
    const int body = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    return chrome + std::max(body, content->minimumSizeHint().height()) + 2;
}

namespace {

// Turns the scroll content's requests for another size into one relayout of
// the dialog's route on a later turn, once the rows are shown.
class ScrollContentWatch final : public QObject {
public:
    explicit ScrollContentWatch(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && !m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pending = false;
                    // Only a change of the wanted size lays out again, so a
                    // relayout that stirs the content does not loop.
                    const QSize wanted = m_dialog->sizeHint();
                    if (wanted == m_wanted)
                        return;
                    m_wanted = wanted;
                    if (Route* route = Route::of(m_dialog); route && !route->isCompleted())
                        route->relayout();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_dialog;
    QSize m_wanted;
    bool m_pending = false;
};

}  // namespace

void relayoutWithScrollContent(QWidget* dialog, QScrollArea* scroll)
{
    if (scroll->widget())
        scroll->widget()->installEventFilter(new ScrollContentWatch(dialog));
}

Route* openFormDialog(QWidget* context, FormDialog* dialog)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    const bool fullscreen = dialog->fullscreenIn(host->window()->width());
    auto* route = new DialogRoute(Route::Options{}, dialog, fullscreen ? QMargins() : QMargins(40, 24, 40, 24));
    route->setObjectName(QStringLiteral("formDialogRoute"));
    route->open(host);
    return route;
}

}  // namespace selvo::ui
