#pragma once

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/tests/fake_wizard_context.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QImage>
#include <QLayout>
#include <QPainter>

#include <fstream>
#include <sstream>

#include <memory>
#include <string>
#include <vector>

namespace selvo::ui::landing_wizard::testing {

using selvo::ui::testing::StoresFixture;
using selvo::ui::testing::StoresTestEnv;

inline Attachment image(const std::string& url, std::optional<std::string> label = std::nullopt)
{
    Attachment a;
    a.kind = AttachmentKind::image;
    a.value = url;
    a.label = std::move(label);
    return a;
}

inline std::vector<std::string> urlsOf(const std::vector<Attachment>& images)
{
    std::vector<std::string> urls;
    for (const auto& i : images)
        urls.push_back(i.value);
    return urls;
}

inline Product product(std::string id, std::optional<std::string> photo, std::vector<std::string> media,
                       std::string name = "Shoe")
{
    Product p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.photoUrl = std::move(photo);
    p.media = std::move(media);
    p.storeId = "s1";
    return p;
}

inline QByteArray pngBytes(QColor colour = Qt::red)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// One of the seed's demo pictures ("u/products/product-1.png", ...).
inline QImage seedPicture(const std::string& id)
{
    std::ifstream in(std::string(SELVO_SEED_DIR) + "/__pictures.json");
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& picture : nlohmann::ordered_json::parse(text.str()))
        if (picture.value("id", "") == id)
            return QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(picture.value("base64", ""))));
    return {};
}

// A tall page picture for the finished run: a banner, the product, text lines.
inline QImage mockLandingImage()
{
    QImage page(360, 1280, QImage::Format_RGB32);
    page.fill(QColor(0xFB, 0xF4, 0xEC));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 360, 90), QColor(0xD9, 0x7A, 0x3C));
    p.drawImage(QRect(40, 130, 280, 280), seedPicture("u/products/product-1.png"));
    for (int block = 0; block < 5; ++block) {
        const int top = 460 + block * 160;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0x2A, 0x20));
        p.drawRoundedRect(QRect(40, top, 220, 18), 9, 9);
        p.setBrush(QColor(0xB8, 0xA8, 0x98));
        for (int line = 0; line < 3; ++line)
            p.drawRoundedRect(QRect(40, top + 36 + line * 22, 280 - line * 40, 10), 5, 5);
    }
    p.setBrush(QColor(0x18, 0xAC, 0x18));
    p.drawRoundedRect(QRect(60, 1190, 240, 48), 24, 24);
    return page;
}

// A root view with the demo user signed in, a fake image cache and a fake
// wizard frame filling the window.
class ImagePathFixture : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    void SetUp() override
    {
        StoresFixture::SetUp();
        openWizard(1000, 800, Language::en);
    }
    void TearDown() override
    {
        run.reset();
        StoresFixture::TearDown();
        wizard.reset();
    }

    void openWizard(int width, int height, Language language)
    {
        run.reset();
        openScreen(width, height, language);
        images = scope->addHolder<ImageCache>(new FakeImageCache);
        wizard = std::make_unique<FakeWizardContext>(window.get());
        window->layout()->addWidget(wizard->widget());
        wizard->state().name = QStringLiteral("Shoe Landing Page");
        settle();
    }

    // Shows the step `builder` makes, rebuilt on every rebuild(true).
    void showStep(ProductLandingPageWizardStepId step, QWidget* (*builder)(WizardContext&, QWidget*))
    {
        wizard->step = step;
        wizard->buildStep = builder;
        wizard->rebuild(true);
        settle();
    }

    FakeImageCache* fakeImages() const { return static_cast<FakeImageCache*>(images); }

    ImageCache* images = nullptr;
    std::unique_ptr<FakeWizardContext> wizard;
    std::unique_ptr<ImageLandingGeneration> run;
};

}  // namespace selvo::ui::landing_wizard::testing
