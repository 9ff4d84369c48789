// The codegen model picker: nothing without models, one default write per placeholder.
#include "selvo_deroruda/src/storefront/template_editor/code_model_picker.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

namespace selvo::ui {
namespace {

class CodeModelPicker : public testing::KitFixture {
public:
    void TearDown() override
    {
        CustomComponentCodeModelPicker::forgetDefaults();
        KitFixture::TearDown();
    }
    std::vector<AIModel> models{AIModel{.id = "coder", .name = "Coder", .active = true},
                                AIModel{.id = "other", .name = "Other", .active = true}};
};

TEST_F(CodeModelPicker, DefaultsToTheFirstModelOncePerPlaceholder)
{
    std::vector<std::string> written;
    const auto record = [&](const std::string& id) { written.push_back(id); };
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        auto* picker = new CustomComponentCodeModelPicker(models, std::nullopt, record, "selvo_ai_placeholder_1", window.get());
        settle();
        delete picker;  // the card is made again after the write
    }
    EXPECT_EQ(written, std::vector<std::string>{"coder"});

    // A chosen model is never overwritten; a picker gone before the next turn writes nothing.
    auto* chosen = new CustomComponentCodeModelPicker(models, std::string("other"), record, "selvo_ai_placeholder_2", window.get());
    settle();
    delete chosen;
    delete new CustomComponentCodeModelPicker(models, std::nullopt, record, "selvo_ai_placeholder_3", window.get());
    settle();
    EXPECT_EQ(written, std::vector<std::string>{"coder"});
    // That placeholder's next picker still writes its default.
    new CustomComponentCodeModelPicker(models, std::nullopt, record, "selvo_ai_placeholder_3", window.get());
    settle();
    EXPECT_EQ(written, (std::vector<std::string>{"coder", "coder"}));

    // No codegen model: no picker.
    auto* none = new CustomComponentCodeModelPicker({}, std::nullopt, record, "selvo_ai_placeholder_4", window.get());
    settle();
    EXPECT_EQ(none->size(), QSize(0, 0));
    EXPECT_EQ(written.size(), 2u);
}

}  // namespace
}  // namespace selvo::ui
