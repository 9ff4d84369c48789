#include "selvo_deroruda/src/shell/stores/create_store_dialog.h"

#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo/core/page_counts.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/shell/stores/create_store_rules.h"
#include "selvo_deroruda/src/shell/stores/logo_field.h"
#include "selvo_deroruda/src/shell/stores/stores_settings.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace selvo::ui {

namespace {

constexpr int kDialogWidth = 350;


// One colour choice: a 36-unit circle; the first is split black and white.
class Swatch final : public QWidget {
public:
    Swatch(QRgb color, bool split, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_color(color), m_split(split), m_onTap(std::move(onTap))
    {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setObjectName(split ? QStringLiteral("swatch_black")
                            : QStringLiteral("swatch_%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        tapOnKeys(this, [this] {
            if (m_onTap)
                m_onTap();
        });
        setProperty("focusRadius", 18);
    }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    [[nodiscard]] QRgb color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        if (m_split) {
            p.setBrush(Qt::black);
            p.drawPie(circle, 90 * 16, 180 * 16);
            p.setBrush(Qt::white);
            p.drawPie(circle, 270 * 16, 180 * 16);
        } else {
            p.setBrush(QColor::fromRgba(m_color));
            p.drawEllipse(circle);
        }
        if (m_selected)
            p.setPen(QPen(theme.isDark() ? QColor(Qt::white) : QColor(0x21, 0x21, 0x21), 2.5));
        else
            p.setPen(QPen(theme.dividerColor, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QRgb m_color;
    bool m_split;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

QLineEdit* makeField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(30);
    field->setMinimumHeight(44);
    field->setClearButtonEnabled(false);
    return field;
}

// The dialog's scrolling frame: as tall as the form, scrolling only when the
// window is shorter.
class DialogScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    [[nodiscard]] QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }
};

// The signed-in user's store of that slug, when the server holds one; a
// failure to read the stores goes on to the caller. The user's stores come a
// page at a time: it reads on until the slug is found or the pages end, at
// most kLandedPages of them.
constexpr int kLandedPages = 50;

QCoro::Task<std::optional<Store>> landedStore(StoresCallsRef calls, std::string slug)
{
    const std::optional<std::string> user = calls->signedInUserId ? calls->signedInUserId() : std::nullopt;
    if (!user)
        co_return std::nullopt;
    for (int number = 1; number <= kLandedPages; ++number) {
        auto listing = calls->listStores(QString::fromStdString(*user), Json::object({{"page", number}}));
        const ListResponse<Store> page = co_await std::move(listing);
        for (const Store& store : page.data)
            if (store.slug == slug && store.userId == *user) {
                Store found = store;
                co_return found;
            }
        const bool more = !page.data.empty() && page.currentPage && page.perPage && page.total
                          && pagesEndBefore(*page.currentPage, *page.perPage, *page.total);
        if (!more)
            break;
    }
    co_return std::nullopt;
}

}  // namespace

Route* showCreateStoreDialog(QWidget* context)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        return nullptr;
    auto* dialog = new ReraviriCreateStore;
    auto* scroll = new DialogScroll;
    scroll->setObjectName(QStringLiteral("createStoreDialog"));
    scroll->setWidget(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setMaximumWidth(kDialogWidth + 48);
    scroll->setMinimumWidth(kDialogWidth + 48);
    auto* route = new DialogRoute(Route::Options{}, scroll);
    askBeforeLeavingTypedEdits(dialog);
    route->open(host);
    return route;
}

ReraviriCreateStore::ReraviriCreateStore(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("createStoreForm"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(12);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("createStoreTitle"));
    m_column->addWidget(m_title);

    m_logo = new LogoField(this);
    connect(m_logo, &LogoField::uploaded, this, [this](const QString& url) { m_logoUrl = url; });
    m_column->addWidget(m_logo, 0, Qt::AlignHCenter);

    m_nameLabel = new QLabel(this);
    m_column->addWidget(m_nameLabel);
    m_name = makeField(QStringLiteral("storeNameField"), this);
    m_column->addWidget(m_name);
    auto* nameFoot = new QHBoxLayout;
    m_nameHelp = new QLabel(this);
    m_nameHelp->setObjectName(QStringLiteral("storeNameHelp"));
    m_nameHelp->setWordWrap(true);
    m_nameCounter = new QLabel(this);
    m_nameCounter->setObjectName(QStringLiteral("storeNameCounter"));
    nameFoot->addWidget(m_nameHelp, 1);
    nameFoot->addWidget(m_nameCounter, 0, Qt::AlignTop);
    m_column->addLayout(nameFoot);
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        m_nameTouched = true;
        render();
    });

    m_slugLabel = new QLabel(this);
    m_column->addWidget(m_slugLabel);
    auto* slugBox = new QWidget(this);
    slugBox->setLayoutDirection(Qt::LeftToRight);  // a subdomain reads left to right in every language
    auto* slugRow = new QHBoxLayout(slugBox);
    slugRow->setContentsMargins(0, 0, 0, 0);
    slugRow->setSpacing(6);
    m_slug = makeField(QStringLiteral("storeSlugField"), slugBox);
    m_slug->setLayoutDirection(Qt::LeftToRight);
    m_slug->setPlaceholderText(QStringLiteral("my-store"));
    m_slugSuffix = new QLabel(QStringLiteral(".") + stores_settings::storefrontDomain(), slugBox);
    m_slugSuffix->setObjectName(QStringLiteral("storeSlugSuffix"));
    m_slugSuffix->setLayoutDirection(Qt::LeftToRight);
    slugRow->addWidget(m_slug, 1);
    slugRow->addWidget(m_slugSuffix);
    m_column->addWidget(slugBox);
    m_slugHelp = new QLabel(this);
    m_slugHelp->setObjectName(QStringLiteral("storeSlugHelp"));
    m_slugHelp->setWordWrap(true);
    m_column->addWidget(m_slugHelp);
    connect(m_slug, &QLineEdit::textEdited, this, &ReraviriCreateStore::onSlugEdited);

    m_colorLabel = new QLabel(this);
    m_column->addWidget(m_colorLabel);
    m_swatches = new QWidget(this);
    m_swatches->setObjectName(QStringLiteral("colorRow"));
    auto* flow = new FlowLayout(m_swatches, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new Swatch(kBlackSwatch, true, [this] { setColor(kBlackSwatch); }, m_swatches));
    for (const QRgb choice : kStoreColorChoices)
        flow->addWidget(new Swatch(choice, false, [this, choice] { setColor(choice); }, m_swatches));
    m_column->addWidget(m_swatches);

    m_submit = new BusyButton(QString(), icons::rounded("add_business"), this);
    m_submit->setObjectName(QStringLiteral("createStoreButton"));
    m_submit->setProperty("variant", QStringLiteral("filled"));
    m_submit->setMinimumHeight(44);
    connect(m_submit, &QPushButton::clicked, this, &ReraviriCreateStore::submit);
    m_column->addSpacing(4);
    m_column->addWidget(m_submit);

    refreshTexts();
    render();
}

