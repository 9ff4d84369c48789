#pragma once

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_page.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>

namespace selvo::ui::image_editor::testing {

inline const QString kSourceUrl = QStringLiteral("http://pictures.test/source.png");

inline QImage solid(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A root view with the stand-in server behind sv and a fake image cache
// holding the source picture (1600 × 1600).
class EditorFixture : public ui::testing::KitFixture {
public:
    void SetUp() override
    {
        server = &ui::testing::resetMediaServer();
        openEditorWindow(1280, 720);
    }
    void openEditorWindow(int w, int h, Language language = Language::en)
    {
        open(w, h, language);
        images = new FakeImageCache;
        scope->addHolder<ImageCache>(images);
        images->insertImage(kSourceUrl, solid(1600, 1600, QColor(30, 120, 200)));
    }
    [[nodiscard]] ImageEditorPage* page() const { return window->findChild<ImageEditorPage*>(); }
    // Lets the page's route open and the source load.
    void openUp()
    {
        for (int i = 0; i < 4; ++i)
            advance(200);
    }

    selvo::testing::StandInServer* server = nullptr;
    FakeImageCache* images = nullptr;
};

}  // namespace selvo::ui::image_editor::testing
