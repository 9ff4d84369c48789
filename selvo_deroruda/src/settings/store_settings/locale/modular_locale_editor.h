#pragma once

// The frame of the embeddable language, currency and country editors: the
// current store's list with its default, each change saved to that store at
// once through a writer bound to it, the add panel, the row menus.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_rules.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace selvo::ui {
class ReraviriStoresBloc;
}

namespace selvo::ui::store_settings {

class StoreSettingsWriter;

// Runs `fetch` for `request`; `done(failed)` follows while the request is
// current (a retry replaces an earlier load; the owner's end drops it).
void runReferenceLoad(ScopedRequest request, std::function<QCoro::Task<>()> fetch,
                      std::function<void(bool failed)> done);

// One row of an editor, or one candidate of its add panel.
struct LocaleEntry {
    std::string code;
    QString badge;
    bool flagBadge = false;
    QString title;
    QString subtitle;
    bool rtl = false;
    QString searchText;  // what the add panel matches
};

class ModularLocaleEditor : public QWidget {
public:
    // `prefix` names the children ("<prefix>Tile-<code>", "<prefix>Menu",
    // "<prefix>Loading", "<prefix>Saving").
    ModularLocaleEditor(const QString& objectName, QString prefix, bool needsReference, QWidget* parent);
    ~ModularLocaleEditor() override;

protected:
    struct Texts {
        Glyph emptyIcon;
        QString empty;
        QString addRow;
        QString panelTitle;
        QString setAsDefault;
        QString allAdded;  // empty: the panel opens with nothing to offer
    };
    [[nodiscard]] virtual Texts texts() const = 0;
    // The store's list as the working choice.
    [[nodiscard]] virtual CodeChoice choiceOf(const std::optional<StoreConfigs>& configs) const = 0;
    // The working choice was taken from these configs.
    virtual void took(const std::optional<StoreConfigs>&) {}
    // Fetches the reference list (throws on failure); only with needsReference.
    virtual QCoro::Task<> fetchReference() { co_return; }
    // The row of a code, none when the reference lacks it.
    [[nodiscard]] virtual std::optional<LocaleEntry> entryOf(const std::string& code) const = 0;
    // What the add panel offers, in its order.
    [[nodiscard]] virtual std::vector<LocaleEntry> offered() const = 0;
    // The message that refuses the save, or empty.
    [[nodiscard]] virtual Wording refusal(const CodeChoice& choice) const = 0;
    // The update built on the store as it is when the write leaves: the choice
    // made here over `base` (the store's list it was taken from), laid over that
    // store's list. It holds what it needs: the editor may be gone by then.
    [[nodiscard]] virtual StoreSettingsWriter::Build buildUpdate(CodeChoice base, CodeChoice choice) const = 0;
    // A candidate of the panel was chosen (before it is appended).
    virtual void picked(const LocaleEntry&) {}

    [[nodiscard]] const CodeChoice& choice() const { return m_choice; }

    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] const Store* current() const;
    void follow();
    void load();
    void render();
    QWidget* tile(const LocaleEntry& entry, bool removable);
    void add();
    void setDefault(const std::string& code);
    void remove(const std::string& code);
    void save();

    QString m_prefix;
    bool m_needsReference;
    QPointer<ReraviriStoresBloc> m_stores;
    StoreSettingsWriter* m_writer = nullptr;
    std::optional<std::string> m_storeId;
    std::optional<StoreConfigs> m_configs;
    bool m_referenceReady = false;
    bool m_failed = false;
    RequestScope m_referenceLoad;
    CodeChoice m_choice;
    bool m_saving = false;
    QVBoxLayout* m_column;
};

}  // namespace selvo::ui::store_settings
