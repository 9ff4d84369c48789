#include "selvo_deroruda/src/settings/store_settings/presence/domain_setup_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/presence/domain_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

QFont dnsMonospace(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

enum class StepMark { numbered, complete, error };

// The round mark of a step: its number, a check once complete, "!" on error;
// filled in the primary colour while the step is active.
class StepCircle final : public QWidget {
public:
    StepCircle(int number, QWidget* parent) : QWidget(parent), m_number(number) { setFixedSize(24, 24); }
    void set(StepMark mark, bool active)
    {
        m_mark = mark;
        m_active = active;
        setProperty("mark", mark == StepMark::complete ? QStringLiteral("complete")
                            : mark == StepMark::error  ? QStringLiteral("error")
                                                       : QStringLiteral("numbered"));
        update();
    }
    [[nodiscard]] StepMark mark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QColor fill = m_mark == StepMark::error ? theme.colors.error
                            : m_active              ? theme.colors.primary
                                                    : withOpacity(theme.colors.onSurface, 0.38);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        const QColor ink = m_mark == StepMark::error ? theme.colors.onError : theme.colors.onPrimary;
        if (m_mark == StepMark::complete) {
            paintGlyph(p, QRectF(rect()).adjusted(4, 4, -4, -4), icons::rounded("check"), ink, 16);
            return;
        }
        QFont font = theme.text.labelMedium.font();
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(rect(), Qt::AlignCenter, m_mark == StepMark::error ? QStringLiteral("!") : QString::number(m_number));
    }

private:
    int m_number;
    StepMark m_mark = StepMark::numbered;
    bool m_active = false;
};

// A step header: the mark and the title; a press makes the step current.
class StepHeader final : public QWidget {
public:
    StepHeader(int index, const QString& title, std::function<void(int)> onTap, QWidget* parent)
        : QWidget(parent), m_index(index), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("domainStepHeader-%1").arg(index));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(12);
        circle = new StepCircle(index + 1, this);
        circle->setObjectName(QStringLiteral("domainStepMark-%1").arg(index));
        row->addWidget(circle);
        label = settingsLabel(title, 14, 600, this);
        label->setWordWrap(true);
        row->addWidget(label, 1);
    }
    StepCircle* circle;
    QLabel* label;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap(m_index);
    }

private:
    int m_index;
    std::function<void(int)> m_onTap;
};

