/*
 * Wires the debug panel to the game. StepFirstFrame looks the controls up by name, brings them in
 * line with the current settings and attaches the handlers; after that the class acts only when a
 * control fires. The handlers pass the request on to GameManager, its level and contact, or the
 * profile in UserManager, and steering and level changes are saved at once. Controls that were not
 * found stay null, so the handlers test what they use.
 */
#include "game/cheat.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "core/user_manager.h"
#include "data/csv_manager.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/npc.h"
#include "game/player.h"
#include "platform/assets/component_registry.h"
#include "platform/device/log.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

TALKISLE_COMPONENT(Cheat);

namespace {
// A decimal whole number with optional blanks around it and an optional sign; nothing else.
std::optional<int> ParseWholeNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so the plus is dropped by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number has to fill the whole text: " +12 " gives 12, while "12a" stops at the "a" and is
    // refused. A value too large for int is refused through ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
}  // namespace

template <class T>
T* Cheat::Find(const engine::SceneObject* from, const char* path) const {
    // A null start, a missing child and a child without a T all end in the same null result and
    // single log line.
    engine::SceneObject* o = from ? from->FindChild(path) : nullptr;
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) engine::Log::Errorf("{}: the debug panel has no control \"{}\"", object().path(), path);
    return c;
}

void Cheat::StepFirstFrame() {
    const engine::SceneObject& panel = object();
    _toggle = Find<engine::Toggle>(&panel, "Button (showCheat)");
    _toggleStick = Find<engine::Toggle>(&panel, "Btn/Toggle (DisplayJoyStick)");
    _tmBtns = panel.FindChild("Btn");
    if (!_tmBtns) {
        engine::Log::Errorf("{}: the debug panel has no \"Btn\"", panel.path());
        return;
    }
    if (_toggle) {
        // The handler hears only later changes, so the starting visibility is taken from the
        // toggle here.
        _tmBtns->SetActive(_toggle->isOn());
        _toggle->onValueChanged.Add(this, &Cheat::OnShowCheat);
    }
    if (_toggleStick) _toggleStick->onValueChanged.Add(this, &Cheat::OnShowStick);

    if ((_btnRegen = Find<engine::Button>(_tmBtns.get(), "Button (regenNpc)")))
        _btnRegen->onClick.Add(this, &Cheat::OnRegenNpc);

    // The steering toggles start from the profile, before their handlers are attached, so
    // setting them switches nothing.
    _tgGroup = _tmBtns->GetComponentInChildren<engine::ToggleGroup>(true);
    if (_tgGroup) {
        const engine::SceneObject& group = _tgGroup->object();
        _tgUseJoystick = Find<engine::Toggle>(&group, "Toggle (UseJoystick)");
        _tgUseTouch = Find<engine::Toggle>(&group, "Toggle (UseTouch)");
        // The starting values go by position, not by name: the first toggle in the group shows
        // stick steering and the second its opposite. Reordering them in the panel would show the
        // wrong mode.
        const std::vector<engine::Toggle*> toggles =
            group.GetComponentsInChildren<engine::Toggle>(true);
        const bool useJoystick = UserManager::Inst()->UseJoystick();
        if (toggles.size() >= 1) toggles[0]->setIsOn(useJoystick);
        if (toggles.size() >= 2) toggles[1]->setIsOn(!useJoystick);
    } else {
        engine::Log::Errorf("{}: the debug panel has no steering toggle group", panel.path());
    }
    if (_tgUseJoystick) _tgUseJoystick->onValueChanged.Add(this, &Cheat::OnStickToggle);
    if (_tgUseTouch) _tgUseTouch->onValueChanged.Add(this, &Cheat::OnTouchToggle);

    if ((_btnLikeDown = Find<engine::Button>(_tmBtns.get(), "Button (LikeDown)")))
        _btnLikeDown->onClick.Add(this, &Cheat::OnLikeDownd);
    if ((_btnLikeUp = Find<engine::Button>(_tmBtns.get(), "Button (LikeUp)")))
        _btnLikeUp->onClick.Add(this, &Cheat::OnLikeUP);

    _inputLv = _tmBtns->GetComponentInChildren<engine::InputField>(true);
    if (!_inputLv) engine::Log::Errorf("{}: the debug panel has no level field", panel.path());
    if ((_btnGo = Find<engine::Button>(_tmBtns.get(), "Button (goLv)")))
        _btnGo->onClick.Add(this, &Cheat::OnGoLv);

    // Optional extras of this panel: restart the level, print a dialogue row.
    if (engine::SceneObject* o = _tmBtns->FindChild("Button (retry)"))
        if ((_btnRetry = o->GetComponent<engine::Button>()))
            _btnRetry->onClick.Add(this, &Cheat::OnRetry);
    if (engine::SceneObject* o = _tmBtns->FindChild("Button (csvTest)"))
        if ((_btnCsvTest = o->GetComponent<engine::Button>()))
            _btnCsvTest->onClick.Add(this, &Cheat::OnCsvTest);
}

