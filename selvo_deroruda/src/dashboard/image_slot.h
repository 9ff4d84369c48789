#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QToolButton;

namespace selvo::ui {

class LogoField;

// The branding step's single-image slot: the current picture in, "uploaded"
// with the new address or "removed" out. Until the media library's
// single-image field takes its place, a stand-in: the create-store dialog's
// logo field (pick one local file, upload it) with a remove button.
class ImageSlot final : public QWidget {
    Q_OBJECT
public:
    explicit ImageSlot(std::optional<QString> url, QWidget* parent = nullptr);
    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }

    // What the field reports; the stand-in's own controls call them.
    void reportUploaded(const QString& url);
    void reportRemoved();

signals:
    void uploaded(const QString& url);
    void removed();

private:
    std::optional<QString> m_url;
    LogoField* m_field;
    QToolButton* m_remove;
};

}  // namespace selvo::ui
