#pragma once

// The access areas of a member as the member dialogs show them: the labels of
// scope strings, the picker's changes as pure functions, and the picker.

#include "selvo/stores/member_scopes.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QVBoxLayout;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::store_settings {

// The label of one scope string; any string outside the table shows itself.
[[nodiscard]] QString memberScopeLabel(const i18n::Translations& texts, const QString& scope);
// The picker title of an area; a key outside the table shows itself.
[[nodiscard]] QString memberAreaTitle(const i18n::Translations& texts, const QString& area);

// The picker's changes; each returns fresh copies.
[[nodiscard]] MemberAreaScopeState toggledArea(const MemberAreaScopeState& state, const std::string& area, bool on);
[[nodiscard]] std::map<std::string, bool> withReadOnly(const std::map<std::string, bool>& flags, const std::string& area,
                                                       bool readOnly);
[[nodiscard]] MemberAreaScopeState allAreasSelected();

// The nine area rows with "Select all" and "Clear all"; under each ticked area
// that offers it, a "View only" switch. It shows what it is given and reports
// every change as new values; the owner calls setState with them.
class MemberScopeAreaPicker final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(std::vector<std::string>)> onSelectedAreasChanged;
        std::function<void(std::map<std::string, bool>)> onReadOnlyChanged;
    };
    MemberScopeAreaPicker(MemberAreaScopeState state, Callbacks callbacks, QWidget* parent = nullptr);
    void setState(MemberAreaScopeState state);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    [[nodiscard]] const MemberAreaScopeState& state() const { return m_state; }

private:
    void report(const MemberAreaScopeState& next, bool selectionToo);
    void render();

    MemberAreaScopeState m_state;
    Callbacks m_callbacks;
    QVBoxLayout* m_rows = nullptr;
};

}  // namespace selvo::ui::store_settings
