#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace selvo::ui {

// In place of the store content when the store cannot be found: a red
// warning, the message (or "Failed to load store") and "Retry", which sends
// find(storeId) to the stores holder.
class StoreErrorState final : public QWidget {
    Q_OBJECT
public:
    StoreErrorState(QString storeId, std::optional<QString> message, QWidget* parent = nullptr);
    void setMessage(std::optional<QString> message);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshTexts();
    QString m_storeId;
    std::optional<QString> m_message;
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_retry;
};

}  // namespace selvo::ui