void Cheat::OnShowCheat(bool show) {
    if (_tmBtns) _tmBtns->SetActive(show);
}

void Cheat::OnStickToggle(bool) {
    OnSetcontrol_stick();
}
void Cheat::OnTouchToggle(bool) {
    OnSetcontrol_touch();
}
void Cheat::OnShowStick(bool) {
    OnDisplayJoystick();
}

void Cheat::OnRegenNpc() {
    if (::Level* level = GameManager::Inst()->Level()) level->OnReGenNpc();
}

void Cheat::OnSetcontrol_stick() {
    // The change event also fires for the toggle being switched off. Only the one that is now on
    // may write the profile, otherwise the two handlers would overwrite each other's choice.
    if (!_tgUseJoystick || !_tgUseJoystick->isOn()) return;
    // Without a player the setting is still stored and saved; only the live switch is skipped.
    if (Player* pc = GameManager::Inst()->Pc.get()) pc->OnDisable_moveTouch();
    UserManager::Inst()->UseJoystick(true);
    UserManager::Inst()->OnSave();
}

void Cheat::OnSetcontrol_touch() {
    // Mirror of OnSetcontrol_stick: the event of the toggle going off is ignored here too.
    if (!_tgUseTouch || !_tgUseTouch->isOn()) return;
    if (Player* pc = GameManager::Inst()->Pc.get()) pc->OnSet_moveTouch();
    UserManager::Inst()->UseJoystick(false);
    UserManager::Inst()->OnSave();
}

void Cheat::AddLike(float delta) {
    // The liking's own setter keeps it within 0..10 and refreshes the meter.
    if (Npc* npc = GameManager::Inst()->contactNpc.get()) npc->likeable(npc->likeable() + delta);
}

void Cheat::OnLikeUP() {
    AddLike(1.0f);
}
void Cheat::OnLikeDownd() {
    AddLike(-1.0f);
}

void Cheat::OnGoLv() {
    if (!_inputLv) return;
    const std::optional<int> n = ParseWholeNumber(_inputLv->text());
    if (!n || *n < 1) return;
    // OnLevelup(true) adds one to the stored level, so the level before the wanted one is stored
    // first: typing 5 stores 4, which is then raised to 5.
    UserManager::Inst()->Level(*n - 1);
    UserManager::Inst()->OnSave();
    // Raises the stored level to n, saves it and opens level n.
    GameManager::Inst()->OnLevelup(true);
}

void Cheat::OnRetry() {
    // The camera has to be closed before OnLevelup, which clears contactNpc;
    // ActiveInterviewCam(false) throws without a contact.
    GameManager* game = GameManager::Inst();
    // The interview camera can only be closed on a person in contact.
    if (game->contactNpc) game->ActiveInterviewCam(false);
    // With false the stored level is neither raised nor saved, so the same level is built again.
    game->OnLevelup(false);
}

void Cheat::OnDisplayJoystick() {
    engine::OnScreenJoystick* stick = GameManager::Inst()->joystick();
    if (!stick || !_toggleStick) return;
    engine::SceneObject* background = stick->object().FindChild("Background");
    engine::SceneObject* handle = background ? background->FindChild("Handle") : nullptr;
    // Only the two images are switched. The stick's object and its component stay as they are, and
    // a missing background or handle is passed over in the loop.
    const bool show = _toggleStick->isOn();
    for (engine::SceneObject* o : {background, handle})
        if (engine::Image* image = o ? o->GetComponent<engine::Image>() : nullptr)
            image->setEnabled(show);
}

void Cheat::OnCsvTest() {
    const SayData& row = CsvManager::Inst()->csvSay().Get(0);
    engine::Log::Infof("dSay({0}), {1}, {2}", row.Index(), row.nLike(), row.Say());
}
