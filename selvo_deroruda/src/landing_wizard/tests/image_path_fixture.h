#pragma once

#include "selvo_deroruda/src/core/platform/image_cache.h"
#include "selvo_deroruda/src/landing_wizard/tests/fake_wizard_context.h"
#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/stores/tests/stores_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLayout>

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