ReraviriCreateStore::~ReraviriCreateStore() = default;

QSize ReraviriCreateStore::sizeHint() const
{
    return {kDialogWidth + 48, QWidget::sizeHint().height()};
}

void ReraviriCreateStore::setColor(QRgb color)
{
    m_color = color;
    render();
}

void ReraviriCreateStore::onSlugEdited(const QString& text)
{
    m_slugTouched = true;
    const QString ruled = applySlugInputRule(text);
    if (ruled != text) {
        // Keep the caret and the selection, clamped to the new length.
        const int length = int(ruled.size());
        const int cursor = std::min(m_slug->cursorPosition(), length);
        const bool selected = m_slug->hasSelectedText();
        const int start = std::min(m_slug->selectionStart(), length);
        const int end = std::min(m_slug->selectionEnd(), length);
        m_slug->setText(ruled);
        if (selected)
            m_slug->setSelection(start, end - start);
        else
            m_slug->setCursorPosition(cursor);
    }
    render();
}

std::optional<SelvoValidationException> ReraviriCreateStore::shownError() const
{
    if (!m_failure)
        return std::nullopt;
    return validationErrorFrom(m_failure, failureWording(m_failure).in(RootScope::translationsOf(this)));
}

std::optional<QString> ReraviriCreateStore::nameError() const
{
    if (const auto error = shownError())
        if (const auto message = error->getFieldMessage("name"))
            return QString::fromStdString(*message);
    if (!m_nameTouched && !m_submitted)
        return std::nullopt;
    if (m_name->text().trimmed().isEmpty())
        return requiredFieldMessage(this);
    return std::nullopt;
}

