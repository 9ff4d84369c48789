#pragma once

#include "selvo/core/cancel_token.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

class FieldWork;

// The least single-image field: a 100-unit circle showing the uploaded logo or
// a placeholder. A tap picks one local image (a non-modal file dialog) and
// uploads it through the stores holder's calls; the circle shows no progress,
// and a failed or cancelled upload keeps the logo as it was.
class LogoField final : public QWidget {
    Q_OBJECT
public:
    // Hands the chosen file's path to `done` (an empty path when cancelled).
    using Picker = std::function<void(QWidget* context, std::function<void(const QString& path)> done)>;

    explicit LogoField(QWidget* parent = nullptr);
    ~LogoField() override;

    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }
    void setUrl(std::optional<QString> url);
    // A pick or upload on its way (the form's submit waits for it: FieldWork).
    [[nodiscard]] bool isUploading() const;
    // Starts a pick and upload unless one runs.
    void pick();

    // The file chooser of every logo field (tests put their own).
    static void setPicker(Picker picker);

    [[nodiscard]] QSize sizeHint() const override { return {100, 100}; }

signals:
    void uploaded(const QString& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCoro::Task<> upload(QString path);
    void endUpload();

    std::optional<QString> m_url;
    FieldWork* m_work;
    CancelToken m_cancel;
};

}  // namespace selvo::ui