// A vertical stepper: headers one under the other, the current step's content
// under its header, indented past the mark, with a line down the side.
class DomainStepper final : public QWidget {
public:
    explicit DomainStepper(std::function<void(int)> onTap, QWidget* parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("domainStepper"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
    }
    void addStep(const QString& title, QWidget* content)
    {
        const int index = int(m_headers.size());
        auto* header = new StepHeader(index, title, m_onTap, this);
        m_column->addWidget(header);
        auto* holder = new QWidget(this);
        auto* indent = new QHBoxLayout(holder);
        indent->setContentsMargins(36, 0, 0, 12);
        content->setParent(holder);
        indent->addWidget(content);
        m_column->addWidget(holder);
        m_headers.push_back(header);
        m_contents.push_back(holder);
    }
    void setStep(int index, StepMark mark, bool active) { m_headers[std::size_t(index)]->circle->set(mark, active); }
    void setTitle(int index, const QString& title) { m_headers[std::size_t(index)]->label->setText(title); }
    void setCurrent(int current)
    {
        for (std::size_t i = 0; i < m_contents.size(); ++i)
            m_contents[i]->setVisible(int(i) == current);
    }
    void finish() { m_column->addStretch(1); }

private:
    std::function<void(int)> m_onTap;
    QVBoxLayout* m_column;
    std::vector<StepHeader*> m_headers;
    std::vector<QWidget*> m_contents;
};

QToolButton* dnsCopyButton(const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setIcon(glyphIcon(icons::rounded("content_copy"), RootScope::themeOf(parent).colors.primary, 16));
    return button;
}

// One DNS record: its type as a chip, then its name and value, each with a
// copy button that is enabled only for a text that is not empty.
class DnsRecordTile final : public SelvoCard {
public:
    DnsRecordTile(const DnsRecord& record, std::function<void(const QString&)> copy, QWidget* parent)
        : SelvoCard(parent)
    {
        setObjectName(QStringLiteral("dnsRecordTile"));
        const Theme& theme = RootScope::themeOf(parent);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 10, 8, 10);
        row->setSpacing(12);
        auto* chip = new QLabel(record.type, this);
        chip->setObjectName(QStringLiteral("dnsRecordType"));
        chip->setTextFormat(Qt::PlainText);
        chip->setFont(dnsMonospace(12));
        chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 2px 8px;")
                                .arg(withOpacity(theme.colors.primary, 0.12).name(QColor::HexArgb), theme.colors.primary.name()));
        row->addWidget(chip, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(4);
        auto line = [&](const QString& text, const QString& name) {
            auto* box = new QHBoxLayout;
            box->setSpacing(4);
            auto* label = new QLabel(this);
            label->setObjectName(name);
            label->setTextFormat(Qt::PlainText);
            label->setFont(dnsMonospace(12));
            label->setMinimumWidth(40);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setToolTip(text);
            m_texts.push_back({label, text.isEmpty() ? QStringLiteral("—") : text});
            box->addWidget(label, 1);
            auto* button = dnsCopyButton(name + QStringLiteral("Copy"), this);
            button->setEnabled(!text.isEmpty());
            connect(button, &QToolButton::clicked, this, [copy, text] { copy(text); });
            box->addWidget(button);
            lines->addLayout(box);
        };
        line(record.name, QStringLiteral("dnsRecordName"));
        lines->addWidget(settingsDivider(0, this));
        line(record.value, QStringLiteral("dnsRecordValue"));
        row->addLayout(lines, 1);
        contentLayout()->addLayout(row);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        SelvoCard::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        for (const auto& [label, text] : m_texts)
            label->setText(elidedInOwnDirection(QFontMetricsF(label->fontMetrics()), text, std::max(label->width(), 40)));
    }
    std::vector<std::pair<QLabel*, QString>> m_texts;
};