std::optional<QString> ReraviriCreateStore::slugError() const
{
    if (const auto error = shownError())
        if (const auto message = error->getFieldMessage("slug"))
            return QString::fromStdString(*message);
    if (!m_slugTouched && !m_submitted)
        return std::nullopt;
    if (m_slug->text().trimmed().isEmpty())
        return requiredFieldMessage(this);
    if (const std::optional<Wording> wrong = slugValidator(m_slug->text()))
        return wrong->in(storesTexts(this));
    return std::nullopt;
}

void ReraviriCreateStore::submit()
{
    if (m_status == FetchStatus::loading)
        return;  // one creation at a time
    m_submitted = true;
    const bool valid = !m_name->text().trimmed().isEmpty() && !m_slug->text().trimmed().isEmpty()
                       && !slugValidator(m_slug->text());
    if (!valid) {
        m_failure = nullptr;
        render();
        revealFirstProblem();
        return;
    }
    if (fieldWorkRunning(this)) {
        // A creation asked for during the logo's upload goes once the upload ended, with its address.
        m_status = FetchStatus::loading;
        m_failure = nullptr;
        render();
        afterFieldWork(this, [this](const std::optional<QString>&) { create(); });
        return;
    }
    create();
}

QCoro::Task<> ReraviriCreateStore::create()
{
    QPointer<ReraviriCreateStore> guard(this);
    m_status = FetchStatus::loading;
    m_failure = nullptr;
    render();

    const auto& t = storesTexts(this).app().stores().views();
    const StoreCreate payload = newStorePayload(m_name->text(), m_slug->text(), m_color, m_logoUrl,
                                                {t.descriptionForMostBeautifulStoreOn(), t.comprehensiveOffersAndDiscounts()},
                                                stores_settings::communityChatUrl());
    const QPointer<Navigation> navigation = Navigation::of(this);
    QPointer<QWidget> window(this->window());
    auto* scope = RootScope::of(this);
    const QPointer<ReraviriStoresBloc> stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
    const StoresCallsRef calls = storesCallsOf(this);
    std::optional<Store> created;
    std::exception_ptr failure;
    // A create that may have landed is looked for before another is made: its store is taken, never made twice.
    try {
        auto look = [calls](std::string slug) { return landedStore(calls, std::move(slug)); };
        auto write = [calls, payload] { return calls->createStore(payload); };
        auto making = writeOnce<Store>(m_maybeLanded, payload.slug, look, write);
        created = co_await std::move(making);
    } catch (...) {
        failure = std::current_exception();
    }
    // Found, not answered: the create stream never carried it to the holder.
    if (created && stores && !stores->state().storeById(created->id))
        stores->add(reraviri_stores_event::Set{*created});
    Route* route = guard ? Route::of(this) : nullptr;
    if (!guard || (route && route->isCompleted())) {
        // Closed from outside meanwhile: the store still reaches the holder,
        // a failure is told over the window.
        if (failure && window)
            showErrorSnackBar(window, failureWording(failure));
        co_return;
    }
    if (created) {
        const QString location = QString::fromUtf8("/stores/") + QString::fromStdString(created->id);
        if (route)
            route->close(*created);
        QMetaObject::invokeMethod(
            navigation.data(),
            [navigation, location] {
                if (navigation)
                    navigation->go(location);
            },
            Qt::QueuedConnection);
        co_return;
    }
    m_status = FetchStatus::error;
    m_failure = failure;
    render();
    // A refusal naming a field puts the focus there, unless the merchant went
    // elsewhere meanwhile (the route holds it while the fields are disabled).
    const QWidget* focused = QApplication::focusWidget();
    const QWidget* area = Route::of(this) ? static_cast<QWidget*>(Route::of(this)) : this;
    if (!focused || focused == area || area->isAncestorOf(focused))
        revealFirstProblem();
}

