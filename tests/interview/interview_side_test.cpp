// The interview camera's side: the template's shoulder unless a solid thing close to its lens
// covers much of its view while the other side is clearer, chosen when the interview starts.
#include "game/interview_side.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/guide.h"
#include "interview_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/math.h"

namespace {

class InterviewSideTest : public InterviewFixture {
  protected:
    // Meets the person near where the player starts, facing -x, where nothing stands near
    // either side's lens, and returns where the interview camera stands from the template's
    // side.
    glm::vec3 MeetOnOpenGround() {
        if (Guide* guide = Guide::Inst()) guide->OnClose();
        const glm::vec3 facing(-1, 0, 0);
        const glm::vec3 meeting = player->transform().position() + facing * 0.85f;
        npc->transform().setPosition(meeting);
        npc->transform().setRotation(engine::math::LookRotation(-facing));
        player->transform().setRotation(engine::math::LookRotation(facing));
        StartInterview(4);
        Frames(3);
        return game->interviewCam()->pose().position;
    }
    // How far to the player's right the camera stands.
    float CameraToTheRight() const {
        const glm::vec3 off =
            game->interviewCam()->pose().position - player->transform().position();
        return glm::dot(off, player->transform().right());
    }
    // A low box under the view 3 m in front of a lens at `lens`, like a roof below the camera.
    engine::SceneObject* RoofBefore(const glm::vec3& lens) {
        const glm::vec3 aim = game->interviewCam()->pose().aim;
        const glm::vec3 ahead = glm::normalize(engine::math::Flatten(aim - lens));
        engine::SceneObject* roof = engine::SceneManager::Active().CreateObject("Roof");
        roof->transform.setPosition(lens + ahead * 3.0f - glm::vec3(0, 2.0f, 0));
        roof->transform.setRotation(engine::math::LookRotation(ahead));
        roof->AddComponent<engine::BoxCollider>()->size = {6, 2.4f, 2};
        return roof;
    }
};

TEST_F(InterviewSideTest, TheCameraGoesRoundToTheClearerShoulderWhenTheInterviewStarts) {
    const glm::vec3 home = MeetOnOpenGround();
    EXPECT_EQ(game->interviewSide(), interview_side::kHome) << "open ground: the usual side";
    const float right = CameraToTheRight();
    ASSERT_GT(std::abs(right), 4.0f) << "the camera stands well out to one side";
    const glm::vec3 across = player->transform().right();
    const glm::vec3 mirrored =
        home - across * (2.0f * glm::dot(home - player->transform().position(), across));
    game->ActiveInterviewCam(false);

    struct Case {
        const char* what;
        bool roofHome, roofMirrored;
        int side;
    };
    for (const Case& c :
         {Case{"a roof before the usual side's lens", true, false, interview_side::kMirrored},
          Case{"a roof before the other side's lens", false, true, interview_side::kHome},
          Case{"a roof before each", true, true, interview_side::kHome}}) {
        SCOPED_TRACE(c.what);
        std::vector<engine::SceneObject*> roofs;
        if (c.roofHome) roofs.push_back(RoofBefore(home));
        if (c.roofMirrored) roofs.push_back(RoofBefore(mirrored));
        Frame();
        game->ActiveInterviewCam(true);
        Frames(3);
        EXPECT_EQ(game->interviewSide(), c.side);
        // The same framing, mirrored across the player's line of sight (the player's idle
        // sway moves it a little).
        EXPECT_NEAR(CameraToTheRight(), right * float(c.side), 0.25f);
        // Kept while the interview lasts, though the roof goes.
        for (engine::SceneObject* roof : roofs) engine::Destroy(roof);
        Frames(3);
        EXPECT_EQ(game->interviewSide(), c.side);
        EXPECT_NEAR(CameraToTheRight(), right * float(c.side), 0.25f);
        game->ActiveInterviewCam(false);
    }
}

}  // namespace
