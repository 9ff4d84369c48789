#pragma once

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

namespace selvo::ui::testing {

// Fields of every kind, the select ones over three order statuses.
inline FilterBuilderConfig ordersConfig(int maxDepth = 2)
{
    const std::vector<FilterFieldOption> statuses{
        {"pending", QStringLiteral("Pending")}, {"accepted", QStringLiteral("Accepted")}, {"shipped", QStringLiteral("Shipped")}};
    return FilterBuilderConfig{
        .fields =
            {
                {.key = "name", .label = QStringLiteral("Name"), .icon = icons::rounded("person"), .type = FilterFieldType::text},
                {.key = "total", .label = QStringLiteral("Total"), .icon = icons::rounded("payments"), .type = FilterFieldType::number},
                {.key = "created_at", .label = QStringLiteral("Created"), .icon = icons::rounded("event"),
                 .type = FilterFieldType::dateTime},
                {.key = "paid", .label = QStringLiteral("Paid"), .icon = icons::rounded("paid"), .type = FilterFieldType::boolean},
                {.key = "status", .label = QStringLiteral("Status"), .icon = icons::rounded("flag"), .type = FilterFieldType::select,
                 .options = statuses},
                {.key = "tags", .label = QStringLiteral("Tags"), .icon = icons::rounded("sell"), .type = FilterFieldType::multiSelect,
                 .options = statuses},
            },
        .maxDepth = maxDepth,
    };
}

// Opens a menu of `owner` by its button and picks the named entry.
inline void pickFromMenu(QWidget* owner, const QString& button, const QString& menu, const QString& entry)
{
    auto* opener = owner->findChild<QAbstractButton*>(button);
    ASSERT_NE(opener, nullptr) << button.toStdString();
    QTest::mouseClick(opener, Qt::LeftButton);
    KitFixture::settle();
    auto* popup = owner->findChild<QMenu*>(menu);
    ASSERT_NE(popup, nullptr) << menu.toStdString();
    auto* action = popup->findChild<QAction*>(entry);
    ASSERT_NE(action, nullptr) << entry.toStdString();
    action->trigger();
    KitFixture::settle();
}

inline void chooseField(QWidget* row, const QString& key)
{
    pickFromMenu(row, QStringLiteral("conditionFieldButton"), QStringLiteral("conditionFieldMenu"),
                 QStringLiteral("fieldOption_") + key);
}

inline void chooseOperation(QWidget* row, braxo::QueryOperation operation)
{
    pickFromMenu(row, QStringLiteral("conditionOperationButton"), QStringLiteral("conditionOperationMenu"),
                 QStringLiteral("operationOption_") + QString::fromUtf8(braxo::wireName(operation)));
}

}  // namespace selvo::ui::testing
