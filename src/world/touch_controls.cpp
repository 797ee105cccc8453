/*
 * Builds the touch actions from a JSON definition and hands them out in two layers: TouchControls
 * holds the asset and caches its map and actions, and TouchActions reaches them through m_Wrapper.
 * Both constructors go through build. Dispose drops the asset and the cached pointers, after which
 * access through collection, need or Get throws std::logic_error. SetCallbacks routes the actions'
 * signals to one ITouchActions at a time.
 */
#include "world/touch_controls.h"

#include <stdexcept>

// The map and action names must match those that build looks up. TouchPress and TouchPosition are
// each bound to the primary touch and to the mouse, so a mouse can stand in for a finger.
const char* const TouchControls::kDefinition = R"json({
  "name": "TouchControls",
  "maps": [ {
    "name": "Touch",
    "actions": [
      { "name": "TouchInput", "type": "pass-through" },
      { "name": "TouchPress", "type": "button" },
      { "name": "TouchPosition", "type": "value" } ],
    "bindings": [
      { "action": "TouchPosition", "path": "<Touchscreen>/primaryTouch/position" },
      { "action": "TouchPosition", "path": "<Mouse>/position" },
      { "action": "TouchInput", "path": "<Touchscreen>/primaryTouch" },
      { "action": "TouchInput", "path": "<Pointer>/press" },
      { "action": "TouchPress", "path": "<Touchscreen>/primaryTouch/press",
        "interactions": "press(behavior=pressAndRelease)" },
      { "action": "TouchPress", "path": "<Mouse>/leftButton" } ] } ],
  "controlSchemes": [] })json";

TouchControls::TouchControls() {
    build(kDefinition, "TouchControls");
}

// Another definition may be given, but it has to contain a map "Touch" with the three actions that
// build looks up.
TouchControls::TouchControls(const std::string& definition, const std::string& source) {
    build(definition, source);
}

TouchControls::~TouchControls() = default;

void TouchControls::build(const std::string& definition, const std::string& source) {
    asset = engine::InputActionCollection::FromJson(definition, source);
    // This pointer and the three below point into the asset and are good only as long as it is,
    // which is why Dispose clears them together with it.
    m_Touch = &asset->FindMap("Touch");
    m_Touch_TouchInput = &m_Touch->FindAction("TouchInput");
    m_Touch_TouchPress = &m_Touch->FindAction("TouchPress");
    m_Touch_TouchPosition = &m_Touch->FindAction("TouchPosition");
}

engine::InputActionCollection& TouchControls::collection() const {
    if (!asset) throw std::logic_error("TouchControls: used after Dispose");
    return *asset;
}

void TouchControls::Enable() {
    collection().Enable();
}
void TouchControls::Disable() {
    collection().Disable();
}

const std::optional<std::string>& TouchControls::bindingMask() const {
    return collection().bindingMask;
}
void TouchControls::bindingMask(std::optional<std::string> mask) {
    collection().bindingMask = std::move(mask);
}
const std::optional<std::vector<engine::PointerDevice>>& TouchControls::devices() const {
    return collection().devices;
}
void TouchControls::devices(std::optional<std::vector<engine::PointerDevice>> value) {
    collection().devices = std::move(value);
}
const std::vector<std::string>& TouchControls::controlSchemes() const {
    return collection().controlSchemes();
}
bool TouchControls::Contains(const engine::InputAction& action) const {
    // Unlike its neighbours this does not go through collection, so after Dispose it answers false
    // instead of throwing.
    return asset && asset->Contains(action);
}
std::vector<engine::InputAction*> TouchControls::actions() const {
    return collection().actions();
}

void TouchControls::Dispose() {
    // The ids are dropped without unsubscribing, because this object lets go of the actions
    // themselves along with the asset.
    callbackIds_.clear();
    m_TouchActionsCallbackInterface = nullptr;
    m_Touch = nullptr;
    m_Touch_TouchInput = m_Touch_TouchPress = m_Touch_TouchPosition = nullptr;
    asset.reset();
}

// ---- TouchActions ----

namespace {
// Turns a pointer cleared by Dispose into an exception instead of a null dereference.
engine::InputAction& need(engine::InputAction* a) {
    if (!a) throw std::logic_error("TouchControls: used after Dispose");
    return *a;
}
}  // namespace

engine::InputAction& TouchActions::TouchInput() const {
    return need(m_Wrapper->m_Touch_TouchInput);
}
engine::InputAction& TouchActions::TouchPress() const {
    return need(m_Wrapper->m_Touch_TouchPress);
}
engine::InputAction& TouchActions::TouchPosition() const {
    return need(m_Wrapper->m_Touch_TouchPosition);
}
engine::InputActionMap& TouchActions::Get() const {
    if (!m_Wrapper->m_Touch) throw std::logic_error("TouchControls: used after Dispose");
    return *m_Wrapper->m_Touch;
}
void TouchActions::Enable() const {
    Get().Enable();
}
void TouchActions::Disable() const {
    Get().Disable();
}
bool TouchActions::enabled() const {
    return Get().enabled();
}

// Replaces the current listener. All the state lives in the wrapper, which is why the method can
// be const.
void TouchActions::SetCallbacks(ITouchActions* instance) const {
    TouchControls& w = *m_Wrapper;
    if (w.m_TouchActionsCallbackInterface) {
        for (auto& [action, ids] : w.callbackIds_) {
            // The ids were stored in the order started, performed, canceled, and each must go back
            // to the signal that issued it.
            action->started.Unsubscribe(ids[0]);
            action->performed.Unsubscribe(ids[1]);
            action->canceled.Unsubscribe(ids[2]);
        }
        w.callbackIds_.clear();
    }
    w.m_TouchActionsCallbackInterface = instance;
    // A null instance only detaches the previous listener and leaves nothing subscribed.
    if (!instance) return;
    using Context = engine::InputAction::CallbackContext;
    using Method = void (ITouchActions::*)(const Context&);
    const std::pair<engine::InputAction*, Method> routes[] = {
        {&TouchInput(), &ITouchActions::OnTouchInput},
        {&TouchPress(), &ITouchActions::OnTouchPress},
        {&TouchPosition(), &ITouchActions::OnTouchPosition}};
    // Each action's three signals all lead to the same method, which makes nine subscriptions. The
    // listener has to tell the phases apart from the context it is given.
    for (const auto& route : routes) {
        engine::InputAction* action = route.first;
        // Captures the bare pointer, so the listener must stay alive until another SetCallbacks
        // call replaces it or the actions are gone.
        auto call = [instance, method = route.second](const Context& c) { (instance->*method)(c); };
        w.callbackIds_.push_back(
            {action,
             {action->started.Subscribe(call), action->performed.Subscribe(call),
              action->canceled.Subscribe(call)}});
    }
}
