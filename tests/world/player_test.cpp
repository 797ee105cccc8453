// The player character: its first enable, walking into a person (the stop, the turns of both,
// the contact), and a person already interviewed being left alone.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/npc_like.h"
#include "game/select_talk.h"
#include "platform/animation/animator.h"
#include "platform/camera/orbit_camera.h"
#include "platform/scene/math.h"
#include "world/input_manager.h"
#include "world/world_fixture.h"

using namespace engine;

namespace {
// The tests share an open level with its player and the first person of its list. The three
// pointers are plain ones taken at set-up, so a test that reopens the level has to fetch the
// player and the person again.
class PlayerTest : public WorldFixture {
  protected:
    Level* level = nullptr;
    Player* pc = nullptr;
    Npc* npc = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        level = OpenLevel(1);
        // The player and the list entry are read only after this, once everyone has been spawned.
        SpawnAll();
        pc = GameManager::Inst()->Pc.get();
        npc = level->npcList()[0].get();
    }
    // Puts the player `distance` from the person, heading `offsetDeg` to the side of it.
    void StandBefore(float distance, float offsetDeg) {
        const glm::vec3 at = npc->transform().position();
        const glm::vec3 from = at + npc->transform().forward() * distance;
        pc->transform().setPosition(from);
        // With the person at the origin looking along +z and a distance of 3, the player stands at
        // (0, 0, 3) and the way back is yaw 180. An offset of 10 makes the heading 190, which
        // leaves the person slightly to the left.
        const float towards = math::YawOf(at - from);
        pc->transform().setRotation(math::Yaw(towards + offsetDeg));
    }
    // Runs frames until `done` holds (at most `limit` frames); false if it never did.
    template <class F>
    bool RunUntil(F done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            // The condition is tested before a frame is run, so one that already holds costs no
            // time. The test after the loop covers the result of the last frame.
            if (done()) return true;
            Frame();
        }
        return done();
    }
};
}  // namespace

TEST_F(PlayerTest, FirstEnableIsIdleWithoutAnAnimationCall) {
    Trace::ClearCaptured();
    // The listeners are counted before and after, because others, such as the player of the level,
    // may have subscribed already.
    const size_t listeners = InputManager::Inst()->OnStartTouch.size();
    Player* fresh = Player::OnCreate();
    EXPECT_EQ(InputManager::Inst()->OnStartTouch.size(), listeners + 1) << "subscribed once";
    EXPECT_EQ(fresh->state(), Player::eState::Idle);
    EXPECT_TRUE(Traced("anim", "object", fresh->object().path()).empty());
    EXPECT_FALSE(fresh->isContact());
}

TEST_F(PlayerTest, StateChangesPlayTheirAnimationOnce) {
    pc->state(Player::eState::Move);
    pc->state(Player::eState::Move);
    pc->state(Player::eState::Interview);
    pc->state(Player::eState::Idle);
    std::vector<std::string> mine;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "anim" && e["object"] == pc->object().path()) mine.push_back(e["state"]);
    // The second Move adds nothing because the state does not change. Interview and Idle are
    // different states that both play "Idle", so that name appears twice: repeats are filtered by
    // state, not by animation.
    EXPECT_EQ(mine, (std::vector<std::string>{"Run", "Idle", "Idle"}));
}

