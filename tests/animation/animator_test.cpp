// Animator states, triggers and root motion over the shipped controllers.
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/template_store.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/math.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/inline_template.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {
// Runs the shipped "Character" controller on one object, steps frames of fixed length, and
// compares state names, times and the transform with what the controller's own data predicts.
// SetUp builds the object and its Animator, and the tests drive them through Play and SetTrigger.
// Speeds, yaw rates and durations are read from the loaded controller, so retuning the JSON file
// need not break a test. The later tests cover templates, and the last ones parse controller JSON
// directly, without this fixture.
class AnimatorTest : public EngineFixture {
  protected:
    SceneObject* character = nullptr;
    Animator* ani = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        character = SceneManager::Active().CreateObject("Npc");
        ani = character->AddComponent<Animator>();
        auto c = AnimationControllers::Load("Character");
        ASSERT_TRUE(c) << "assets/animation/Character.json";
        ani->SetController(c);
    }
    // Pass only names the controller has: FindState gives a negative index for an unknown one,
    // which the cast would turn into a huge subscript.
    const AnimationState& state(const std::string& name) {
        return ani->controller()->states[size_t(ani->controller()->FindState(name))];
    }
    // Collects one field from the captured trace events of one kind, in the order they were
    // recorded. The field must hold a string.
    std::vector<std::string> traced(const char* event, const char* field) {
        std::vector<std::string> out;
        for (const auto& e : Trace::Captured())
            if (e["e"] == event) out.push_back(e[field].get<std::string>());
        return out;
    }
};

float yawDegrees(const Transform& t) {
    return math::YawOf(t.forward());
}
}  // namespace

TEST_F(AnimatorTest, ShippedControllersHaveWhatTheGameCalls) {
    struct Need {
        const char* key;
        std::vector<std::string> states;
        std::vector<std::string> triggers;
    };
    // "Idle" must also be each controller's default state, so the loop below checks it by name as
    // well as by index.
    const Need needs[] = {
        {"Character",
         {"Idle", "Run", "Left Turn", "Right Turn", "Positive_0", "Positive_6", "Negative_0",
          "Negative_3"},
         {"Turned"}},
        {"Meter", {"Idle", "Smile", "Sad"}, {}},
        {"Star", {"Idle", "Act"}, {}},
        {"Likes", {"Idle"}, {"updateLikes"}},
    };
    for (const Need& n : needs) {
        auto c = AnimationControllers::Load(n.key);
        ASSERT_TRUE(c) << n.key;
        EXPECT_EQ(c->states[size_t(c->defaultState)].name, "Idle") << n.key;
        for (const auto& s : n.states) EXPECT_GE(c->FindState(s), 0) << n.key << ": " << s;
        for (const auto& t : n.triggers) EXPECT_GE(c->FindTrigger(t), 0) << n.key << ": " << t;
    }
    auto c = AnimationControllers::Load("Character");
    // Together with the needs above, these two pin the end of each numbered range: Positive stops
    // at 6 and Negative at 3.
    EXPECT_LT(c->FindState("Positive_7"), 0);
    EXPECT_LT(c->FindState("Negative_4"), 0);
    // A turn that played once would fall back to "Idle" at its end, perhaps before the target is
    // reached.
    EXPECT_TRUE(c->states[size_t(c->FindState("Left Turn"))].loop)
        << "a turn must be able to pass any target";
    EXPECT_LT(c->states[size_t(c->FindState("Left Turn"))].yawRate, 0.0f);
    EXPECT_GT(c->states[size_t(c->FindState("Right Turn"))].yawRate, 0.0f);
    EXPECT_GT(c->states[size_t(c->FindState("Run"))].speed, 0.0f);
}

TEST_F(AnimatorTest, RunCarriesTheCharacterAlongItsFacingAtItsSpeed) {
    // Facing +x instead of the default +z shows that the motion follows the object's rotation: all
    // of it must appear in x and none in z.
    character->transform.setLocalRotation(math::Yaw(90.0f));  // facing +x
    ani->Play("Run");
    Advance(1.0);
    const float speed = state("Run").speed;
    // The 2 % margin leaves room for one frame more or less, as one of 60 frames is about 1.7 % of
    // a second.
    EXPECT_NEAR(character->transform.position().x, speed * 1.0f, speed * 0.02f);
    EXPECT_NEAR(character->transform.position().z, 0.0f, 1e-4f);
    EXPECT_EQ(ani->currentStateName(), "Run") << "a looping state keeps going";
    ani->Play("Idle");
    // Compared exactly below: "Idle" may not add even a tiny drift.
    const glm::vec3 stopped = character->transform.position();
    Frames(10);
    EXPECT_EQ(character->transform.position(), stopped);
}

