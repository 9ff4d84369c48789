#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace selvo::ui {

struct CommuneEntry;
class YalidineCenterSelect;
class YalidineDestination;
class YalidinePickerField;

// The destination pickers of a Yalidine form over one YalidineDestination: the
// wilaya and commune pickers (side by side in the send panel), kept and brought up
// to date on every change, so one that has the focus keeps it; below them in the
// send panel "Load communes" and the pickup-centre block, made again only when
// what they show changes.
class YalidineDestinationView final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool sideBySide = true;
        bool sendPanel = true;  // "Load communes" and the pickup-centre block
        // The server's message for a request key.
        std::function<std::optional<QString>(const char* key)> serverMessage;
    };
    YalidineDestinationView(YalidineDestination* destination, Options options, QWidget* parent = nullptr);

    void render();

protected:
    void changeEvent(QEvent* event) override;

private:
    YalidineDestination* m_destination;
    Options m_options;
    QVBoxLayout* m_column;
    YalidinePickerField* m_wilaya;
    YalidinePickerField* m_commune;
    QWidget* m_content = nullptr;  // the block below the pickers
    QString m_contentKey;          // what it shows
    YalidineCenterSelect* m_centerSelect = nullptr;
};

// The pickup-centre selector (alone in the edit dialog), or the loading box;
// its drop-down is kept and refilled, so it keeps the focus.
class YalidineCenterSelect final : public QWidget {
    Q_OBJECT
public:
    YalidineCenterSelect(YalidineDestination* destination, std::function<std::optional<QString>(const char*)> serverMessage,
                         QWidget* parent = nullptr);
    void render();
    // Shows the required-field message when no centre is chosen; true when one is.
    bool check();

protected:
    void changeEvent(QEvent* event) override;

private:
    YalidineDestination* m_destination;
    std::function<std::optional<QString>(const char*)> m_serverMessage;
    QWidget* m_loading;
    QLabel* m_label;
    QComboBox* m_combo;
    QLabel* m_message;
    bool m_refused = false;  // the last check found no centre
};

// A commune's name in the interface language: its city's locales entry for the
// language, else for "en", else the name.
[[nodiscard]] QString yalidineLocalizedName(const CommuneEntry& entry, const QWidget* view);

}  // namespace selvo::ui
