#pragma once

// The editor of one pixel's status rules: the hints, "Add rule" (up to 50),
// the empty box or one card per rule. It owns no list: each accepted edit is
// handed to onChanged as a new list; a duplicate field and value is refused.

#include "selvo_deroruda/src/integrations/pixel_status_rules.h"

#include <QWidget>

#include <functional>
#include <map>

class QVBoxLayout;

namespace selvo::ui::integrations {

class PixelRuleCard;

class PixelStatusRulesEditor final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        PixelStatusRulesPlatform platform = PixelStatusRulesPlatform::meta;
        std::optional<StoreConfigs> storeConfigs;
        bool enabled = true;
        bool showServerModeHint = false;
        std::function<std::string()> newId;
        std::function<void(std::vector<PixelStatusRule>)> onChanged;
    };
    PixelStatusRulesEditor(Options options, std::vector<PixelStatusRule> rules, QWidget* parent = nullptr);

    // Redraws for the owner's list; cards are kept by rule id.
    void setRules(std::vector<PixelStatusRule> rules);
    void setEnabledState(bool enabled);
    [[nodiscard]] const std::vector<PixelStatusRule>& rules() const { return m_rules; }
    void addRule();

private:
    void render();
    void accept(const PixelStatusRule& edited, std::size_t index);
    void emitList(std::vector<PixelStatusRule> rules);

    Options m_options;
    std::vector<PixelStatusRule> m_rules;
    QWidget* m_hint = nullptr;
    QWidget* m_offNote = nullptr;
    QWidget* m_add = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_cards = nullptr;
    std::map<std::string, PixelRuleCard*> m_byId;
};

}  // namespace selvo::ui::integrations