TEST_F(AnimatorTest, AnimatorSpeedScalesTimeAndRootMotion) {
    ani->speed = 0.5f;
    ani->Play("Run");
    Advance(1.0);
    const float speed = state("Run").speed;
    EXPECT_NEAR(character->transform.position().z, speed * 0.5f, speed * 0.02f);
    // State time is scaled too: one second at speed 0.5 leaves it near 0.5.
    EXPECT_NEAR(ani->stateTime(), 0.5f, 0.02f);
}

TEST_F(AnimatorTest, TurnsRotateAtTheirRateRightIsPositive) {
    struct Case {
        const char* state;
        float sign;
    };
    for (const Case c : {Case{"Right Turn", 1.0f}, Case{"Left Turn", -1.0f}}) {
        // Identity, written w first. Without it the left turn would start from where the right
        // turn ended.
        character->transform.setLocalRotation(glm::quat(1, 0, 0, 0));
        ani->Play(c.state);
        Frames(6);  // 0.1 s
        // Rate times elapsed time: a rate of 180 degrees per second, for example, would give 18
        // degrees after these six frames.
        const float expected = state(c.state).yawRate * 6.0f * kStep;
        EXPECT_NEAR(yawDegrees(character->transform), expected, 0.05f) << c.state;
        // Right turns swing +z towards +x.
        EXPECT_EQ(character->transform.forward().x > 0.0f, c.sign > 0.0f) << c.state;
        EXPECT_NEAR(glm::distance(character->transform.position(), glm::vec3(0)), 0.0f, 1e-5f)
            << c.state;
    }
}

TEST_F(AnimatorTest, TurnedEndsEitherTurnAndIsDroppedElsewhere) {
    for (const char* turn : {"Left Turn", "Right Turn"}) {
        ani->Play(turn);
        Frames(3);
        ani->SetTrigger("Turned");
        // Taken after the trigger is set but before the next frame, so an exact match proves that
        // the transition comes before that frame's rotation.
        const glm::quat before = character->transform.rotation();
        Frame();
        EXPECT_EQ(ani->currentStateName(), "Idle") << turn;
        EXPECT_EQ(character->transform.rotation(), before)
            << "no more turning once the trigger is taken";
    }
    // Set while standing, nothing takes it; it must not end the next turn.
    ani->SetTrigger("Turned");
    // This frame lets the unused trigger lapse. Were it still pending, the turn below would end in
    // "Idle" within its five frames.
    Frame();
    ani->Play("Left Turn");
    Frames(5);
    EXPECT_EQ(ani->currentStateName(), "Left Turn");
}

TEST_F(AnimatorTest, OneShotsReturnToIdleLoopsDoNot) {
    for (const char* name : {"Positive_0", "Positive_6", "Negative_3"}) {
        ani->Play(name);
        const float duration = state(name).duration;
        // Stops 0.05 s short of the end; the 0.1 s step below then lands about 0.05 s past it, so
        // the return to "Idle" is bracketed from both sides.
        Advance(duration - 0.05);
        EXPECT_EQ(ani->currentStateName(), name);
        EXPECT_NEAR(ani->normalizedTime(), (duration - 0.05f) / duration, 0.02f) << name;
        Advance(0.1);
        EXPECT_EQ(ani->currentStateName(), "Idle") << name;
    }
    ani->Play("Run");
    Advance(state("Run").duration * 3.0);
    EXPECT_EQ(ani->currentStateName(), "Run");
    // Normalized time keeps counting across loops: three durations give about 3, where a value
    // wrapped at each loop would stay below 1.
    EXPECT_GT(ani->normalizedTime(), 2.9f);
}

TEST_F(AnimatorTest, TurnAlwaysPassesTheTarget) {
    // The way characters face a person: turn towards its side, watch (forward x rel).y, and set
    // "Turned" once its sign flips or reaches zero.
    for (float angle : {-179.0f, -120.0f, -45.0f, -1.0f, 1.0f, 30.0f, 90.0f, 179.0f}) {
        FrameLoop::ResetAll();
        character = SceneManager::Active().CreateObject("Player");
        ani = character->AddComponent<Animator>();
        ani->SetController(AnimationControllers::Load("Character"));
        // A point 3 units away at the given yaw, measured from +z towards +x: 90 gives (3, 0, 0)
        // and -90 would give (-3, 0, 0).
        const glm::vec3 rel(std::sin(glm::radians(angle)) * 3.0f, 0.0f,
                            std::cos(glm::radians(angle)) * 3.0f);
        const bool left = math::SideOf(character->transform.forward(), rel) < 0;
        EXPECT_EQ(left, angle < 0) << angle;
        ani->Play(left ? "Left Turn" : "Right Turn");
        int frames = 0;
        // The cap only keeps a turn that never passes its target from hanging the test; the real
        // limit is checked after the loop.
        for (; frames < 600; ++frames) {
            // Positive while the target lies to the right: forward (0, 0, 1) and rel (3, 0, 0)
            // give 3. It shrinks to zero as the character comes to face the target.
            const float c = glm::cross(character->transform.forward(), rel).y;
            // The negated comparisons also stop at exactly zero, which a plain test for the
            // opposite sign would miss.
            if (left ? !(c < 0) : !(c > 0)) break;
            Frame();
        }
        ani->SetTrigger("Turned");
        Frame();
        EXPECT_LT(frames, 60) << angle << ": a turn of at most 180 degrees takes under a second";
        EXPECT_EQ(ani->currentStateName(), "Idle") << angle;
        // The remainder folds the difference into -180 to 180: a yaw of -178 against a target of
        // 179 differs by -357, which becomes a miss of 3 degrees.
        const float miss =
            std::abs(std::remainder(math::YawOf(character->transform.forward()) - angle, 360.0f));
        EXPECT_LT(miss, 6.0f) << angle << ": faces the target within a frame's turn";
    }
}

TEST_F(AnimatorTest, TraceNamesTheObjectAndState) {
    ani->Play("Run");
    ani->SetTrigger("Turned");
    // Comparing whole lists also fails on surplus events. No frame runs here, so both events must
    // be recorded by the calls themselves, even though "Run" has no use for the trigger.
    EXPECT_EQ(traced("anim", "state"), std::vector<std::string>{"Run"});
    EXPECT_EQ(traced("anim", "object"), std::vector<std::string>{"Npc"});
    EXPECT_EQ(traced("trigger", "trigger"), std::vector<std::string>{"Turned"});
}

TEST_F(AnimatorTest, UnknownStateOrTriggerIsAnErrorLineAndChangesNothing) {
    ani->Play("Run");
    // Drops earlier lines so that the count of two below covers just the two bad calls, in call
    // order.
    Log::ClearRecent();
    ani->Play("Positive_9");
    ani->SetTrigger("Jump");
    EXPECT_EQ(ani->currentStateName(), "Run");
    ASSERT_EQ(Log::Recent().size(), 2u);
    EXPECT_NE(Log::Recent()[0].find("\"Positive_9\""), std::string::npos) << Log::Recent()[0];
    EXPECT_NE(Log::Recent()[0].find("Npc"), std::string::npos) << Log::Recent()[0];
    EXPECT_NE(Log::Recent()[1].find("\"Jump\""), std::string::npos) << Log::Recent()[1];
}

TEST_F(AnimatorTest, HidingResetsToTheDefaultState) {
    ani->Play("Run");
    // Leaves both a running state and a pending trigger behind, so the reset has something to
    // clear.
    ani->SetTrigger("Turned");
    character->SetActive(false);
    character->SetActive(true);
    EXPECT_EQ(ani->currentStateName(), "Idle");
    // Exactly zero, since no frame has run since the object was shown again.
    EXPECT_EQ(ani->stateTime(), 0.0f);
    const glm::vec3 p = character->transform.position();
    Frames(5);
    EXPECT_EQ(character->transform.position(), p);
}

TEST_F(AnimatorTest, RootMotionStaysOnTheIsland) {
    SceneObject* island = SceneManager::Active().CreateObject("Island");
    island->layer = Physics::kWalkableLayer;
    // The box is 1 high, so its top lies at y = 0, where the character stands; its 6 units of
    // depth put the shore at z = 3. The tests without such ground let the character run freely.
    island->transform.setLocalPosition({0, -0.5f, 0});
    island->AddComponent<BoxCollider>()->size = {6, 1, 6};
    ani->Play("Run");
    Advance(5.0);
    EXPECT_LE(character->transform.position().z, 3.0f) << "stops at the shore";
    // The lower bound shows that the character really ran to the shore instead of being held at
    // its start.
    EXPECT_GT(character->transform.position().z, 2.5f);
}