TEST_F(PlayerTest, WalkingIntoAPersonStopsAndBothTurnToFaceEachOther) {
    // The person stands ahead and a little to the left of the way the player runs.
    StandBefore(3.0f, 10.0f);
    pc->state(Player::eState::Move);
    ASSERT_TRUE(RunUntil([&] { return pc->isContact(); })) << "the player reaches the person";
    EXPECT_EQ(pc->state(), Player::eState::Interview);
    EXPECT_EQ(GameManager::Inst()->contactNpc.get(), npc);
    EXPECT_EQ(pc->targetNpc(), npc);
    // Taken in the frame of the contact, so the last check can tell whether the player slid on
    // while the two were turning.
    const glm::vec3 stoppedAt = pc->transform().position();

    auto* pcAni = pc->object().GetComponent<Animator>();
    EXPECT_TRUE(pcAni->IsInState("Left Turn"));
    auto* npcAni = npc->object().GetComponent<Animator>();
    // The turns run one after the other: the player first, then the person. Either direction is
    // accepted for the person, hence the search for "Turn" within the state name.
    ASSERT_TRUE(RunUntil([&] {
        return npcAni->currentStateName().find("Turn") != std::string::npos;
    })) << "the person turns once the player has";
    EXPECT_FALSE(pcAni->IsInState("Left Turn"));
    // The picker, the camera and the meter are checked once the person is idle again, which marks
    // the end of the second turn.
    ASSERT_TRUE(RunUntil([&] { return npcAni->IsInState("Idle"); }));
    ASSERT_NE(SelectTalk::Inst(), nullptr) << "the question picker opens";
    EXPECT_TRUE(SelectTalk::Inst()->isGreeding) << "in greeting mode";
    EXPECT_TRUE(GameManager::Inst()->interviewCam()->enabled()) << "the interview camera is on";
    EXPECT_NE(NpcLike::Inst(), nullptr) << "and the likeability meter";

    const glm::vec3 toNpc = npc->transform().position() - pc->transform().position();
    // A dot product of 0.97 between unit vectors allows about 14 degrees of error. The person is
    // compared with the reversed direction, since it has to look back at the player.
    EXPECT_GT(glm::dot(pc->transform().forward(), math::Normalize(toNpc)), 0.97f);
    EXPECT_GT(glm::dot(npc->transform().forward(), -math::Normalize(toNpc)), 0.97f);
    EXPECT_LT(math::Distance(pc->transform().position(), stoppedAt), 0.01f) << "no more running";
}

TEST_F(PlayerTest, APersonAlreadyInterviewedIsLeftAlone) {
    npc->OnEnd_Interview();
    // The offset of 0 aims the player straight at the person, so staying in Move shows that the
    // person was ignored and not just missed.
    StandBefore(3.0f, 0.0f);
    pc->state(Player::eState::Move);
    Advance(1.5);
    EXPECT_FALSE(pc->isContact());
    EXPECT_EQ(pc->state(), Player::eState::Move);
    EXPECT_FALSE(GameManager::Inst()->contactNpc);
}

TEST_F(PlayerTest, ASecondContactDuringAnInterviewIsIgnored) {
    StandBefore(3.0f, 0.0f);
    pc->state(Player::eState::Move);
    ASSERT_TRUE(RunUntil([&] { return pc->isContact(); }));
    Npc* other = level->npcList()[1].get();
    // Moves the player right in front of a second person while the first interview is still on.
    // contactNpc must keep the first person, and the contact flag must hold until OnEnd_Interview
    // clears it.
    pc->transform().setPosition(other->transform().position() +
                                other->transform().forward() * 0.6f);
    Frames(3);
    EXPECT_EQ(GameManager::Inst()->contactNpc.get(), npc);
    pc->OnEnd_Interview();
    EXPECT_FALSE(pc->isContact());
}

TEST_F(PlayerTest, ALevelReopenedDuringTheTurnOpensNoPickerInTheNewLevel) {
    // The debug panel's retry can come in any frame of the turn, also the one it ends in.
    for (int frames = 0; frames <= 40; ++frames) {
        SCOPED_TRACE(fmt::format("level reopened {} frames after the contact", frames));
        GameManager* game = GameManager::Inst();
        // Each pass starts from a fresh level, so the player and the person are fetched again
        // below; those of the previous pass belong to the level that was just replaced.
        game->OnLevelup(false);
        Frame();
        SpawnAll();
        pc = game->Pc.get();
        npc = game->Level()->npcList()[0].get();
        StandBefore(3.0f, 10.0f);
        pc->state(Player::eState::Move);
        ASSERT_TRUE(RunUntil([&] { return pc->isContact(); }));
        Frames(frames);
        // In the later passes the turns may be over and the picker already open. It is closed here
        // so that the final check can find only a picker that opened after the level change.
        if (SelectTalk* picker = SelectTalk::Inst()) picker->OnClose();
        game->ActiveInterviewCam(false);
        game->OnLevelup(false);
        // One second is 60 frames, more than the 40 of the longest pass, which gives a leftover
        // turn time to finish and show itself.
        Advance(1.0);
        EXPECT_EQ(SelectTalk::Inst(), nullptr);
    }
}