// The panel's body: the stepper over the server's answers.
class DomainSetupPanel final : public QWidget {
public:
    DomainSetupPanel(StoreSettingsCallsRef calls, QString storeId, const QString& initialName, QWidget* context)
        : m_calls(std::move(calls)), m_storeId(std::move(storeId)), m_stores(storesHolder(context))
    {
        setObjectName(QStringLiteral("domainSetupPanel"));
        m_texts = &RootScope::translationsOf(context);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        m_stepper = new DomainStepper([this](int index) { setCurrentStep(index); }, this);
        column->addWidget(m_stepper);

        // Step 1: the name.
        auto* first = new QWidget;
        auto* firstBox = new QVBoxLayout(first);
        firstBox->setContentsMargins(0, 0, 0, 0);
        firstBox->setSpacing(12);
        m_field = new SettingsTextField({.name = QStringLiteral("domainField"),
                                         .hint = QStringLiteral("example.com"),
                                         .icon = icons::rounded("language"),
                                         .rules = {[](const QString& text) { return domainValidator(text); }}},
                                        first);
        m_field->setText(initialName);
        connect(m_field, &SettingsTextField::edited, this, [this] { render(); });
        connect(m_field, &SettingsTextField::submitted, this, [this] { submitDomain(); });
        firstBox->addWidget(m_field);
        m_save = new BusyButton(QString(), icons::rounded("save"), first);
        m_save->setObjectName(QStringLiteral("domainSave"));
        m_save->setProperty("variant", QStringLiteral("filled"));
        connect(m_save, &QPushButton::clicked, this, [this] { submitDomain(); });
        firstBox->addWidget(m_save);
        m_stepper->addStep(QString(), first);

        // Step 2: the method and its records.
        auto* second = new QWidget;
        auto* secondBox = new QVBoxLayout(second);
        secondBox->setContentsMargins(0, 0, 0, 0);
        secondBox->setSpacing(10);
        m_methodRow = new QWidget(second);
        m_methodRow->setObjectName(QStringLiteral("domainMethods"));
        auto* methods = new QHBoxLayout(m_methodRow);
        methods->setContentsMargins(0, 0, 0, 0);
        methods->setSpacing(0);
        m_methodGroup = new QButtonGroup(m_methodRow);
        m_methodGroup->setExclusive(true);
        secondBox->addWidget(m_methodRow);
        m_records = new QWidget(second);
        m_records->setObjectName(QStringLiteral("domainRecords"));
        auto* recordsBox = new QVBoxLayout(m_records);
        recordsBox->setContentsMargins(0, 0, 0, 0);
        recordsBox->setSpacing(8);
        secondBox->addWidget(m_records);
        m_noRecords = settingsLabel(QString(), 13, 400, second);
        m_noRecords->setObjectName(QStringLiteral("domainNoRecords"));
        m_noRecords->setWordWrap(true);
        secondBox->addWidget(m_noRecords);
        m_next = new QPushButton(second);
        m_next->setObjectName(QStringLiteral("domainNext"));
        m_next->setProperty("variant", QStringLiteral("filled"));
        connect(m_next, &QPushButton::clicked, this, [this] { setCurrentStep(2); });
        secondBox->addWidget(m_next, 0, Qt::AlignLeading);
        m_stepper->addStep(QString(), second);

        // Step 3: the checks, or the live domain.
        m_third = new QStackedWidget;
        auto* checking = new QWidget(m_third);
        auto* checkingBox = new QVBoxLayout(checking);
        checkingBox->setContentsMargins(0, 0, 0, 0);
        checkingBox->setSpacing(10);
        m_hint = settingsLabel(QString(), 13, 400, checking);
        m_hint->setWordWrap(true);
        checkingBox->addWidget(m_hint);
        m_checks = new QWidget(checking);
        m_checks->setObjectName(QStringLiteral("domainChecks"));
        auto* checksBox = new QVBoxLayout(m_checks);
        checksBox->setContentsMargins(0, 0, 0, 0);
        checksBox->setSpacing(6);
        checkingBox->addWidget(m_checks);
        auto* buttons = new QHBoxLayout;
        m_check = new BusyButton(QString(), icons::rounded("dns"), checking);
        m_check->setObjectName(QStringLiteral("domainCheck"));
        m_check->setProperty("variant", QStringLiteral("filled"));
        connect(m_check, &QPushButton::clicked, this, [this] { checkDns(); });
        buttons->addWidget(m_check, 1);
        m_close = closeButton(QStringLiteral("domainClose"), checking);
        buttons->addWidget(m_close, 1);
        checkingBox->addLayout(buttons);
        m_third->addWidget(checking);

        auto* live = new QWidget(m_third);
        live->setObjectName(QStringLiteral("domainLive"));
        auto* liveBox = new QVBoxLayout(live);
        liveBox->setContentsMargins(0, 0, 0, 0);
        liveBox->setSpacing(8);
        liveBox->addWidget(new GlyphView(icons::rounded("check_circle"), QColor(0xFF2E7D32), 40, live), 0, Qt::AlignLeading);
        m_liveTitle = settingsLabel(QString(), 16, 700, live);
        m_liveTitle->setObjectName(QStringLiteral("domainLiveTitle"));
        liveBox->addWidget(m_liveTitle);
        m_liveAddress = settingsLabel(QString(), 13, 400, live);
        m_liveAddress->setObjectName(QStringLiteral("domainLiveAddress"));
        m_liveAddress->setFont(dnsMonospace(13));
        liveBox->addWidget(m_liveAddress);
        auto* liveButtons = new QHBoxLayout;
        m_open = new QPushButton(live);
        m_open->setObjectName(QStringLiteral("domainOpenStore"));
        m_open->setProperty("variant", QStringLiteral("filled"));
        connect(m_open, &QPushButton::clicked, this, [this] {
            if (const auto url = domainAddress(liveDomain()))
                openLinkOrTell(this, *url, {.external = true});
        });
        liveButtons->addWidget(m_open, 1);
        m_liveClose = closeButton(QStringLiteral("domainLiveClose"), live);
        liveButtons->addWidget(m_liveClose, 1);
        liveBox->addLayout(liveButtons);
        m_third->addWidget(live);
        m_stepper->addStep(QString(), m_third);
        m_stepper->finish();
        m_edits = askBeforeLeavingTypedEdits(this);

        if (m_stores)
            connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        retranslate(context);
        if (!initialName.trimmed().isEmpty())
            loadInitialStatus(this);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            retranslate(this);
    }

private:
    // The texts in the language of `within`'s window, then what render draws.
    void retranslate(const QWidget* within)
    {
        m_texts = &RootScope::translationsOf(within);
        const auto& d = m_texts->settingsView().domain();
        const QString close = RootScope::textsOf(within).close;
        m_stepper->setTitle(0, d.addDomain());
        m_stepper->setTitle(1, d.chooseMethodAndAddRecords());
        m_stepper->setTitle(2, d.verifyDnsAndComplete());
        m_field->setLabel(d.domainName(), QStringLiteral("example.com"));
        m_save->setText(d.saveDomain());
        m_noRecords->setText(d.noRecordsYet());
        m_next->setText(m_texts->g().next());
        m_hint->setText(d.checkRecordsHint());
        m_close->setText(close);
        m_liveTitle->setText(d.domainIsLive());
        m_open->setText(d.openStore());
        m_liveClose->setText(close);
        m_shownChecks.clear();  // their found and missing marks are drawn again
        render();
    }

    static ReraviriStoresBloc* storesHolder(QWidget* context)
    {
        auto* scope = RootScope::of(context);
        return scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
    }

    void setCurrentStep(int step)
    {
        m_step = step;
        render();
    }

    void closePanel()
    {
        if (Route* route = Route::of(this))
            route->dismiss();
    }

    QPushButton* closeButton(const QString& name, QWidget* parent)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("outlined"));
        connect(button, &QPushButton::clicked, this, [this] { closePanel(); });
        return button;
    }

    [[nodiscard]] QString liveDomain() const
    {
        const Store* store = m_stores ? routeStore(m_stores->state(), m_storeId) : nullptr;
        if (store && store->domain && !store->domain->name.empty())
            return QString::fromStdString(store->domain->name);
        return m_field->text().trimmed();
    }

    void copy(const QString& text)
    {
        UrlLauncher::of(this)->copyText(text);
        showFloatingSnackBar(this, RootScope::translationsOf(this).g().labelled(RootScope::textsOf(this).copy, text));
    }

    // A store in the answer becomes current; otherwise the current one is
    // fetched again (`refresh`) or left alone. Also once the panel has gone:
    // the server holds the change, so the page shows it.
    static void takeStore(ReraviriStoresBloc* stores, const Json& answer, bool refresh)
    {
        if (!stores)
            return;
        if (auto store = answerStore(answer))
            stores->add(reraviri_stores_event::Set{std::move(*store)});
        else if (refresh)
            stores->add(reraviri_stores_event::RefreshCurrentStore{});
    }

    // Still shown for an answer: not deleted, and its route not ended. However
    // it closes (Escape, its buttons, a tap beside it), it lives on through its exit.
    [[nodiscard]] static bool open(const QPointer<DomainSetupPanel>& guard)
    {
        const Route* route = guard ? Route::of(guard) : nullptr;
        return guard && !(route && route->isCompleted());
    }

    static QCoro::Task<> loadInitialStatus(DomainSetupPanel* self)
    {
        QPointer<DomainSetupPanel> guard(self);
        const QString storeId = self->m_storeId;
        try {
            auto task = self->m_calls->customDomainStatus(storeId);
            const Json answer = co_await std::move(task);
            if (!open(guard))
                co_return;
            if (const auto name = statusDomainName(answer))
                self->m_field->setText(*name);
            self->m_state = withInstructions(self->m_state, answer);
            self->m_step = stepAfterStatus(answer, self->m_field->text());
            self->render();
        } catch (...) {
            // A failed status load leaves the panel as it is.
        }
    }

    void submitDomain()
    {
        if (m_submitting || !m_field->validate())
            return;
        const QString name = m_field->text().trimmed();
        if (name.isEmpty())
            return;
        m_submitting = true;
        render();
        runSubmit(this, name);
    }

    static QCoro::Task<> runSubmit(DomainSetupPanel* self, QString name)
    {
        QPointer<DomainSetupPanel> guard(self);
        const QString storeId = self->m_storeId;
        const QPointer<ReraviriStoresBloc> stores = self->m_stores;
        try {
            auto task = self->m_calls->addCustomDomain(name, storeId);
            const Json answer = co_await std::move(task);
            takeStore(stores, answer, true);
            if (!open(guard))
                co_return;
            self->m_state = withInstructions(self->m_state, answer);
            self->m_step = 1;
            self->m_edits->settle();  // the name is the store's now
            showSuccessSnackBar(self, [](const i18n::Translations& t) {
                return t.settingsView().domain().domainAddedChooseMethod();
            });
        } catch (...) {
            if (!open(guard))
                co_return;
            showErrorSnackBar(self, failureWording(std::current_exception()));
        }
        self->m_submitting = false;
        self->render();
    }

    void checkDns()
    {
        if (m_checking)
            return;
        m_checking = true;
        m_state.checks.clear();
        render();
        runCheck(this, m_state.method);
    }

    static QCoro::Task<> runCheck(DomainSetupPanel* self, QString method)
    {
        QPointer<DomainSetupPanel> guard(self);
        const QString storeId = self->m_storeId;
        const QPointer<ReraviriStoresBloc> stores = self->m_stores;
        try {
            auto task = self->m_calls->checkDnsRecords(method, storeId);
            const Json answer = co_await std::move(task);
            takeStore(stores, answer, false);
            if (!open(guard))
                co_return;
            self->m_state.checks = recordChecksOf(answer);
            self->m_state.allResolved = answerFlag(answer, "allResolved");
            switch (dnsCheckOutcome(answer)) {
            case DnsCheckOutcome::verified:
                showSuccessSnackBar(self, [](const i18n::Translations& t) {
                    return t.settingsView().domain().verified();
                });
                break;
            case DnsCheckOutcome::allFound:
                showSuccessSnackBar(self, [](const i18n::Translations& t) {
                    return t.settingsView().domain().allRecordsFound();
                });
                break;
            case DnsCheckOutcome::missing:
                showErrorSnackBar(self, [](const i18n::Translations& t) {
                    return t.settingsView().domain().someRecordsMissing();
                });
                break;
            }
        } catch (...) {
            if (!open(guard))
                co_return;
            showErrorSnackBar(self, failureWording(std::current_exception()));
        }
        self->m_checking = false;
        self->render();
    }

    void chooseMethod(const QString& method)
    {
        if (method == m_state.method)
            return;
        m_state.method = method;
        m_state.checks.clear();
        render();
    }

    // The selected segment is tinted; the look is set per state rather than
    // through :checked, which the application's sheet would colour over.
    void styleMethod(QAbstractButton* button, std::size_t index, std::size_t count)
    {
        const Theme& theme = RootScope::themeOf(this);
        const bool selected = button->property("method").toString() == m_state.method;
        const bool rtl = isRightToLeft();
        const bool roundLeft = rtl ? index + 1 == count : index == 0;
        const bool roundRight = rtl ? index == 0 : index + 1 == count;
        button->setChecked(selected);
        button->setIcon(selected ? glyphIcon(icons::rounded("check"), theme.colors.primary, 16) : QIcon());
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid %1; padding: 6px 14px; background: %2; color: %3;"
                           " border-top-left-radius: %4px; border-bottom-left-radius: %4px;"
                           " border-top-right-radius: %5px; border-bottom-right-radius: %5px; }")
                .arg(theme.colors.outline.name(),
                     selected ? withOpacity(theme.colors.primary, 0.14).name(QColor::HexArgb) : QStringLiteral("transparent"),
                     selected ? theme.colors.primary.name() : theme.colors.onSurface.name())
                .arg(roundLeft ? 16 : 0)
                .arg(roundRight ? 16 : 0));
    }

    void renderMethods()
    {
        if (m_shownMethods == m_state.methods) {
            const auto buttons = m_methodGroup->buttons();
            for (qsizetype i = 0; i < buttons.size(); ++i)
                styleMethod(buttons[i], std::size_t(i), std::size_t(buttons.size()));
            return;
        }
        m_shownMethods = m_state.methods;
        for (QAbstractButton* button : m_methodGroup->buttons()) {
            m_methodGroup->removeButton(button);
            button->deleteLater();
        }
        while (auto* item = m_methodRow->layout()->takeAt(0))
            delete item;
        for (std::size_t i = 0; i < m_state.methods.size(); ++i) {
            const QString method = m_state.methods[i];
            auto* button = new QPushButton(method == QLatin1String("A") ? QStringLiteral("A (apex)") : QStringLiteral("CNAME (www)"),
                                           m_methodRow);
            button->setObjectName(QStringLiteral("domainMethod-") + method);
            button->setProperty("method", method);
            button->setCheckable(true);
            styleMethod(button, i, m_state.methods.size());
            connect(button, &QPushButton::clicked, this, [this, method] { chooseMethod(method); });
            m_methodGroup->addButton(button);
            m_methodRow->layout()->addWidget(button);
        }
        static_cast<QHBoxLayout*>(m_methodRow->layout())->addStretch(1);
    }

    static void clear(QWidget* box)
    {
        retireLayoutItems(box->layout());
    }

    void render()
    {
        const std::vector<DnsRecord> records = recordsForMethod(m_state.instructions, m_state.method);
        const bool hasRecords = !records.empty();
        const bool nameDone = !m_field->text().trimmed().isEmpty();
        const bool checkError = !m_state.checks.empty() && !m_state.allResolved;
        m_stepper->setStep(0, nameDone ? StepMark::complete : StepMark::numbered, true);
        m_stepper->setStep(1, hasRecords ? StepMark::complete : StepMark::numbered, m_step > 0);
        m_stepper->setStep(2, m_state.allResolved ? StepMark::complete : checkError ? StepMark::error : StepMark::numbered,
                           m_step == 2);
        m_stepper->setCurrent(m_step);

        m_save->setBusy(m_submitting);
        m_save->setEnabled(!m_submitting);

        renderMethods();
        if (records != m_shownRecords) {
            m_shownRecords = records;
            clear(m_records);
            for (const DnsRecord& record : records)
                m_records->layout()->addWidget(
                    new DnsRecordTile(record, [this](const QString& text) { copy(text); }, m_records));
        }
        m_records->setVisible(hasRecords);
        m_noRecords->setVisible(!hasRecords);
        m_next->setEnabled(hasRecords);

        m_third->setCurrentIndex(m_state.allResolved ? 1 : 0);
        m_liveAddress->setText(QStringLiteral("https://") + liveDomain());
        const auto& d = m_texts->settingsView().domain();
        m_check->setText(m_state.checks.empty() ? d.checkDns() : d.checkAgain());
        m_check->setBusy(m_checking);
        m_check->setEnabled(!m_checking);
        if (m_state.checks != m_shownChecks) {
            m_shownChecks = m_state.checks;
            clear(m_checks);
            const Theme& theme = RootScope::themeOf(this);
            for (std::size_t i = 0; i < m_state.checks.size(); ++i) {
                const DnsRecordCheck& check = m_state.checks[i];
                auto* line = new QWidget(m_checks);
                line->setObjectName(QStringLiteral("domainCheckLine-%1").arg(i));
                auto* row = new QHBoxLayout(line);
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(8);
                const QColor color = check.found ? QColor(0xFF2E7D32) : theme.colors.error;
                row->addWidget(new GlyphView(icons::rounded(check.found ? "check_circle" : "cancel"), color, 18, line), 0,
                               Qt::AlignTop);
                auto* status = settingsLabel(check.found ? d.found() : d.missing(), 13, 600, line);
                status->setObjectName(QStringLiteral("domainCheckStatus"));
                if (!check.found)
                    status->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
                row->addWidget(status, 0, Qt::AlignTop);
                auto* text = settingsLabel(check.name + QStringLiteral(" — ") + check.message, 13, 400, line);
                text->setObjectName(QStringLiteral("domainCheckText"));
                text->setWordWrap(true);
                row->addWidget(text, 1);
                m_checks->layout()->addWidget(line);
            }
        }
        m_checks->setVisible(!m_state.checks.empty());
    }

    StoreSettingsCallsRef m_calls;
    QString m_storeId;
    QPointer<ReraviriStoresBloc> m_stores;
    const i18n::Translations* m_texts = nullptr;
    DomainSetupState m_state;
    bool m_submitting = false;
    bool m_checking = false;
    int m_step = 0;

    DomainStepper* m_stepper = nullptr;
    SettingsTextField* m_field = nullptr;
    TypedFieldEdits* m_edits = nullptr;
    BusyButton* m_save = nullptr;
    QWidget* m_methodRow = nullptr;
    QButtonGroup* m_methodGroup = nullptr;
    std::vector<QString> m_shownMethods;
    QWidget* m_records = nullptr;
    std::vector<DnsRecord> m_shownRecords;
    QLabel* m_noRecords = nullptr;
    QPushButton* m_next = nullptr;
    QStackedWidget* m_third = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_liveTitle = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_liveClose = nullptr;
    QWidget* m_checks = nullptr;
    std::vector<DnsRecordCheck> m_shownChecks;
    BusyButton* m_check = nullptr;
    QLabel* m_liveAddress = nullptr;
};

}  // namespace

