#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace selvo::ui {

struct CommuneEntry;
class YalidineDestination;

// The destination pickers of a Yalidine form over one YalidineDestination, drawn
// again on every change: the wilaya and commune pickers (side by side in the send
// panel), "Load communes", and in the send panel the pickup-centre block.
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
    QWidget* m_content = nullptr;
};

// The pickup-centre selector alone (the edit dialog's), or the loading box.
class YalidineCenterSelect final : public QWidget {
    Q_OBJECT
public:
    YalidineCenterSelect(YalidineDestination* destination, std::function<std::optional<QString>(const char*)> serverMessage,
                         QWidget* parent = nullptr);
    void render();
    // Shows "This field cannot be empty." when no centre is chosen; true when one is.
    bool check(const QString& requiredText);

private:
    YalidineDestination* m_destination;
    std::function<std::optional<QString>(const char*)> m_serverMessage;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    std::optional<QString> m_ruleMessage;
};

// A commune's name in the interface language: its city's locales entry for the
// language, else for "en", else the name.
[[nodiscard]] QString yalidineLocalizedName(const CommuneEntry& entry, const QWidget* view);

}  // namespace selvo::ui
