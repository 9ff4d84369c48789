#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace selvo::ui::landing_images {

class LandingGenState;

// The image actions of a finished generation, each behind the blocking
// loader: download into the Downloads folder, share, open in the browser.
QCoro::Task<> downloadLandingImage(QWidget* context, QString url, QString nameHint);
QCoro::Task<> shareLandingImage(QWidget* context, QString url, QString nameHint);
void launchLandingImageUrl(QWidget* context, const QString& url);

// One image address fitted to the width, scrolled when tall, with its loading
// and failure states.
class LandingPreviewImage final : public QWidget {
    Q_OBJECT
public:
    explicit LandingPreviewImage(QString url, int bottomMargin = 0, QWidget* parent = nullptr);
    [[nodiscard]] bool hasFailed() const;
    [[nodiscard]] bool isShown() const { return !m_image.isNull(); }

private:
    class Picture;
    void refresh();

    QString m_url;
    QImage m_image;
    Picture* m_picture;
};

// The three outlined buttons under a preview: Share, Download, Open URL.
class LandingPreviewActions final : public QWidget {
    Q_OBJECT
public:
    LandingPreviewActions(QString url, QString nameHint, QWidget* parent = nullptr);
};

// The preview card of the wide layouts over the state's selected address.
class LandingPreviewPanel final : public QWidget {
    Q_OBJECT
public:
    explicit LandingPreviewPanel(LandingGenState* state, QWidget* parent = nullptr);

    enum class Shown { empty, notAvailable, generating, image };
    [[nodiscard]] Shown shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void placeFade();

    LandingGenState* m_state;
    Shown m_shown = Shown::empty;
    QString m_shownKey;
    QStackedLayout* m_stack;
    QLabel* m_icon = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_detail = nullptr;
    QWidget* m_imageBox;
    QWidget* m_fade = nullptr;
};

// The bottom sheet of narrow screens: close, title, age and the image.
void showLandingPreviewSheet(QWidget* context, LandingGenState* state, const QString& url, const QString& title);

}  // namespace selvo::ui::landing_images
