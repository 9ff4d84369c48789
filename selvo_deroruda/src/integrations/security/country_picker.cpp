#include "selvo_deroruda/src/integrations/security/country_picker.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace selvo::ui::security {

bool countryMatches(const Country& country, const QString& search)
{
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    return QString::fromStdString(country.name).toLower().contains(needle) ||
           QString::fromStdString(country.code).toLower().contains(needle);
}

std::vector<Country> sortedCountries(std::vector<Country> countries)
{
    std::stable_sort(countries.begin(), countries.end(), [](const Country& a, const Country& b) {
        return QString::fromStdString(a.name).toLower() < QString::fromStdString(b.name).toLower();
    });
    return countries;
}

namespace {

// The sheet's body, 88 % of the window high.
class PickerSheet final : public QWidget {
public:
    explicit PickerSheet(QWidget* window) : m_window(window) {}
    [[nodiscard]] QSize sizeHint() const override
    {
        return {QWidget::sizeHint().width(), m_window ? int(m_window->height() * 0.88) : 600};
    }

private:
    QPointer<QWidget> m_window;
};

}  // namespace

Route* openCountryPicker(QWidget* context, std::vector<Country> countries, const std::vector<QString>& selected,
                       std::function<void(std::vector<QString>)> onApply)
{
    const auto ordersOf = [](const i18n::Translations& in) -> const auto& {
        return in.app().integrations().security().orders();
    };
    const Theme& theme = RootScope::themeOf(context);
    auto* sheet = new PickerSheet(context->window());
    sheet->setObjectName(QStringLiteral("countryPicker"));
    sheet->setAutoFillBackground(true);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, theme.colors.surfaceContainerLow);
    sheet->setPalette(palette);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(sheet);
    showWording(title, [ordersOf](const i18n::Translations& in) { return ordersOf(in).countries2(); }, context);
    title->setFont(theme.text.titleLarge.withWeight(600).font());
    head->addWidget(title, 1);
    auto* close = new QToolButton(sheet);
    close->setObjectName(QStringLiteral("countryPickerClose"));
    close->setAutoRaise(true);
    close->setIcon(glyphIcon(icons::close(), theme.colors.onSurface, 20));
    showTip(close, [](const i18n::Translations& in) { return in.app().general().close(); }, context);
    head->addWidget(close);
    column->addLayout(head);
    auto* search = new QLineEdit(sheet);
    search->setObjectName(QStringLiteral("countryPickerSearch"));
    setFieldKind(search, FieldKind::finder);
    showInLanguage(search, context, [search, ordersOf](const i18n::Translations& in) {
        search->setPlaceholderText(ordersOf(in).searchNameOrIsoCode());
    });
    search->setMinimumHeight(40);
    search->addAction(glyphIcon(icons::rounded("search"), theme.colors.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
    column->addWidget(search);
    auto* list = new QListWidget(sheet);
    list->setObjectName(QStringLiteral("countryPickerList"));
    list->setUniformItemSizes(true);
    const std::set<QString> ticked(selected.begin(), selected.end());
    std::vector<Country> shown = sortedCountries(std::move(countries));
    for (const Country& country : shown) {
        const QString code = QString::fromStdString(country.code).toUpper().trimmed();
        auto* item = new QListWidgetItem(list);
        item->setData(Qt::UserRole, code);
        item->setData(Qt::UserRole + 1, QString::fromStdString(country.name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(code) ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(0, 52));
    }
    // Plain text: each country under the name the server gives it in the language shown.
    showInLanguage(list, context, [list, shown = std::move(shown)](const i18n::Translations& in) {
        const QString language = i18n::languageCode(in.locale());
        for (int row = 0; row < list->count() && row < int(shown.size()); ++row) {
            const Country& country = shown[std::size_t(row)];
            list->item(row)->setText(localizedName(country.name, country.locales, language) + QStringLiteral("\n") +
                                     list->item(row)->data(Qt::UserRole).toString());
        }
    });
    column->addWidget(list, 1);
    auto* apply = new QPushButton(sheet);
    showWording(apply, [ordersOf](const i18n::Translations& in) { return ordersOf(in).apply(); }, context);
    apply->setObjectName(QStringLiteral("countryPickerApply"));
    apply->setProperty("variant", QStringLiteral("filled"));
    apply->setMinimumHeight(44);
    column->addWidget(apply);

    auto* route = new SheetRoute(Route::Options{}, sheet, 0.95);
    route->setObjectName(QStringLiteral("countryPickerRoute"));
    QObject::connect(search, &QLineEdit::textChanged, list, [list](const QString& text) {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            const Country probe{.code = item->data(Qt::UserRole).toString().toStdString(),
                                .name = item->data(Qt::UserRole + 1).toString().toStdString()};
            const QString named = item->text().section(QLatin1Char('\n'), 0, 0);  // the name shown
            item->setHidden(!countryMatches(probe, text) && !named.toLower().contains(text.trimmed().toLower()));
        }
    });
    QObject::connect(close, &QToolButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(apply, &QPushButton::clicked, route, [route, list, onApply = std::move(onApply)] {
        if (route->isCompleted())
            return;
        std::vector<QString> codes;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                codes.push_back(list->item(row)->data(Qt::UserRole).toString());
        std::sort(codes.begin(), codes.end());
        route->close(true);
        onApply(std::move(codes));
    });
    route->open(OverlayHost::of(context));
    search->setFocus();
    return route;
}

}  // namespace selvo::ui::security
