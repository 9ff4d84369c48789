#include "selvo/core/list_response.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_shipping_prices.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_create_view.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_editor_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/sized_sheet.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::shipping_prices {

namespace {

using store_settings::settingsLabel;

// The states of a country not held yet, chosen with check boxes; the list is
// one painted view of checkable items.
class AddStatesSheet final : public QWidget {
public:
    AddStatesSheet(ShippingPricesCallsRef calls, QString country, std::vector<QString> held)
        : m_calls(std::move(calls)), m_country(std::move(country)), m_held(std::move(held))
    {
        setObjectName(QStringLiteral("addStatesSheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 0, 16, 16);
        column->setSpacing(10);
        auto* head = new QHBoxLayout;
        m_mark = new QLabel(this);
        head->addWidget(m_mark);
        QLabel* title = settingsLabel(QString(), 18, 700, this);
        showWording(title, [](const i18n::Translations& t) { return t.shippingPrices().addStates(); }, this);
        head->addWidget(title, 1);
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("addStatesClose"));
        m_close->setAutoRaise(true);
        connect(m_close, &QToolButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->dismiss();
        });
        head->addWidget(m_close);
        column->addLayout(head);
        QLabel* searchCaption = settingsLabel(QString(), 12, 500, this);
        showWording(searchCaption, [](const i18n::Translations& t) { return t.shippingPrices().search(); }, this);
        column->addWidget(searchCaption);
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("statesSearch"));
        setFieldKind(m_search, FieldKind::finder);
        m_search->setClearButtonEnabled(true);
        m_search->setMinimumHeight(40);
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_sheet.query = text.toLower();
            render();
        });
        column->addWidget(m_search);
        auto* selection = new QHBoxLayout;
        m_all = new QCheckBox(this);
        m_all->setObjectName(QStringLiteral("statesSelectAllBox"));
        connect(m_all, &QCheckBox::clicked, this, [this] { toggleAll(); });
        selection->addWidget(m_all);
        m_allText = new QPushButton(this);
        m_allText->setObjectName(QStringLiteral("statesSelectAll"));
        m_allText->setProperty("variant", QStringLiteral("text"));
        connect(m_allText, &QPushButton::clicked, this, [this] { toggleAll(); });
        selection->addWidget(m_allText);
        selection->addStretch(1);
        m_count = settingsLabel(QString(), 13, 500, this);
        m_count->setObjectName(QStringLiteral("statesCount"));
        selection->addWidget(m_count);
        m_selectionNote = settingsLabel(QString(), 13, 400, this);
        m_selectionNote->setObjectName(QStringLiteral("statesNote"));
        column->addLayout(selection);
        column->addWidget(m_selectionNote);
        m_stack = new QStackedWidget(this);
        auto* busy = new SelvoAnimatedLogo(m_stack);
        busy->setObjectName(QStringLiteral("statesLoading"));
        busy->setFixedSize(32, 32);
        auto* busyBox = new QWidget(m_stack);
        (new QVBoxLayout(busyBox))->addWidget(busy, 0, Qt::AlignCenter);
        m_stack->addWidget(busyBox);
        m_list = new QListWidget(m_stack);
        m_list->setObjectName(QStringLiteral("statesList"));
        m_list->setUniformItemSizes(true);
        connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { toggle(item); });
        m_list->installEventFilter(this);
        m_stack->addWidget(m_list);
        m_empty = settingsLabel(QString(), 14, 400, m_stack);
        m_empty->setObjectName(QStringLiteral("statesEmpty"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        m_stack->addWidget(m_empty);
        column->addWidget(m_stack, 1);
        m_add = new QPushButton(this);
        m_add->setObjectName(QStringLiteral("statesAdd"));
        m_add->setProperty("variant", QStringLiteral("filled"));
        m_add->setMinimumHeight(44);
        connect(m_add, &QPushButton::clicked, this, [this] { add(); });
        connect(m_search, &QLineEdit::returnPressed, this, [this] { add(); });
        column->addWidget(m_add);
        setFocusProxy(m_search);
        onLanguageChange(this, [this] { render(); });
    }

    void start()
    {
        const Theme& theme = RootScope::themeOf(this);
        m_mark->setPixmap(glyphIcon(icons::rounded("map"), theme.colors.primary, 24).pixmap(24, 24));
        m_close->setIcon(glyphIcon(icons::rounded("close"), theme.colors.onSurface, 20));
        const RootScope* scope = RootScope::of(this);
        const QString language = scope ? i18n::languageCode(scope->language()) : QStringLiteral("ar");
        render();
        [](QPointer<AddStatesSheet> self, ShippingPricesCallsRef calls, QString country, QString language) -> QCoro::Task<> {
            try {
                auto task = calls->listStates(country);
                ListResponse<State> page = co_await std::move(task);
                if (!self)
                    co_return;
                for (const State& state : page.data) {
                    const QString code = QString::fromStdString(state.code);
                    if (std::none_of(self->m_held.begin(), self->m_held.end(),
                                     [&](const QString& held) { return sameStateCode(held, code); }))
                        self->m_sheet.available.push_back({code, localizedName(state.name, state.locales, language)});
                }
                self->m_loaded = true;
            } catch (...) {
                if (!self)
                    co_return;
                self->m_failed = failureWording(std::current_exception());
            }
            self->render();
        }(this, m_calls, m_country, language);
    }

protected:
    // The list's keys: Space ticks the state under the cursor, Enter adds.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Select) {
                if (QListWidgetItem* item = m_list->currentItem())
                    toggle(item);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                add();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void toggle(QListWidgetItem* item)
    {
        m_sheet = toggledState(std::move(m_sheet), item->data(Qt::UserRole).toString());
        render();
    }

    void add()
    {
        if (Route* route = Route::of(this); route && !m_sheet.selected.empty())
            route->close(m_sheet.selected);
    }

    void toggleAll()
    {
        m_sheet = toggledSelectAll(std::move(m_sheet));
        render();
    }

    void render()
    {
        const auto& texts = RootScope::translationsOf(this).shippingPrices();
        m_search->setPlaceholderText(texts.searchState());
        const QString failed = m_failed ? texts.statesLoadFailed(m_failed->in(RootScope::translationsOf(this))) : QString();
        const std::vector<StateOption> listed = listedStates(m_sheet);
        const bool all = allListedSelected(m_sheet);
        const bool ready = m_loaded && !m_failed;
        m_all->setVisible(ready && !listed.empty());
        m_allText->setVisible(ready && !listed.empty());
        m_count->setVisible(ready && !listed.empty());
        m_all->setChecked(all);
        m_allText->setText(all ? texts.deselectAll() : texts.selectAll());
        m_count->setText(texts.selectedCount(int(m_sheet.selected.size())));
        m_selectionNote->setVisible(m_failed || (m_loaded && listed.empty() && m_sheet.query.isEmpty()));
        m_selectionNote->setText(m_failed ? failed : texts.noStatesAvailable());
        m_add->setText(texts.addStatesCount(int(m_sheet.selected.size())));
        m_add->setEnabled(!m_sheet.selected.empty());
        if (m_failed) {
            m_empty->setText(failed);
            m_stack->setCurrentWidget(m_empty);
            return;
        }
        if (!m_loaded) {
            m_stack->setCurrentIndex(0);
            return;
        }
        if (listed.empty()) {
            m_empty->setText(m_sheet.query.isEmpty() ? texts.noStatesAvailable() : texts.noSearchResults());
            m_stack->setCurrentWidget(m_empty);
            return;
        }
        const Theme& theme = RootScope::themeOf(this);
        const QIcon mark = glyphIcon(icons::rounded("location_on"), theme.colors.primary, 18);
        // The ticks are the sheet's selection alone: the items are not
        // checkable by the view, and the cursor stays on its state.
        const QString current = m_list->currentItem() ? m_list->currentItem()->data(Qt::UserRole).toString() : QString();
        m_list->clear();
        for (const StateOption& option : listed) {
            auto* item = new QListWidgetItem(mark, option.label, m_list);
            item->setData(Qt::UserRole, option.code);
            item->setFlags(Qt::ItemIsEnabled);
            if (option.code == current)
                m_list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
            const bool chosen = std::find(m_sheet.selected.begin(), m_sheet.selected.end(), option.code) != m_sheet.selected.end();
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
            item->setSizeHint(QSize(0, 44));
        }
        m_stack->setCurrentWidget(m_list);
    }

    ShippingPricesCallsRef m_calls;
    QString m_country;
    std::vector<QString> m_held;
    StatesSheet m_sheet;
    bool m_loaded = false;
    std::optional<Wording> m_failed;
    QLabel* m_mark;
    QToolButton* m_close;
    QLineEdit* m_search;
    QCheckBox* m_all;
    QPushButton* m_allText;
    QLabel* m_count;
    QLabel* m_selectionNote;
    QStackedWidget* m_stack;
    QListWidget* m_list;
    QLabel* m_empty;
    QPushButton* m_add;
};

}  // namespace

QCoro::Task<std::optional<std::vector<QString>>> showAddStatesSheet(QWidget* context, ShippingPricesCallsRef calls,
                                                                   QString country, std::vector<QString> held)
{
    auto* sheet = new AddStatesSheet(std::move(calls), std::move(country), std::move(held));
    Route* route = store_settings::openSizedSheet(context, sheet, {.initial = 0.9, .min = 0.5, .max = 0.95});
    sheet->start();
    auto result = route->result<std::vector<QString>>();
    co_return co_await std::move(result);
}

}  // namespace selvo::ui::shipping_prices
