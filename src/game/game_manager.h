// The main manager of the in-game scene: the level cycle, the cameras and the joystick
// (game_manager.cpp), and the interview between the player and one person
// (game_manager_interview.cpp beside it).
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "core/g_singleton_mono.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Camera;
class CameraBrain;
class FollowCamera;
class OrbitCamera;
class ScrollView;
class RectTransform;
class OnScreenJoystick;
class SceneObject;
}  // namespace engine

class Npc;
class Player;
class Level;
class Talking;
class QuestionData;
class AnswerData;

class GameManager : public GSingletonMono<GameManager> {
  public:
    enum class eState { None = 0, FinishInterview = 1 };

    GameManager();

    // --- level cycle, cameras, joystick ---
    void StepEnable() override;
    void StepFirstFrame() override;

    void OnLevelup(bool isLvUp);
    // The closing wipe after a level's last person: counted, then the stored level rises and the
    // next level opens.
    void OnLevelFinished();
    // Levels finished by play since the program started. The stored level cannot tell: it stops
    // rising at its cap, and the debug panel and a reset of progress move it too.
    static int LevelsFinished();
    void OnCreate_joystick();
    void OnSetCamTarget(engine::SceneObject* camTarget);
    // Who the main camera must keep in sight: scenery in between fades out.
    void SetSightSubjects(engine::SceneObject* player, engine::SceneObject* person);

    engine::Camera* mainCam() const;
    engine::Camera* blurCam() const;
    engine::Camera* uiCam() const;
    engine::OrbitCamera* interviewCam() const;
    ::Level* Level() const;
    engine::OnScreenJoystick* joystick() const;
    int curLv() const { return _curLv; }
    void curLv(int value) { _curLv = value; }

    engine::Ref<Player> Pc;

    // --- interview ---
    eState state() const { return _state; }
    void state(eState value);

    void OnCreateTalking(int eTalker, int talk_ID);
    void OnCreateTalking(int eTalker, const std::string& talk);
    void OnResetTalking(int likesGot);
    void ActiveInterviewCam(bool act);
    void OnAdjustCam(float pcRotY);
    // The player's side the interview camera stands off (interview_side::kHome or kMirrored),
    // chosen when the interview starts; setting it stands the camera there.
    int interviewSide() const { return _interviewSide; }
    void interviewSide(int side);
    // Drops the records kept from the tables in play, before they are replaced.
    void ForgetTableRecords() {
        _questinoData = nullptr;
        _answerData = nullptr;
    }

    engine::Ref<Npc> contactNpc;
    int curTalk_id = 0;
    std::array<int, 2> questionID{0, 0};
    int talkCnt = 0;
    // People of the current level whose likes were collected.
    int interviewCnt() const { return _interviewCnt; }
    float interviewResult = 0.0f;
    // The job table id the person named in this interview, or -1 when they refused.
    int heardJob = -1;

  private:
    // level cycle
    void OnNextLv();
    void OnCreateGuide();

    // interview
    void OnChooseAnswer();
    void OnChooseQuestion();
    void OnNpcDecide();
    void OnFinish_interview();
    engine::Sequence OnDisplayAnswer(float fLike);
    engine::Sequence OnDisplay_FinalAnswer(bool positive);
    engine::Sequence OnFinish();
    engine::Sequence OnCountingLikes(int likesGot);
    // At a level change: the count-up ends and the counter shows the profile's total.
    void EndCountingLikes();
    // Whether the interview is still with `person`: a sequence checks it after every wait.
    bool StillTalkingTo(const engine::Ref<Npc>& person) const;
    void CaptureConversationLayout();
    void ClearConversation();
    // The player and the person of the interview; an error naming what is missing otherwise.
    Player& RequirePc() const;
    Npc& RequireContactNpc() const;

    eState _state = eState::None;
    engine::Ref<engine::Camera> _mainCam;
    engine::Ref<engine::Camera> _blurCam;
    engine::Ref<engine::Camera> _uiCam;
    engine::Ref<engine::CameraBrain> _camBrain;
    engine::Ref<engine::FollowCamera> _followCam;
    engine::Ref<engine::OrbitCamera> _interviewCam;
    glm::vec3 _shoulderHome{0.0f};  // the interview camera's follow point as the template puts it
    int _interviewSide = 1;
    engine::Ref<::Level> _level;
    engine::Ref<engine::OnScreenJoystick> _joystick;
    int _curLv = 0;

    std::vector<engine::Ref<Talking>> _talkList;
    // Spelt so on purpose, like the other kept names (docs/names.md).
    const QuestionData* _questinoData = nullptr;
    const AnswerData* _answerData = nullptr;
    engine::Ref<engine::ScrollView> _scrollview;
    engine::Ref<engine::RectTransform> _rtContent;
    engine::Ref<engine::RectTransform> _rtScrollView;
    glm::vec2 _initPos{0.0f}, _initSize{0.0f};
    glm::vec2 _initScrollPos{0.0f}, _initScrollSize{0.0f};
    float _interviewSuccessMin = 0.4f;
    int _interviewCnt = 0;
    // The likes count-up after a collect; a level change ends it.
    engine::SequenceHandle _countingLikes;
};
