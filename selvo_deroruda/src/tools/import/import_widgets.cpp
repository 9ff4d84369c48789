#include "selvo_deroruda/src/tools/import/import_widgets.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/cross_fade.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui::import {

bool isCompact(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    return window && window->width() < kCompactWidth;
}

QString priceText(const Number& price, const QString& suffix)
{
    return QString::fromStdString(price.toString()) + QLatin1Char(' ') + suffix;
}

const i18n::TranslationsAppGeneralImportAr& importTexts(const QWidget* view)
{
    return RootScope::translationsOf(view).app().general().import();
}

Wording importText(const QString& (i18n::TranslationsAppGeneralImportAr::*text)() const)
{
    return [text](const i18n::Translations& t) { return (t.app().general().import().*text)(); };
}

QLabel* importLabel(const QString& text, int pixelSize, int weight, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setWordWrap(true);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

QWidget* centredCard(QWidget* content, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 16, 16, 16);
    auto* card = new SelvoCard(holder);
    card->setMaximumWidth(600);
    card->contentLayout()->setContentsMargins(24, 24, 24, 24);
    card->setChild(content);
    row->addStretch();
    row->addWidget(card, 1);
    row->addStretch();
    return holder;
}

QLabel* importCaption(const Wording& text, int pixelSize, int weight, const QColor& color, QWidget* parent,
                      const QWidget* textsFrom)
{
    QLabel* label = importLabel(QString(), pixelSize, weight, color, parent);
    showWording(label, text, textsFrom ? textsFrom : parent);
    return label;
}

QWidget* waitingCard(const Wording& text, QWidget* parent, const Wording& detail)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(16);
    auto* logo = new SelvoAnimatedLogo(SelvoAnimatedLogo::Options{}, column);
    logo->setFixedSize(64, 64);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    auto* line = importCaption(text, 16, 700, RootScope::themeOf(parent).colors.primary, column, parent);
    line->setAlignment(Qt::AlignCenter);
    line->setObjectName(QStringLiteral("waitingText"));
    layout->addWidget(line);
    if (!detail.isEmpty()) {
        auto* more = importCaption(detail, 14, 400, {}, column, parent);
        more->setAlignment(Qt::AlignCenter);
        layout->addWidget(more);
        auto* bar = new QProgressBar(column);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        layout->addWidget(bar);
    }
    auto* card = centredCard(column, parent);
    card->setObjectName(QStringLiteral("waitingCard"));
    return card;
}

QWidget* messageCard(const Glyph& glyph, const QColor& color, const Wording& title, const Wording& text, QWidget* parent)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(12);
    layout->addWidget(new GlyphView(glyph, color, 48, column), 0, Qt::AlignHCenter);
    auto* heading = importCaption(title, 18, 700, color, column, parent);
    heading->setAlignment(Qt::AlignCenter);
    heading->setObjectName(QStringLiteral("messageTitle"));
    layout->addWidget(heading);
    auto* line = importCaption(text, 14, 400, RootScope::themeOf(parent).colors.onSurfaceVariant, column, parent);
    line->setAlignment(Qt::AlignCenter);
    line->setObjectName(QStringLiteral("messageText"));
    line->setTextFormat(Qt::PlainText);
    layout->addWidget(line);
    return centredCard(column, parent);
}

Route* askImportConfirmation(QWidget* context, const Wording& question, const Wording& note,
                             std::function<void()> onConfirm)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* message = new QWidget;
    auto* column = new QVBoxLayout(message);
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = importLabel({}, 15, 500, {}, message);
    first->setObjectName(QStringLiteral("confirmQuestion"));
    first->setTextFormat(Qt::PlainText);
    showWording(first, question, context);
    auto* second = importLabel({}, 13, 400, theme.colors.onSurfaceVariant, message);
    second->setObjectName(QStringLiteral("confirmNote"));
    showWording(second, note, context);
    column->addWidget(first);
    column->addWidget(second);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("importConfirmCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* confirm = importButton({}, icons::rounded("check"), true);
    confirm->setObjectName(QStringLiteral("importConfirmConfirm"));
    showWording(confirm, kitWording(&KitTexts::confirm), context);
    const Wording title = [](const i18n::Translations& t) { return t.app().general().import().steps().confirmImport(); };
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("info"), title, theme.colors.primary,
                                               QStringLiteral("dialogTitle")),
                                  message, {cancel, confirm});
    confirm->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, route, [route, onConfirm = std::move(onConfirm)] {
        if (route->isCompleted())
            return;
        route->close(true);
        if (onConfirm)
            onConfirm();
    });
    return route;
}