void openDomainSetupPanel(QWidget* context, StoreSettingsCallsRef calls, const QString& storeId,
                          const QString& initialName)
{
    auto* panel = new DomainSetupPanel(std::move(calls), storeId, initialName, context);
    auto* content = new StandardPanelContent(panel, {});
    content->setObjectName(QStringLiteral("domainSetupPanelContent"));
    openPanel(context, content, {});
}

QCoro::Task<bool> askDomainRemoval(QWidget* context)
{
    QLabel* message = makeDialogMessage(
        [](const i18n::Translations& t) { return t.settingsView().domain().confirmDeleteThisDomain(); },
        QStringLiteral("domainDeleteMessage"));
    message->setWordWrap(true);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("domainDeleteCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* confirm = new QPushButton;
    confirm->setObjectName(QStringLiteral("domainDeleteConfirm"));
    confirm->setProperty("variant", QStringLiteral("text"));
    showWording(confirm, kitWording(&KitTexts::deleteLabel), context);
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("delete"),
                                               [](const i18n::Translations& t) { return t.settingsView().domain().deleteDomain(); },
                                               RootScope::themeOf(context).colors.error, QStringLiteral("domainDeleteTitle")),
                                  message, {cancel, confirm});
    route->setObjectName(QStringLiteral("domainDeleteDialog"));
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, route, [route] { route->close(true); });
    auto result = route->result<bool>();
    const std::optional<bool> answer = co_await std::move(result);
    co_return answer.value_or(false);
}

}  // namespace selvo::ui::store_settings