void ReraviriCreateStore::revealFirstProblem()
{
    QLineEdit* field = nameError() ? m_name : slugError() ? m_slug : nullptr;
    if (!field)
        return;
    revealField(field, field == m_name ? m_nameHelp : m_slugHelp);
    giveFocusBack(field);  // over the place the field disabled meanwhile held
}

void ReraviriCreateStore::render()
{
    const Theme& theme = RootScope::themeOf(this);
    const bool loading = m_status == FetchStatus::loading;
    const std::optional<SelvoValidationException> error = shownError();
    const bool showAlert = m_status == FetchStatus::error && error;
    if (showAlert && !m_alert) {
        m_alertBody = new QLabel;
        m_alertBody->setObjectName(QStringLiteral("createStoreAlertBody"));
        m_alertBody->setWordWrap(true);
        m_alert = new AlertCard(AlertCard::Options{.icon = icons::errorOutline(),
                                                   .color = theme.colors.error,
                                                   .title = storesTexts(this).app().general().error(),
                                                   .subtitle = m_alertBody},
                                this);
        m_alert->setObjectName(QStringLiteral("createStoreAlert"));
        m_column->insertWidget(0, m_alert);
    }
    if (m_alert) {
        m_alert->setVisible(showAlert);
        if (showAlert)
            m_alertBody->setText(messagesOf(*error).join(QLatin1Char('\n')));
    }
    m_name->setEnabled(!loading);
    m_slug->setEnabled(!loading);
    m_submit->setBusy(loading);

    auto help = [&](QLabel* label, const std::optional<QString>& error, const QString& text) {
        label->setText(error ? *error : text);
        setLabelColor(label, error ? theme.colors.error : theme.colors.onSurfaceVariant);
        label->setProperty("error", error.has_value());
    };
    const auto& fields = storesTexts(this).app().stores().fields();
    help(m_nameHelp, nameError(), fields.name().nameOfYourStore());
    m_nameCounter->setText(QStringLiteral("%1/30").arg(m_name->text().size()));
    setLabelColor(m_nameCounter, theme.colors.onSurfaceVariant);
    help(m_slugHelp, slugError(), fields.slug().slugIsSubdomainOfYourStore());
    for (QObject* child : m_swatches->children())
        if (auto* swatch = dynamic_cast<Swatch*>(child))
            swatch->setSelected(swatch->color() == m_color);
}

void ReraviriCreateStore::refreshTexts()
{
    const auto& t = storesTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    m_title->setText(t.app().stores().form().createStore());
    m_title->setFont(theme.text.titleLarge.withWeight(700).font());
    m_nameLabel->setText(t.app().stores().fields().name().name());
    m_name->setPlaceholderText(t.app().stores().fields().name().enterStoreName());
    for (QLineEdit* field : {m_name, m_slug}) {
        for (QAction* action : field->actions())
            field->removeAction(action);
    }
    m_name->addAction(glyphIcon(icons::rounded("storefront"), theme.colors.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
    m_slug->addAction(glyphIcon(icons::rounded("link"), theme.colors.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
    m_slugLabel->setText(t.app().stores().fields().slug().slug());
    setLabelColor(m_slugSuffix, withOpacity(theme.colors.onSurface, 0.6));
    m_colorLabel->setText(t.app().stores().views().chooseStoreColor());
    m_colorLabel->setFont(theme.text.titleSmall.withWeight(600).font());
    m_submit->setText(t.app().stores().form().createStore());
    if (m_alert)
        m_alert->setTitle(t.app().general().error());
    render();
}

void ReraviriCreateStore::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF(rect()), 20), theme.colors.surfaceContainerLow);
}

void ReraviriCreateStore::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshTexts();
}

void ReraviriCreateStore::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refreshTexts();
}

}  // namespace selvo::ui