WizardActionBar::WizardActionBar(QWidget* parent) : QWidget(parent), m_row(new QWidget(this)), m_spacer(new QWidget(this))
{
    setObjectName(QStringLiteral("wizardActionBar"));
    m_spacer->setFixedSize(88, 1);
    m_spacer->setObjectName(QStringLiteral("leadingSpace"));
    m_row->setObjectName(QStringLiteral("wizardActionRow"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    outer->addWidget(m_row, 100);
    outer->addStretch();
    m_row->setMaximumWidth(1200);
    arrange();
}

void WizardActionBar::addLeading(QWidget* leading)
{
    leading->setParent(m_row);
    leading->hide();
    m_leading.append(leading);
}

void WizardActionBar::setLeading(QWidget* leading)
{
    if (m_current == leading && m_row->layout())
        return;
    m_current = leading;
    arrange();
}

void WizardActionBar::setStacked(bool stacked)
{
    if (m_stacked == stacked)
        return;
    m_stacked = stacked;
    arrange();
}

void WizardActionBar::setPrimary(QWidget* primary)
{
    m_primary = primary;
    primary->setParent(m_row);
    arrange();
}

void WizardActionBar::arrange()
{
    delete m_row->layout();
    for (QWidget* w : m_leading)
        w->setVisible(w == m_current);
    m_spacer->setParent(m_row);
    m_spacer->setVisible(!m_current);
    QWidget* leading = m_current ? m_current : m_spacer;
    const bool compact = isCompact(this);
    const int pad = compact ? 12 : 16;
    if (m_stacked) {
        auto* column = new QVBoxLayout(m_row);
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(8);
        column->addWidget(leading);
        if (m_primary)
            column->addWidget(m_primary);
    } else {
        auto* row = new QHBoxLayout(m_row);
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(12);
        row->addWidget(leading);
        row->addStretch();
        if (m_primary)
            row->addWidget(m_primary);
    }
}

void WizardActionBar::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF box = QRectF(rect()).adjusted(0, 6, 0, 0);
    shape.addRoundedRect(box.adjusted(0, 0, 0, 20), 16, 16);
    paintShadow(painter, shape, 4, theme.colors.shadow);
    painter.fillPath(shape, theme.colors.surface);
}

ImportWizardFrame::ImportWizardFrame(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = importTitleBar(title, this);
    column->addWidget(m_title);
    m_stepHost = new QVBoxLayout;
    column->addLayout(m_stepHost, 1);
    m_bar = new WizardActionBar(this);
    column->addWidget(m_bar);
    // Each step is made after the bar: Tab reads the step first, then the bar.
    setReadingTabOrder(this, {{this}});
}

void ImportWizardFrame::setTitle(const QString& title)
{
    if (auto* label = m_title->findChild<QLabel*>(QStringLiteral("importTitle")))
        label->setText(title);
}

void ImportWizardFrame::showStep(QWidget* step)
{
    QWidget* outgoing = m_stepWidget;
    if (outgoing)
        m_stepHost->removeWidget(outgoing);
    m_stepWidget = step;
    if (step)
        m_stepHost->addWidget(step);
    if (outgoing && step)
        crossFade(outgoing, step, RootScope::clockOf(this), std::chrono::milliseconds(300));
    else if (outgoing) {
        outgoing->hide();
        outgoing->deleteLater();
    }
}

void ImportWizardFrame::setPrimaryButtons(const QList<QPushButton*>& buttons)
{
    auto* primary = new QWidget;
    auto* row = new QHBoxLayout(primary);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : buttons) {
        button->setMinimumHeight(44);
        row->addWidget(button);
    }
    m_bar->setPrimary(primary);
}

void ImportWizardFrame::askBeforeLeavingWork(ImportProvider* provider)
{
    QPointer<ImportProvider> state(provider);
    QPointer<ImportWizardFrame> page(this);
    TypedFieldEdits* edits = askBeforeLeavingTypedWork(
        this, {.held = [state] {
                   // Products chosen and not brought in yet: the shop's address typed led to them.
                   return state && std::any_of(state->selectedProductIds().begin(), state->selectedProductIds().end(),
                                               [&](const QString& id) { return !state->isImported(id); });
               },
               .busy = [state] { return state && state->isImporting(); },
               .busyQuestion = {.line = [](const i18n::Translations& t) { return t.app().general().import().leavingStopsTheImport(); },
                                .leaving = [state, page] {
                                    if (page)
                                        page->m_left = true;
                                    if (state)
                                        state->stopRun();
                                }}});
    // What was typed (the shop's address) led to the products a run takes in:
    // once it runs, what is left to ask about is the products not in yet.
    settleOnceSent(edits, provider, &ImportProvider::changed, &ImportProvider::isImporting);
}

QPushButton* importButton(const QString& text, const Glyph& glyph, bool filled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
    const Theme& theme = RootScope::themeOf(parent);
    button->setIcon(glyphIcon(glyph, filled ? theme.colors.onPrimary : theme.colors.primary, 18,
                              parent && parent->layoutDirection() == Qt::RightToLeft));
    button->setMinimumHeight(40);
    return button;
}

QWidget* importTitleBar(const QString& title, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("importTitleBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 8);
    auto* label = importLabel(title, 22, 700, {}, bar);
    label->setObjectName(QStringLiteral("importTitle"));
    label->setWordWrap(false);
    row->addWidget(label);
    row->addStretch();
    return bar;
}

}  // namespace selvo::ui::import
