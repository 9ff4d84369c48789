// The lists' filter bars with filters chosen while the merchant picks another
// language: every text the bar shows (chips, chosen values, a ready-made saved
// filter's name, the date range's summary, tips) is the new language's, as the
// text tables give it, and the focus stays on the chip it was on.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_bar.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_bar_parts.h"
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/quick_filters.h"
#include "selvo_deroruda/src/shared/resources/dynamic_filter_chip.h"
#include "selvo_deroruda/src/shared/resources/resource_filter_bar.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/route_audit.h"

#include <QLabel>
#include <QTest>

#include <functional>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

template <typename T>
T* shownChild(const QString& name = {})
{
    for (T* widget : AppFixture::window->findChildren<T*>(name))
        if (widget->isVisible() && !onPageLeft(widget))
            return widget;
    return nullptr;
}

void useLanguage(const char* code)
{
    const QString language = QString::fromLatin1(code);
    AppFixture::application->scope()->holder<SettingsBloc>()->add(settings_event::SetLocale{language});
    ASSERT_TRUE(waitUntil([&] { return AppFixture::application->scope()->language() == *i18n::localeFromCode(language); }));
    settle(150);
}

const i18n::Translations& shownTexts() { return AppFixture::application->scope()->translations()->current(); }

// A list with filters chosen: the bar, and what one of its chips must read in the texts shown.
struct Bar {
    const char* name;
    const char* location;
    std::function<void()> choose;                                  // runs on the opened list
    std::function<QWidget*()> bar;                                 // the list's filter row, its search field with it
    std::function<QString()> chipShown;                            // a chosen filter's chip as it reads
    std::function<QString(const i18n::Translations&)> chipWanted;  // the same from the tables
};

class FilterBarLanguageTest : public AppFixture {
protected:
    void SetUp() override { signInSpeaking(QStringLiteral("en")); }
};

TEST_F(FilterBarLanguageTest, EveryTextOfABarWithFiltersChosenFollowsTheLanguage)
{
    const QDateTime now = QDateTime::currentDateTime();
    const Bar bars[] = {
        {"orders", "/stores/s1/orders?status=pending&shippingState=16&source=meta",
         [now] {
             auto* view = shownChild<OrdersView>();
             ASSERT_NE(view, nullptr);
             OrderListFilters filters = view->filters();
             filters.createdAfter = localDateTimeOf(now.addDays(-7).addSecs(60));
             view->updateFilters(std::move(filters));
         },
         [] { return shownChild<QWidget>(QStringLiteral("ordersFilterRow")); },
         [] {
             auto* control = shownChild<QWidget>(QStringLiteral("filterChip_status"));
             auto* chip = control ? control->findChild<ActiveFilterChip*>() : nullptr;
             return chip ? chip->label() : QString();
         },
         [](const i18n::Translations& t) { return orderStatusText(t, OrderStatus::pending); }},
        {"products", "/stores/s1/products",
         [now] {
             auto* bar = shownChild<ProductsSmartFilterBar>();
             ASSERT_NE(bar, nullptr);
             ASSERT_TRUE(waitUntil([&] { return !bar->savedFilters().empty(); }));
             for (const SavedFilter& filter : bar->savedFilters())
                 if (filter.id == "ready_physical")
                     bar->toggleSavedFilter(filter, true);
             settle(150);
             bar->applyDateRange(DateTimeRange{now.addDays(-3), now.addDays(-1)});
         },
         [] { return shownChild<QWidget>(QStringLiteral("productsFilterRow")); },
         [] {
             auto* chip = shownChild<QWidget>(QStringLiteral("savedFilterChip_ready_physical"));
             auto* label = chip ? chip->findChild<QLabel*>(QStringLiteral("savedFilterChipText")) : nullptr;
             return label ? label->text() : QString();
         },
         [](const i18n::Translations& t) { return t.productsView().readyFilters().physical(); }},
        {"landing pages", "/stores/s1/productLandingPages",
         [] {
             auto* bar = shownChild<ResourceFilterBar>();
             ASSERT_NE(bar, nullptr);
             bar->applyDateRange(QStringLiteral("created_at"), DatePresetPeriod::week);
         },
         [] { return shownChild<QWidget>(QStringLiteral("resourceSearchRow")); },
         [] {
             auto* bar = shownChild<ResourceFilterBar>();
             return bar && !bar->chips().empty() ? bar->chips().front()->text() : QString();
         },
         [](const i18n::Translations& t) {
             const auto& list = t.productLandingPage();
             return list.resourceList().chipText(list.landingPages().createdDate(), list.resourceList().thisWeek());
         }},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        useLanguage("en");
        application->router()->go(QString::fromLatin1(b.location));
        ASSERT_TRUE(landsOn(QString::fromLatin1(b.location), 8000));
        skipOnboarding();
        ASSERT_TRUE(waitUntil([&] { return b.bar() != nullptr; }, 8000));
        b.choose();
        settle(300);
        ASSERT_EQ(b.chipShown(), b.chipWanted(shownTexts()));
        for (const char* code : {"fr", "ar", "en"}) {
            SCOPED_TRACE(code);
            useLanguage(code);
            QWidget* bar = b.bar();
            ASSERT_NE(bar, nullptr);
            const auto inBar = [bar](const QWidget* widget) { return bar->isAncestorOf(widget); };
            const QStringList faults = otherLanguageShown(window.get(), inBar) + otherLanguageShown(window.get(), inBar, forEachPaintedText);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(b.chipShown(), b.chipWanted(shownTexts()));
        }
    }
}

// A chip the merchant reached by the keys keeps the focus through the switch.
TEST_F(FilterBarLanguageTest, TheFocusStaysOnTheChipItWasOn)
{
    const QString location = QStringLiteral("/stores/s1/orders?status=pending");
    application->router()->go(location);
    ASSERT_TRUE(landsOn(location, 8000));
    skipOnboarding();
    QWidget* chip = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chip = shownChild<QWidget>(QStringLiteral("filterChip_status"))) != nullptr; }, 8000));
    QWidget* stop = chip->findChild<ActiveFilterChip*>();
    ASSERT_NE(stop, nullptr);
    // Reached by Tab.
    for (int i = 0; i < 60 && QApplication::focusWidget() != stop; ++i)
        pressTab(window.get());
    ASSERT_EQ(QApplication::focusWidget(), stop);
    for (const char* code : {"fr", "ar"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(qobject_cast<ActiveFilterChip*>(focus)) << focus->objectName().toStdString();
        EXPECT_TRUE(shownChild<QWidget>(QStringLiteral("filterChip_status"))->isAncestorOf(focus));
        EXPECT_EQ(static_cast<ActiveFilterChip*>(focus)->label(), orderStatusText(shownTexts(), OrderStatus::pending));
    }
    useLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing
