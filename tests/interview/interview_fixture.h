// A headless in-game stage for interview scenarios: the UI root with its HUD and popup layers
// and the conversation view, the profile, the likes counter, a player and one person in
// contact, over the real templates and dialogue tables.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "core/user_manager.h"
#include "data/csv_manager.h"
#include "game/game_manager.h"
#include "game/interview_result.h"
#include "game/level.h"
#include "game/my_likes.h"
#include "game/npc.h"
#include "game/npc_like.h"
#include "game/player.h"
#include "game/select_talk.h"
#include "game/talking.h"
#include "game/ui_manager.h"
#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/device/screen.h"
#include "platform/device/stored_settings.h"
#include "platform/device/trace.h"
#include "platform/input/pointer.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "test_support/engine_fixture.h"

class InterviewFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The in-game scene: UI root, canvas layers and conversation view, cameras.
        ASSERT_TRUE(engine::TemplateStore::LoadScene("InGame", engine::SceneManager::Active()));
        UiManager::Inst();
        if (!UserManager::Inst()->isLoaded) UserManager::Inst()->OnLoad();
        csv = CsvManager::Inst();
        likes = MyLikes::Inst() ? MyLikes::Inst() : MyLikes::OnCreate();
        ASSERT_NE(likes, nullptr);
        // The game opens the stored level (the first) before its first frame; its people and
        // their cars follow 0.1 s apart.
        game = GameManager::Inst();
        Frame();
        level = game->Level();
        ASSERT_NE(level, nullptr);
        ASSERT_GT(RunUntil([this] {
                      return level->NpcCount() > 0 &&
                             level->vehicleList().size() == static_cast<size_t>(level->NpcCount());
                  }),
                  0.0);
        Frames(10);
        player = game->Pc.get();
        ASSERT_NE(player, nullptr);
        npc = level->npcList()[0].get();
    }

    // The next person of the level who has not been interviewed.
    Npc* NextPerson() {
        ++nextPerson_;
        EXPECT_LT(nextPerson_, static_cast<size_t>(level->NpcCount()));
        return level->npcList()[nextPerson_].get();
    }

    void TearDown() override {
        // What the game reported, to see why a scenario failed.
        if (HasFailure())
            for (const auto& line : engine::Log::Recent()) std::cerr << "log: " << line << "\n";
        EngineFixture::TearDown();
    }

    // The profile's stored total, as loaded at the start of a run.
    void SetProfileLikes(int total) {
        engine::StoredSettings::SetInt("usr_likes", total);
        UserManager::Inst()->OnLoad();
    }
    // Times at which a screen wipe began to move its circle, in order: closing and opening
    // wipes alternate, and each starts half a second after it was asked for.
    static std::vector<double> WipeStarts() {
        std::vector<double> out;
        int radiusEvents = 0;
        for (const auto& e : engine::Trace::Captured())
            if (e["e"] == "param" && e["name"] == "Radius" && radiusEvents++ % 2 == 0)
                out.push_back(e["t"].get<double>());
        return out;
    }
    static constexpr double kWipeDelay = 0.5;

    // The interview as the player character opens it on contact: the player in its interview
    // state, the person in contact, the interview camera and meter on, the greeting picker.
    SelectTalk* StartInterview(float likeable) {
        npc->likeable(likeable);
        player->state(Player::eState::Interview);
        game->contactNpc = npc;
        game->ActiveInterviewCam(true);
        SelectTalk* picker = SelectTalk::OnCreate(true);
        Frame();
        return picker;
    }

    engine::Button* PickerButton(size_t i) {
        SelectTalk* picker = SelectTalk::Inst();
        return picker && i < picker->BtnList.size() ? picker->BtnList[i].get() : nullptr;
    }
    bool FinalButtonShown() {
        engine::Button* b = PickerButton(2);
        return b && b->object().activeSelf();
    }
    // Picks choice `i` of the open picker and waits for the next picker.
    void PickAndWait(size_t i) {
        Tap(PickerButton(i));
        ASSERT_GT(RunUntil([] { return SelectTalk::Inst() != nullptr; }), 0.0);
        Frame();
    }
    // Picks lines until the final question is offered.
    void PickUntilFinal() {
        while (!FinalButtonShown() && !HasFailure()) PickAndWait(0);
    }
    engine::Button* CollectButton() {
        InterviewResult* r = InterviewResult::Inst();
        return r ? r->object().GetComponentInChildren<engine::Button>(true) : nullptr;
    }
    // Asks the final question and waits until the collect button shows.
    void FinishWithLiking(float liking) {
        PickUntilFinal();
        npc->likeable(liking);
        Tap(PickerButton(2));
        ASSERT_GT(RunUntil([this] { return CollectButton() != nullptr; }), 0.0);
        ASSERT_GT(RunUntil([this] { return CollectButton()->object().activeInHierarchy(); }), 0.0);
    }

    // A tap on the middle of a button, pressed in one frame and released in the next; returns
    // the time of the frame that handled the click.
    double Tap(engine::Button* button) {
        EXPECT_NE(button, nullptr);
        if (!button) return engine::Time::time();
        const engine::Rect r = button->object().GetComponent<engine::RectTransform>()->screenRect();
        const glm::vec2 at = r.center();
        engine::Pointers::Press(engine::PointerDevice::Touch, at);
        Frame();
        engine::Pointers::Release(engine::PointerDevice::Touch, at);
        Frame();
        return engine::Time::time();
    }

    // Runs frames until `done` holds (at most `limit` seconds); the time it first held, or -1.
    double RunUntil(const std::function<bool()>& done, double limit = 10.0) {
        const double end = engine::Time::time() + limit;
        while (engine::Time::time() < end) {
            if (done()) return engine::Time::time();
            Frame();
        }
        return done() ? engine::Time::time() : -1.0;
    }

    // The bubbles under the conversation node, in order, as (talker template, text).
    struct Bubble {
        std::string name;
        std::string text;
    };
    std::vector<Bubble> Bubbles() const {
        std::vector<Bubble> out;
        engine::SceneObject* conv =
            engine::SceneManager::Find("Canvas/Popup/Scroll View/Viewport/Content/Conversation");
        if (!conv) return out;
        for (const auto& child : conv->children()) {
            if (child->destroyPending()) continue;
            auto* label = child->GetComponentInChildren<engine::Label>();
            out.push_back({child->name, label ? label->text() : ""});
        }
        return out;
    }

    static std::string ButtonText(engine::Button* b) {
        auto* label = b ? b->object().GetComponentInChildren<engine::Label>() : nullptr;
        return label ? label->text() : "";
    }
    static engine::RectTransform* ScrollViewRect() {
        auto* o = engine::SceneManager::Find("Canvas/Popup/Scroll View");
        return o ? o->GetComponent<engine::RectTransform>() : nullptr;
    }
    static engine::RectTransform* ContentRect() {
        auto* o = engine::SceneManager::Find("Canvas/Popup/Scroll View/Viewport/Content");
        return o ? o->GetComponent<engine::RectTransform>() : nullptr;
    }

    GameManager* game = nullptr;
    CsvManager* csv = nullptr;
    MyLikes* likes = nullptr;
    Level* level = nullptr;
    Player* player = nullptr;
    Npc* npc = nullptr;

  private:
    size_t nextPerson_ = 0;
};

// Dialogue-table look-ups the scenarios check against.
struct Tables {
    CsvManager& csv;
    std::string Say(int id) const { return csv.GetSayData(id).Say(); }
    // The say id whose text is `text` among `ids`, or -1.
    int IdOf(const std::string& text, const std::vector<int>& ids) const {
        for (int id : ids)
            if (Say(id) == text) return id;
        return -1;
    }
    std::vector<int> Greetings() const {
        std::vector<int> ids;
        for (int i = 0; i < csv.csvGreeding().TalkCount(); ++i)
            ids.push_back(csv.GetGreedingData(i).SayID());
        return ids;
    }
    std::vector<int> Answers(int said) const {
        const AnswerData& a = csv.GetAnswerData(said);
        return {a.A1(), a.A2(), a.A3()};
    }
    std::vector<int> Questions(int answer) const {
        const QuestionData& q = csv.GetQuestionData(answer);
        return {q.Q1(), q.Q2(), q.Q3()};
    }
    std::vector<std::string> Jobs() const {
        std::vector<std::string> out;
        for (int i = 0; i < csv.csvJob().TalkCount(); ++i) out.push_back(csv.GetJobData(i).stJob());
        return out;
    }
};
