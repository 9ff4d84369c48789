#include "selvo_deroruda/src/integrations/pixel_status_rules.h"

#include <algorithm>

namespace selvo::ui::integrations {

namespace {

QString trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed();
}

// Sorted by character codes, repeats dropped.
QStringList sortedUnique(QStringList values)
{
    std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::optional<std::string> nameOrNone(const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

// A platform's standard event picked: the value trimmed, its custom name cleared.
template <typename E>
PixelStatusRule withStandardEvent(const PixelStatusRule& rule, std::optional<E> PixelStatusRule::*event,
                                  std::optional<std::string> PixelStatusRule::*custom, E value)
{
    PixelStatusRule out = rule;
    out.equals = trimmed(rule.equals).toStdString();
    out.*event = value;
    (out.*custom).reset();
    return out;
}

}  // namespace

QStringList pixelStatusTargetOptions(const std::optional<StoreConfigs>& configs, PixelStatusDimension dimension)
{
    switch (dimension) {
    case PixelStatusDimension::orderStatus:
        return {QStringLiteral("draft"),      QStringLiteral("pending"),   QStringLiteral("review"),
                QStringLiteral("accepted"),   QStringLiteral("processing"), QStringLiteral("completed"),
                QStringLiteral("cancelled")};
    case PixelStatusDimension::deliveryStatus:
        return {QStringLiteral("pending"), QStringLiteral("delivering"), QStringLiteral("delivered"),
                QStringLiteral("returned")};
    case PixelStatusDimension::paymentStatus:
        return {QStringLiteral("unpaid"), QStringLiteral("paid"), QStringLiteral("received")};
    case PixelStatusDimension::customStatus:
        break;
    }
    QStringList values;
    if (configs) {
        for (const CustomStatusMapping& mapping : configs->customStatusMappings) {
            if (!mapping.enabled)
                continue;
            if (!mapping.name.empty())
                values << QString::fromStdString(mapping.name);
            if (mapping.code && !mapping.code->empty())
                values << QString::fromStdString(*mapping.code);
        }
    }
    return sortedUnique(values);
}

QStringList ruleTargetOptions(const std::optional<StoreConfigs>& configs, const PixelStatusRule& rule)
{
    QStringList values = pixelStatusTargetOptions(configs, rule.dimension);
    const QString own = trimmed(rule.equals);
    if (!own.isEmpty())
        values << own;
    values = sortedUnique(values);
    if (values.isEmpty() && rule.dimension == PixelStatusDimension::customStatus)
        values << QString();
    return values;
}

QString shownTargetValue(const QStringList& options, const PixelStatusRule& rule)
{
    const QString own = trimmed(rule.equals);
    if (options.contains(own))
        return own;
    return options.value(0);
}

std::optional<std::vector<PixelStatusRule>> withAddedRule(const std::vector<PixelStatusRule>& rules,
                                                          PixelStatusRulesPlatform platform, bool enabled, std::string id)
{
    if (!enabled || rules.size() >= std::size_t(kMaxPixelStatusRules))
        return std::nullopt;
    PixelStatusRule rule{.id = std::move(id), .dimension = PixelStatusDimension::orderStatus, .equals = "pending"};
    if (platform == PixelStatusRulesPlatform::meta)
        rule.metaEvent = MetaPixelEvent::purchase;
    else
        rule.tiktokEvent = TiktokPixelEvent::purchase;
    std::vector<PixelStatusRule> out = rules;
    out.push_back(std::move(rule));
    return out;
}

bool hasDuplicateRule(const std::vector<PixelStatusRule>& rules, const PixelStatusRule& edited, std::size_t index)
{
    const QString value = trimmed(edited.equals);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (i != index && rules[i].dimension == edited.dimension && trimmed(rules[i].equals) == value)
            return true;
    }
    return false;
}

std::optional<std::vector<PixelStatusRule>> withEditedRule(const std::vector<PixelStatusRule>& rules,
                                                           const PixelStatusRule& edited, std::size_t index)
{
    if (index >= rules.size() || hasDuplicateRule(rules, edited, index))
        return std::nullopt;
    std::vector<PixelStatusRule> out = rules;
    out[index] = edited;
    return out;
}

PixelStatusRule withField(const PixelStatusRule& rule, PixelStatusDimension dimension,
                          const std::optional<StoreConfigs>& configs)
{
    PixelStatusRule out = rule;
    out.dimension = dimension;
    const QString old = trimmed(rule.equals);
    const QStringList options = ruleTargetOptions(configs, out);
    out.equals = (options.contains(old) ? old : options.value(0)).toStdString();
    return out;
}

PixelStatusRule withTarget(const PixelStatusRule& rule, const QString& value)
{
    PixelStatusRule out = rule;
    out.equals = value.toStdString();
    return out;
}

PixelStatusRule withMetaEvent(const PixelStatusRule& rule, MetaPixelEvent event)
{
    return withStandardEvent(rule, &PixelStatusRule::metaEvent, &PixelStatusRule::metaCustomEvent, event);
}

PixelStatusRule withTiktokEvent(const PixelStatusRule& rule, TiktokPixelEvent event)
{
    return withStandardEvent(rule, &PixelStatusRule::tiktokEvent, &PixelStatusRule::tiktokCustomEvent, event);
}

PixelStatusRule withCustomName(const PixelStatusRule& rule, PixelStatusRulesPlatform platform, const QString& typed)
{
    PixelStatusRule out = rule;
    out.equals = trimmed(rule.equals).toStdString();
    if (platform == PixelStatusRulesPlatform::meta) {
        out.metaEvent.reset();
        out.metaCustomEvent = nameOrNone(typed);
    } else {
        out.tiktokEvent.reset();
        out.tiktokCustomEvent = nameOrNone(typed);
    }
    return out;
}

PixelStatusRule withStandardMode(const PixelStatusRule& rule, PixelStatusRulesPlatform platform)
{
    PixelStatusRule out = rule;
    out.equals = trimmed(rule.equals).toStdString();
    if (platform == PixelStatusRulesPlatform::meta) {
        out.metaEvent = rule.metaEvent.value_or(MetaPixelEvent::purchase);
        out.metaCustomEvent.reset();
    } else {
        out.tiktokEvent = rule.tiktokEvent.value_or(TiktokPixelEvent::purchase);
        out.tiktokCustomEvent.reset();
    }
    return out;
}

bool usesCustomEvent(const PixelStatusRule& rule, PixelStatusRulesPlatform platform)
{
    const auto& name = platform == PixelStatusRulesPlatform::meta ? rule.metaCustomEvent : rule.tiktokCustomEvent;
    return name && !trimmed(*name).isEmpty();
}

std::vector<PixelStatusRule> rulesForSave(const std::vector<PixelStatusRule>& rules, PixelStatusRulesPlatform platform)
{
    std::vector<PixelStatusRule> out;
    out.reserve(rules.size());
    for (const PixelStatusRule& rule : rules) {
        PixelStatusRule kept{.id = rule.id, .dimension = rule.dimension, .equals = trimmed(rule.equals).toStdString()};
        if (platform == PixelStatusRulesPlatform::meta) {
            kept.metaCustomEvent = rule.metaCustomEvent ? nameOrNone(QString::fromStdString(*rule.metaCustomEvent))
                                                        : std::nullopt;
            kept.metaEvent = rule.metaEvent;
            if (!kept.metaEvent && !kept.metaCustomEvent)
                kept.metaEvent = MetaPixelEvent::purchase;
        } else {
            kept.tiktokCustomEvent = rule.tiktokCustomEvent
                                         ? nameOrNone(QString::fromStdString(*rule.tiktokCustomEvent))
                                         : std::nullopt;
            kept.tiktokEvent = rule.tiktokEvent;
            if (!kept.tiktokEvent && !kept.tiktokCustomEvent)
                kept.tiktokEvent = TiktokPixelEvent::purchase;
        }
        out.push_back(std::move(kept));
    }
    return out;
}

}  // namespace selvo::ui::integrations
