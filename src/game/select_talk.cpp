/*
 * Fills a picker in two steps. Enabling counts the picker, gathers its buttons and hides them; the
 * first-frame step shows them again, chooses the lines and binds the clicks. OnCreate stores the
 * mode between the two, so the first-frame step works with the caller's mode. A click passes the
 * choice to GameManager and then closes the picker.
 */
#include "game/select_talk.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/tq_config.h"
#include "data/csv_manager.h"
#include "game/game_manager.h"
#include "game/my_likes.h"
#include "game/talking.h"
#include "game/ui_manager.h"
#include "game/window_parent.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/random.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/game_sounds.h"
#include "shell/haptics.h"

TALKISLE_COMPONENT(SelectTalk);

namespace {
constexpr const char* kKey = "UI/SelectTalk";
constexpr size_t kFinalButton = 2;

void SetButtonText(engine::Button& button, const std::string& text) {
    if (auto* label = button.object().GetComponentInChildren<engine::Label>()) label->setText(text);
}
}  // namespace

SelectTalk* SelectTalk::OnCreate(bool greeding) {
    engine::SceneObject* parent =
        interview::FindWindowParent(UiManager::Inst()->tmPopup(), "Popup", "", kKey);
    SelectTalk* picker = parent ? CopyWindow(kKey, parent) : nullptr;
    if (picker) picker->isGreeding = greeding;
    return picker;
}

void SelectTalk::LoadFields(engine::Fields& fields) {
    fields.read("isGreeding", isGreeding);
}

void SelectTalk::StepEnable() {
    TQUIBase<SelectTalk>::StepEnable();
    GameManager* game = GameManager::Inst();
    ++game->talkCnt;
    // Read before OnCreate stores the mode: the template's own flag decides.
    if (isGreeding) {
        const int count = CsvManager::Inst()->csvGreeding().TalkCount();
        for (int i = 0; i < count; ++i) _greedingID.push_back(i);
    }
    BtnList.clear();
    for (engine::Button* b : object().GetComponentsInChildren<engine::Button>())
        BtnList.emplace_back(b);
    if (BtnList.size() <= kFinalButton)
        throw std::runtime_error(fmt::format("{}: the picker needs three shown buttons, it has {}",
                                             kKey, BtnList.size()));
    // The count includes this picker: 2 before this step becomes 3 and shows the button, while 1
    // becomes 2 and hides it.
    BtnList[kFinalButton]->object().SetActive(game->talkCnt > 2);
    if (MyLikes* likes = MyLikes::Inst()) likes->OnDisplay(false);
    HideButtonsUntilFilled();
}

void SelectTalk::StepFirstFrame() {
    // Shown and filled in one step: the layout pass after it is the first to see the buttons.
    ShowHiddenButtons();
    // Has to follow the showing: the final question is bound only if its button is active by then.
    OnSetTalking();
}

void SelectTalk::HideButtonsUntilFilled() {
    _hiddenUntilFilled.clear();
    for (const auto& b : BtnList) {
        // A button already inactive is not recorded, so ShowHiddenButtons cannot bring back a
        // final question that StepEnable switched off.
        if (!b || !b->object().activeSelf()) continue;
        _hiddenUntilFilled.emplace_back(&b->object());
        b->object().SetActive(false);
    }
}

void SelectTalk::ShowHiddenButtons() {
    for (const auto& o : _hiddenUntilFilled)
        if (o) o->SetActive(true);
    _hiddenUntilFilled.clear();
}

void SelectTalk::SetChoice(size_t button, int talkID) {
    engine::Button& b = *BtnList.at(button);
    SetButtonText(b, CsvManager::Inst()->GetSayData(talkID).Say());
    // The id is captured by value, so the click does not depend on the loop or list that supplied
    // it.
    b.onClick.Add([this, talkID] { OnSelectTalk(talkID); }, this);
}

void SelectTalk::OnSetTalking() {
    if (BtnList.size() <= kFinalButton || !BtnList[0] || !BtnList[1]) return;
    if (isGreeding) {
        const std::vector<int> chosen = ChooseSet(2);
        for (size_t i = 0; i < 2; ++i) {
            _greedData = &CsvManager::Inst()->GetGreedingData(chosen[i]);
            SetChoice(i, _greedData->SayID());
        }
        _greedData = nullptr;  // the tables may be replaced between interviews
    } else {
        const auto& ids = GameManager::Inst()->questionID;
        for (size_t i = 0; i < ids.size(); ++i) SetChoice(i, ids[i]);
    }
    engine::Button* finalButton = BtnList[kFinalButton].get();
    if (finalButton && finalButton->object().activeSelf()) {
        finalButton->onClick.Add(this, &SelectTalk::OnFinalQuestion);
        SetButtonText(*finalButton, TQConfig::FinalQ);
    }
}

// Walks the list from its end and takes entry n - 1 with chance k / n, where k is how many are
// still wanted. With five entries and two wanted, entry 4 has chance 2/5; if it is taken, entry 3
// has 1/4, otherwise 2/4. Once k equals n the chance is 1, so the remaining entries fill the
// result. Slots fill from the back, which keeps the list's order; a list shorter than numRequired
// leaves zeros in the front slots.
std::vector<int> SelectTalk::ChooseSet(int numRequired) {
    std::vector<int> result(static_cast<size_t>(numRequired), 0);
    int k = numRequired;
    for (int n = static_cast<int>(_greedingID.size()); n >= 1 && k > 0; --n) {
        const float r = engine::Random::Value();
        if (r <= static_cast<float>(k) / static_cast<float>(n)) {
            result[static_cast<size_t>(k - 1)] = _greedingID[static_cast<size_t>(n - 1)];
            --k;
        }
    }
    return result;
}

void SelectTalk::OnSelectTalk(int talkID) {
    Haptics::Inst()->Impact(0);
    GameSounds::Effect("pick");
    GameManager::Inst()->OnCreateTalking(static_cast<int>(Talking::eTalker::Pc), talkID);
    OnClose();
}

void SelectTalk::OnFinalQuestion() {
    GameSounds::Effect("final_question");
    // Sent as text, where the other choices are sent as a line's id.
    GameManager::Inst()->OnCreateTalking(static_cast<int>(Talking::eTalker::Pc),
                                         std::string(TQConfig::FinalQ));
    OnClose();
}
