// Components that a template attaches switched off.
#include <gtest/gtest.h>

#include "platform/assets/component_registry.h"
#include "platform/assets/template_store.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Builds an object from a template holding two components of one counting type, the first switched
// off, and compares how often each got its create and enable steps. Telling them apart by index
// relies on components() keeping the order of the template.
struct StepCounter : Component {
    int creates = 0, enables = 0;
    void StepCreate() override { ++creates; }
    void StepEnable() override { ++enables; }
};
TALKISLE_COMPONENT(StepCounter);
}  // namespace

class TemplateEnabledTest : public EngineFixture {};

TEST_F(TemplateEnabledTest, ASwitchedOffComponentIsCreatedButNotEnabledUntilSwitchedOn) {
    std::string error;
    auto json = TemplateStore::ParseJson(
        R"({"name": "Cam", "components": [{"type": "StepCounter", "enabled": false},
                                          {"type": "StepCounter"}]})",
        "test.json", error);
    ASSERT_TRUE(json) << error;
    SceneObject* o = TemplateStore::Instantiate(Template{"Cam", "test.json", *json});
    auto* off = dynamic_cast<StepCounter*>(o->components()[0].get());
    auto* on = dynamic_cast<StepCounter*>(o->components()[1].get());
    ASSERT_TRUE(off && on);
    EXPECT_FALSE(off->enabled());
    EXPECT_EQ(off->creates, 1);
    EXPECT_EQ(off->enables, 0);
    EXPECT_EQ(on->enables, 1);
    // No frame runs after this, so the enable step has to come within the call, and the create
    // step must not come a second time.
    off->setEnabled(true);
    EXPECT_EQ(off->enables, 1);
    EXPECT_EQ(off->creates, 1);
}