TEST_F(AnimatorTest, ControllerFromATemplateByKeyOrInline) {
    const Template t = InlineTemplate("Face", R"({"name": "Face", "children": [
        {"name": "ByKey", "components": [{"type": "Animator", "controller": "Meter", "speed": 2}]},
        {"name": "Inline", "components": [{"type": "Animator", "controller":
            {"states": [{"name": "Idle", "loop": true}, {"name": "Wave", "duration": 0.5}]}}]},
        {"name": "Missing", "components": [{"type": "Animator", "controller": "NoSuchController"}]}]})");
    SceneObject* root = TemplateStore::Instantiate(t);
    auto* byKey = root->FindChild("ByKey")->GetComponent<Animator>();
    auto* inl = root->FindChild("Inline")->GetComponent<Animator>();
    EXPECT_EQ(byKey->speed, 2.0f);
    EXPECT_TRUE(byKey->HasState("Smile"));
    EXPECT_EQ(byKey->currentStateName(), "Idle");
    EXPECT_TRUE(inl->HasState("Wave"));
    // An unknown key costs only the controller: the component and its siblings are still created,
    // and the log line names the template file and the key.
    EXPECT_EQ(root->FindChild("Missing")->GetComponent<Animator>()->controller(), nullptr);
    EXPECT_THAT(Log::Recent(), testing::Contains(LineWith("Test/Face.json", "NoSuchController")));
}

TEST(AnimationControllerDefinition, ErrorsNameTheFileAndPlace) {
    // Pairs a faulty definition with text its error must contain, mostly the path to the offending
    // value.
    struct Case {
        const char* json;
        const char* place;
    };
    // With no "default" given, "Idle" is required, so a lone "Walk" fails. "Hop" with a count of 3
    // lacks the "{0}" that would give its three states different names.
    const Case cases[] = {
        {R"({})", "controller: missing \"states\""},
        {R"({"states": []})", "states:"},
        {R"({"states": [{"name": "Idle", "duration": 0}]})", "states[0].duration"},
        {R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", "states[1].name"},
        {R"({"states": [{"name": "Idle", "loop": "yes"}]})", "states[0].loop"},
        {R"({"states": [{"name": "Walk"}]})", "default: no state \"Idle\""},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"trigger": "T", "to": "Run"}]})",
         "transitions[0].to"},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"trigger": "T", "from": ["Jog"], "to": "Idle"}]})",
         "transitions[0].from[0]"},
        {R"({"states": [{"name": "Idle"}, {"name": "Hop", "count": 3}]})", "states[1].name"},
        {R"({"states": [{"name": "Idle", "next": "Away"}]})", "next"},
    };
    for (const Case& c : cases) {
        try {
            AnimationControllers::Parse(nlohmann::json::parse(c.json), "T", "animation/T.json");
            // Reached only if Parse did not throw. An exception of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimationControllerError& e) {
            const std::string what = e.what();
            // A match at position 0 means that the message starts with the file's path.
            EXPECT_EQ(what.rfind("animation/T.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.place), std::string::npos) << what;
        }
    }
}

TEST(AnimationControllerDefinition, NumberedStatesAndNextState) {
    auto c = AnimationControllers::Parse(nlohmann::json::parse(R"({"states": [
        {"name": "Idle", "loop": true}, {"name": "Rest", "loop": true},
        {"name": "Hop_{0}", "count": 3, "duration": 0.5, "pose": "hop", "next": "Rest"}]})"),
                                         "T", "T.json");
    // Two plain states plus "Hop_{0}" expanded three times make five. Hop_0 to Hop_2 take indices
    // 2 to 4, so index 4 holds variant 2.
    ASSERT_EQ(c->states.size(), 5u);
    EXPECT_EQ(c->states[4].name, "Hop_2");
    EXPECT_EQ(c->states[4].variant, 2);
    EXPECT_EQ(c->states[4].pose, "hop");
    // The name in "next" is stored as a state index, here that of "Rest", in place of the usual
    // return to "Idle".
    EXPECT_EQ(c->states[4].next, c->FindState("Rest"));
}
