/*
 * Turns touch and mouse events into named actions that raise started, performed and canceled, and
 * builds those actions from a JSON definition. InputActionSystem keeps the shared device state; in
 * the input phase it applies one pointer event at a time and passes it to the actions of the
 * enabled maps, which re-read that state through their usable bindings. Button actions follow a
 * press level, the other types follow changes of value, and both report through InputAction::emit.
 * Callbacks may disable or free the map, so event handling stops when emit returns false. Bindings
 * must be complete before a map is enabled, because a held button keeps a pointer into its binding
 * list.
 */
#include "platform/input/input_action.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/assets/json_reader.h"
#include "platform/assets/template_store.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

namespace engine {

// ---- controls of the pointer devices, as the action system tracks them ----

namespace {
// The serials come from one counter shared by both devices, so the larger one marks the device
// used last. 0 means no event since the start or the last Reset.
struct ControlState {
    bool touchDown = false, mouseDown = false;
    glm::vec2 touchPos{0.0f}, mousePos{0.0f};
    uint64_t touchSerial = 0, mouseSerial = 0;
};

bool hasPress(InputControl c) {
    return c == InputControl::TouchAny || c == InputControl::TouchPress ||
           c == InputControl::MouseLeft || c == InputControl::PointerPress;
}
bool hasPosition(InputControl c) {
    return c == InputControl::TouchAny || c == InputControl::TouchPosition ||
           c == InputControl::MousePosition || c == InputControl::PointerPosition;
}
// Pointer controls reach the default case and count as being on both devices; serial() relies on
// this to tell them from controls tied to one device.
bool onDevice(InputControl c, PointerDevice d) {
    switch (c) {
        case InputControl::TouchAny:
        case InputControl::TouchPress:
        case InputControl::TouchPosition:
            return d == PointerDevice::Touch;
        case InputControl::MouseLeft:
        case InputControl::MousePosition:
            return d == PointerDevice::Mouse;
        default:
            return true;
    }
}

// Drops hyphens, underscores and spaces besides lowering case, so "Pass-Through" and
// "pass_through" both give "passthrough". Strings compared with the result must be written in that
// reduced form. The cast is needed because std::tolower is undefined for negative char values
// other than EOF.
std::string lower(std::string_view s) {
    std::string out;
    for (char ch : s)
        if (ch != '-' && ch != '_' && ch != ' ')
            out += char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Matches the whole reduced path, so a partial path is not accepted. `out` is left untouched when
// nothing matches.
bool parseControl(const std::string& path, InputControl& out) {
    struct Known {
        const char* path;
        InputControl control;
    };
    static const Known known[] = {
        {"<touchscreen>/primarytouch", InputControl::TouchAny},
        {"<touchscreen>/primarytouch/press", InputControl::TouchPress},
        {"<touchscreen>/press", InputControl::TouchPress},
        {"<touchscreen>/primarytouch/position", InputControl::TouchPosition},
        {"<touchscreen>/position", InputControl::TouchPosition},
        {"<mouse>/leftbutton", InputControl::MouseLeft},
        {"<mouse>/press", InputControl::MouseLeft},
        {"<mouse>/position", InputControl::MousePosition},
        {"<pointer>/press", InputControl::PointerPress},
        {"<pointer>/position", InputControl::PointerPosition},
    };
    const std::string p = lower(path);
    for (const Known& k : known)
        if (p == k.path) {
            out = k.control;
            return true;
        }
    return false;
}
}  // namespace

// The frame system: device control state and the enabled maps.
class InputActionSystem : public FrameSystem {
  public:
    static InputActionSystem& Get() {
        static InputActionSystem* s = new InputActionSystem;  // outlives collections freed at exit
        if (!s->registered_) {
            s->registered_ = true;
            // The state is copied before the system joins the frame loop, so a button already held
            // at first use is known without waiting for its next event.
            s->syncFromPointers();
            FrameLoop::Add(Phase::Input, s, -50);  // after the pointer devices
        }
        return *s;
    }

    ControlState controls;

    // A map is listed once even if added again; a second entry would hand it each event twice.
    void Add(InputActionMap* m) {
        if (std::find(maps_.begin(), maps_.end(), m) == maps_.end()) maps_.push_back(m);
    }
    void Remove(InputActionMap* m) { std::erase(maps_, m); }

    // Gives the level as 0 or 1, and 0 for controls that only have a position. PointerPress
    // combines the devices: with a touch and the mouse button both down, releasing one still reads
    // 1.
    float press(InputControl c) const {
        switch (c) {
            case InputControl::TouchAny:
            case InputControl::TouchPress:
                return controls.touchDown ? 1.0f : 0.0f;
            case InputControl::MouseLeft:
                return controls.mouseDown ? 1.0f : 0.0f;
            case InputControl::PointerPress:
                return controls.touchDown || controls.mouseDown ? 1.0f : 0.0f;
            default:
                return 0.0f;
        }
    }
    glm::vec2 position(InputControl c) const {
        switch (c) {
            case InputControl::TouchAny:
            case InputControl::TouchPosition:
                return controls.touchPos;
            case InputControl::MousePosition:
                return controls.mousePos;
            case InputControl::PointerPosition:
                // A tie goes to touch, which matters before the first event, when both serials are
                // 0.
                return controls.touchSerial >= controls.mouseSerial ? controls.touchPos
                                                                    : controls.mousePos;
            default:
                return glm::vec2(0.0f);
        }
    }
    // A control on one device takes that device's serial; a pointer control takes the newer of the
    // two. current() uses this to choose the most recently used binding.
    uint64_t serial(InputControl c) const {
        if (onDevice(c, PointerDevice::Touch) && !onDevice(c, PointerDevice::Mouse))
            return controls.touchSerial;
        if (onDevice(c, PointerDevice::Mouse) && !onDevice(c, PointerDevice::Touch))
            return controls.mouseSerial;
        return std::max(controls.touchSerial, controls.mouseSerial);
    }

    // Each event is applied and dispatched before the next one is applied. A press and a release
    // within one frame are therefore both noticed; applying them all first would leave only the
    // released state to see.
    void Run(Phase) override {
        for (const PointerEvent& e : Pointers::FrameEvents()) {
            apply(e);
            // Callbacks may enable, disable or free maps: work on a copy and check each.
            scratch_.clear();
            // The copy is made anew for each event, so a map enabled by a callback misses the
            // current event but receives the next one, even within the same frame.
            for (InputActionMap* m : maps_) scratch_.emplace_back(m, m->liveness());
            for (auto& [m, life] : scratch_) {
                // The liveness test must come first, since `m` may already be freed by a callback.
                // The enabled flag and the size are read again at each step, so a map disabled by
                // one action's callback passes nothing to its remaining actions.
                for (size_t i = 0; life->alive && m->enabled_ && i < m->actions_.size(); ++i)
                    m->actions_[i]->process(e);
            }
            scratch_.clear();
        }
    }

    // Puts actions into Disabled directly, without raising canceled. Clearing each map's flag as
    // well as the list matters: Enable returns early on a set flag, so the map would never be
    // listed again.
    void Reset() override {
        for (InputActionMap* m : maps_) {
            m->enabled_ = false;
            for (auto& a : m->actions_) a->phase_ = InputAction::Phase::Disabled;
        }
        maps_.clear();
        controls = {};
        serial_ = 0;
    }

  private:
    void syncFromPointers() {
        controls.touchDown = Pointers::Touch().pressed;
        controls.touchPos = Pointers::Touch().position;
        controls.mouseDown = Pointers::Mouse().pressed;
        controls.mousePos = Pointers::Mouse().position;
    }
    // Any kind of event updates position and serial, while only Press and Release change the
    // level. For example, a touch event numbered 1 followed by a mouse event numbered 2 makes
    // PointerPosition follow the mouse.
    void apply(const PointerEvent& e) {
        const bool touch = e.device == PointerDevice::Touch;
        bool& down = touch ? controls.touchDown : controls.mouseDown;
        (touch ? controls.touchPos : controls.mousePos) = e.position;
        (touch ? controls.touchSerial : controls.mouseSerial) = ++serial_;
        if (e.kind == PointerEvent::Kind::Press) down = true;
        if (e.kind == PointerEvent::Kind::Release) down = false;
    }

    std::vector<InputActionMap*> maps_;
    std::vector<std::pair<InputActionMap*, std::shared_ptr<Liveness>>> scratch_;
    uint64_t serial_ = 0;
    bool registered_ = false;
};

// ---- values ----

namespace {
[[noreturn]] void wrongKind(const InputAction& a, const char* wanted) {
    throw std::logic_error(fmt::format(
        "ReadValue<{}> on action \"{}\": its control has no such value", wanted, a.fullName()));
}
}  // namespace

// Returns the value emit stored in the context, not the device state at the time of the call.
template <>
float InputAction::CallbackContext::ReadValue<float>() const {
    if (!hasPress) wrongKind(*action, "float");
    return pressValue;
}
template <>
glm::vec2 InputAction::CallbackContext::ReadValue<glm::vec2>() const {
    if (!hasPosition) wrongKind(*action, "vec2");
    return positionValue;
}

// Picks the binding that speaks for the action and reads its value. Returns false when no binding
// is usable; then only `from` is written, as null, and the other outputs keep what they held.
bool InputAction::current(float& press, glm::vec2& position, bool& withPress, bool& withPosition,
                          const InputBinding** from) const {
    const InputActionSystem& sys = InputActionSystem::Get();
    const InputBinding* best = nullptr;
    if (type_ == Type::Button) {
        // The press that holds the button down, else any press binding.
        best = down_ ? downBinding_ : nullptr;
        for (const InputBinding& b : bindings_)
            if (!best && bindingUsable(b) && hasPress(b.control)) best = &b;
    } else {
        // The strict comparison lets the earlier binding win a tie. With touch serial 7 and mouse
        // serial 5, a touch binding is chosen whatever its place in the list.
        for (const InputBinding& b : bindings_)
            if (bindingUsable(b) && (!best || sys.serial(b.control) > sys.serial(best->control)))
                best = &b;
    }
    if (from) *from = best;
    if (!best) return false;
    withPress = hasPress(best->control);
    withPosition = hasPosition(best->control);
    // A button reports its own down_ rather than the device level, so the value agrees with the
    // press and release the action has processed.
    press = type_ == Type::Button ? (down_ ? 1.0f : 0.0f) : sys.press(best->control);
    position = sys.position(best->control);
    return true;
}

// With no usable binding this gives 0, but a chosen binding without a press value throws even
// while the action is disabled, because the kind is checked before enabled().
template <>
float InputAction::ReadValue<float>() const {
    float p = 0.0f;
    glm::vec2 pos(0.0f);
    bool hp = false, hpos = false;
    if (!current(p, pos, hp, hpos, nullptr)) return 0.0f;
    if (!hp) wrongKind(*this, "float");
    return enabled() ? p : 0.0f;
}
template <>
glm::vec2 InputAction::ReadValue<glm::vec2>() const {
    float p = 0.0f;
    glm::vec2 pos(0.0f);
    bool hp = false, hpos = false;
    if (!current(p, pos, hp, hpos, nullptr)) return glm::vec2(0.0f);
    if (!hpos) wrongKind(*this, "vec2");
    return enabled() ? pos : glm::vec2(0.0f);
}

// ---- phases ----

bool InputAction::enabled() const {
    return map_ && map_->enabled();
}
std::string InputAction::fullName() const {
    return map_ ? map_->name() + "/" + name_ : name_;
}

// Needs map_ to be set, since the filters belong to the collection. It is evaluated on every call,
// so a changed mask or device filter takes effect without rebuilding the bindings.
bool InputAction::bindingUsable(const InputBinding& b) const {
    const InputActionCollection& c = map_->collection();
    // With no mask every group passes. Otherwise the mask must occur in the groups text: "Touch"
    // accepts a binding whose groups are "Touch;Mouse".
    if (c.bindingMask && b.groups.find(*c.bindingMask) == std::string::npos) return false;
    // An unset device filter accepts every control, while a set but empty one accepts none. A
    // pointer control passes if either device is listed.
    if (c.devices) {
        bool any = false;
        for (PointerDevice d : *c.devices) any |= onDevice(b.control, d);
        if (!any) return false;
    }
    return true;
}

// Sets the phase, fills a context with the current values and raises the matching event. The
// result says whether the caller may go on: false means that the map was freed, in which case no
// member may be touched, or that the action is no longer enabled.
bool InputAction::emit(Phase phase, const InputBinding* binding) {
    phase_ = phase;
    CallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.startTime = startTime_;
    ctx.time = Time::time();
    ctx.binding = binding;
    if (binding) {
        const InputActionSystem& sys = InputActionSystem::Get();
        ctx.hasPress = hasPress(binding->control);
        ctx.hasPosition = hasPosition(binding->control);
        ctx.pressValue =
            type_ == Type::Button ? (down_ ? 1.0f : 0.0f) : sys.press(binding->control);
        ctx.positionValue = sys.position(binding->control);
    }
    // A callback may free the whole collection; the map's liveness tells.
    const std::shared_ptr<Liveness> life = map_->liveness();
    Event<const CallbackContext&>& ev =
        phase == Phase::Started ? started : (phase == Phase::Performed ? performed : canceled);
    ev.Raise(fullName(), ctx);
    if (!life->alive) return false;
    // Canceled is passed through, not rested in. The second test leaves the phase alone if a
    // callback has already moved it on, for example by enabling the map again.
    if (phase == Phase::Canceled && phase_ == Phase::Canceled)
        phase_ = enabled() ? Phase::Waiting : Phase::Disabled;
    return enabled();
}

void InputAction::onEnable() {
    const InputActionSystem& sys = InputActionSystem::Get();
    phase_ = Phase::Waiting;
    // A button held while the map is enabled starts nothing until it is pressed again.
    down_ = false;
    downBinding_ = nullptr;
    // Recording the held binding makes down_ agree with the device, so processButton sees no new
    // press at the next event.
    for (const InputBinding& b : bindings_)
        if (bindingUsable(b) && hasPress(b.control) && sys.press(b.control) > 0.0f) {
            down_ = true;
            downBinding_ = &b;
            break;
        }
    lastPress_ = 0.0f;
    lastPosition_ = glm::vec2(0.0f);
    float p;
    glm::vec2 pos;
    bool hp, hpos;
    const InputBinding* from = nullptr;
    // Takes the present value as the baseline, so only a later difference counts as a change. With
    // the mouse at (40, 30) on enabling, an event at the same place raises nothing.
    if (type_ != Type::Button && current(p, pos, hp, hpos, &from)) {
        lastPress_ = p;
        lastPosition_ = pos;
    }
}

// Cancels only an action that is underway. The map clears its enabled flag before calling this, so
// emit settles the phase on Disabled rather than Waiting. Value and pass-through actions have no
// downBinding_, so their context carries a null binding here.
void InputAction::onDisable() {
    if (phase_ == Phase::Started || phase_ == Phase::Performed) emit(Phase::Canceled, downBinding_);
    phase_ = Phase::Disabled;
    down_ = false;
    downBinding_ = nullptr;
}

// The event serves only to filter by device; the handlers read the values from the system, which
// has already applied it.
void InputAction::process(const PointerEvent& e) {
    // Only events of a device this action is bound to can change it.
    bool reached = false;
    for (const InputBinding& b : bindings_)
        reached |= bindingUsable(b) && onDevice(b.control, e.device);
    if (!reached) return;
    if (type_ == Type::Button)
        processButton(e.device);
    else
        processValue();
}

// Treats all usable press bindings as one button: it goes down with the first press and up when
// none is held. If touch and mouse are both bound, pressing the second while the first is held
// raises nothing.
void InputAction::processButton(PointerDevice device) {
    const InputActionSystem& sys = InputActionSystem::Get();
    // Pressed bindings; the one on this event's device caused the change.
    bool level = false;
    const InputBinding* pressedBy = nullptr;
    for (const InputBinding& b : bindings_) {
        if (!bindingUsable(b) || !hasPress(b.control) || sys.press(b.control) <= 0.0f) continue;
        level = true;
        // Takes the first pressed binding, but lets one on the event's device replace it if the
        // first is not on that device.
        if (!pressedBy || (onDevice(b.control, device) && !onDevice(pressedBy->control, device)))
            pressedBy = &b;
    }
    if (level && !down_) {
        down_ = true;
        downBinding_ = pressedBy;
        startTime_ = Time::time();
        // Copied before emit, since a callback may free the action together with its bindings.
        const InputBinding::Press p = pressedBy->press;
        // A started callback may disable the map or leave the button up; performed follows only if
        // the action is still enabled and down.
        if (!emit(Phase::Started, pressedBy) || !down_) return;
        if (p != InputBinding::Press::ReleaseOnly) emit(Phase::Performed, pressedBy);
    } else if (!level && down_) {
        const InputBinding* b = downBinding_;
        // Cleared before raising, so callbacks on release read 0 from the context and ReadValue.
        // The local `b` still names the binding that was held.
        down_ = false;
        downBinding_ = nullptr;
        // PressOnly gives started and performed on press, then canceled on release. ReleaseOnly
        // moves performed to the release, just before canceled. PressAndRelease raises performed
        // at both ends.
        if (b && (b->press == InputBinding::Press::ReleaseOnly ||
                  b->press == InputBinding::Press::PressAndRelease))
            if (!emit(Phase::Performed, b)) return;
        emit(Phase::Canceled, b);
    }
}

// Compares the chosen binding's press and position with the previous ones, so a switch to another
// device counts as a change if its values differ.
void InputAction::processValue() {
    float p;
    glm::vec2 pos;
    bool hp, hpos;
    const InputBinding* from = nullptr;
    if (!current(p, pos, hp, hpos, &from)) return;
    const bool changed = p != lastPress_ || pos != lastPosition_;
    // Stored before any callback runs, because after emit the action may no longer exist.
    lastPress_ = p;
    lastPosition_ = pos;
    if (!changed && type_ == Type::Value) return;
    // Pass-through raises performed on every change, including a change to zero, and this method
    // raises neither started nor canceled for it.
    if (type_ == Type::PassThrough) {
        if (!changed) return;
        startTime_ = Time::time();
        emit(Phase::Performed, from);
        return;
    }
    // A binding with a position is judged by the position alone. Going from (0, 0) to (5, 0)
    // raises started and performed, going on to (8, 0) raises performed, and returning to (0, 0)
    // raises canceled.
    const bool nonZero = hpos ? pos != glm::vec2(0.0f) : p != 0.0f;
    const bool underway = phase_ == Phase::Started || phase_ == Phase::Performed;
    if (nonZero && !underway) {
        startTime_ = Time::time();
        // `from` points into the action's bindings, so it may be used again only if the first emit
        // returned true.
        if (emit(Phase::Started, from)) emit(Phase::Performed, from);
    } else if (nonZero) {
        emit(Phase::Performed, from);
    } else if (underway) {
        emit(Phase::Canceled, from);
    }
}

// ---- maps and collections ----

InputAction& InputActionMap::FindAction(std::string_view name) const {
    if (InputAction* a = TryFindAction(name)) return *a;
    throw InputLookupError(
        fmt::format("{}: map \"{}\" has no action \"{}\"", collection_->name(), name_, name));
}

// Names are compared exactly, including case, unlike control paths and type names. Returns null
// when absent; FindAction throws instead.
InputAction* InputActionMap::TryFindAction(std::string_view name) const {
    for (const auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

// Calling it on an enabled map does nothing, so actions in progress are not reset by a repeated
// call.
void InputActionMap::Enable() {
    if (enabled_) return;
    enabled_ = true;
    InputActionSystem::Get().Add(this);
    for (auto& a : actions_) a->onEnable();
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    // Must precede onDisable: the canceled callbacks then see the action as disabled, and a nested
    // Disable returns at once.
    enabled_ = false;
    InputActionSystem::Get().Remove(this);
    for (auto& a : actions_) a->onDisable();
}

// Takes the map off the system's list, which holds raw pointers. No canceled is raised on this
// path.
InputActionMap::~InputActionMap() {
    if (enabled_) InputActionSystem::Get().Remove(this);
}

InputActionCollection::~InputActionCollection() = default;

InputActionMap& InputActionCollection::FindMap(std::string_view name) const {
    if (InputActionMap* m = TryFindMap(name)) return *m;
    throw InputLookupError(fmt::format("{}: no action map \"{}\"", name_, name));
}

InputActionMap* InputActionCollection::TryFindMap(std::string_view name) const {
    for (const auto& m : maps_)
        if (m->name() == name) return m.get();
    return nullptr;
}

// Splits at the first slash, so "Game/UI/Tap" looks for action "UI/Tap" in map "Game". Without a
// slash the first map having the name wins; an action whose name recurs in a later map needs the
// qualified form there.
InputAction& InputActionCollection::FindAction(std::string_view name) const {
    if (auto slash = name.find('/'); slash != std::string_view::npos)
        return FindMap(name.substr(0, slash)).FindAction(name.substr(slash + 1));
    for (const auto& m : maps_)
        if (InputAction* a = m->TryFindAction(name)) return *a;
    throw InputLookupError(fmt::format("{}: no action \"{}\"", name_, name));
}

// Compares addresses, so an action of the same name from another collection does not count.
bool InputActionCollection::Contains(const InputAction& action) const {
    for (const auto& m : maps_)
        for (const auto& a : m->actions())
            if (a.get() == &action) return true;
    return false;
}

// The pointers are borrowed from the maps and are valid only as long as the collection lives.
std::vector<InputAction*> InputActionCollection::actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions()) out.push_back(a.get());
    return out;
}

void InputActionCollection::Enable() {
    for (auto& m : maps_) m->Enable();
}
void InputActionCollection::Disable() {
    for (auto& m : maps_) m->Disable();
}
// True only when every map is enabled; one disabled map, or having no maps, gives false.
bool InputActionCollection::enabled() const {
    for (const auto& m : maps_)
        if (!m->enabled()) return false;
    return !maps_.empty();
}

// ---- the definition text ----

namespace {
[[noreturn]] void raiseDefinitionError(const std::string& message) {
    throw InputDefinitionError(message);
}

}  // namespace

// A definition fails at its first problem, as InputDefinitionError.
class InputDefinitionReader : public JsonReader {
  public:
    explicit InputDefinitionReader(const std::string& source)
        : JsonReader(source, OnProblem::Fail, &raiseDefinitionError) {}

    // An optional key that is absent gives an empty string. The parameter hides the inherited
    // method of the same name, hence `this->required`.
    std::string text(const nlohmann::json& obj, const char* key, const std::string& where,
                     bool required) const {
        std::string out;
        const nlohmann::json* v = required ? this->required(obj, key, where) : find(obj, key);
        if (!v) return out;
        if (required)
            readName(*v, JsonMember(where, key), out);
        else
            read(*v, JsonMember(where, key), out);
        return out;
    }
    // Null means the key is absent, which lets callers tell a missing list from an empty one.
    const nlohmann::json* array(const nlohmann::json& obj, const char* key,
                                const std::string& where) const {
        const nlohmann::json* v = find(obj, key);
        return v ? JsonReader::array(*v, JsonMember(where, key)) : nullptr;
    }
    InputBinding binding(const nlohmann::json& b, const std::string& where) const {
        if (!b.is_object()) fail(where, "expected an object, found " + b.dump());
        InputBinding out;
        out.path = text(b, "path", where, true);
        if (!parseControl(out.path, out.control))
            fail(where + ".path", fmt::format("unknown control \"{}\"", out.path));
        out.groups = text(b, "groups", where, false);
        const std::string inter = text(b, "interactions", where, false);
        // Without interaction text the binding keeps the default press behavior from its
        // declaration.
        if (!inter.empty()) out.press = interaction(inter, where + ".interactions");
        return out;
    }
    // Works on the reduced text, so case, spaces and hyphens do not matter, but the error quotes
    // the text as written.
    InputBinding::Press interaction(const std::string& textIn, const std::string& where) const {
        const std::string t = lower(textIn);
        if (t == "press") return InputBinding::Press::PressOnly;
        const std::string prefix = "press(behavior=";
        if (t.rfind(prefix, 0) == 0 && t.back() == ')') {
            // The prefix has 15 characters, so "press(behavior=1)" with 17 leaves 17 - 15 - 1 = 1
            // character, "1". The closing bracket checked above keeps the length from going below
            // zero.
            const std::string arg = t.substr(prefix.size(), t.size() - prefix.size() - 1);
            if (arg == "0" || arg == "pressonly") return InputBinding::Press::PressOnly;
            if (arg == "1" || arg == "releaseonly") return InputBinding::Press::ReleaseOnly;
            if (arg == "2" || arg == "pressandrelease") return InputBinding::Press::PressAndRelease;
        }
        fail(where,
             fmt::format("unknown interaction \"{}\" (expected press or press(behavior=pressOnly|"
                         "releaseOnly|pressAndRelease))",
                         textIn));
    }

    // The map is on the heap, so the back pointers its actions take stay valid when ownership
    // moves into the collection.
    std::unique_ptr<InputActionMap> map(const nlohmann::json& mj, const std::string& mwhere,
                                        InputActionCollection& c) const {
        if (!mj.is_object()) fail(mwhere, "expected an object");
        auto map = std::make_unique<InputActionMap>();
        map->collection_ = &c;
        map->name_ = text(mj, "name", mwhere, true);
        // The map is not yet in the collection, so this finds only earlier maps.
        if (c.TryFindMap(map->name_))
            fail(mwhere + ".name", fmt::format("map \"{}\" is defined twice", map->name_));
        const nlohmann::json* actions = array(mj, "actions", mwhere);
        if (!actions) fail(mwhere, "missing \"actions\"");
        for (size_t ai = 0; ai < actions->size(); ++ai)
            map->actions_.push_back(
                action((*actions)[ai], fmt::format("{}.actions[{}]", mwhere, ai), *map));
        // Must come after the actions, because these bindings name theirs and are looked up among
        // those already read.
        if (const nlohmann::json* bs = array(mj, "bindings", mwhere))
            for (size_t bi = 0; bi < bs->size(); ++bi)
                mapBinding((*bs)[bi], fmt::format("{}.bindings[{}]", mwhere, bi), *map);
        return map;
    }

  private:
    // The new action joins the map only after this returns, so the duplicate check sees earlier
    // actions only.
    std::unique_ptr<InputAction> action(const nlohmann::json& aj, const std::string& awhere,
                                        InputActionMap& map) const {
        if (!aj.is_object()) fail(awhere, "expected an object");
        auto action = std::make_unique<InputAction>();
        action->map_ = &map;
        action->name_ = text(aj, "name", awhere, true);
        if (map.TryFindAction(action->name_))
            fail(awhere + ".name", fmt::format("action \"{}\" is defined twice", action->name_));
        const std::string type = lower(text(aj, "type", awhere, true));
        if (type == "button")
            action->type_ = InputAction::Type::Button;
        else if (type == "value")
            action->type_ = InputAction::Type::Value;
        else if (type == "passthrough")
            action->type_ = InputAction::Type::PassThrough;
        else
            fail(awhere + ".type",
                 fmt::format("expected button, value or pass-through, found \"{}\"",
                             aj["type"].get<std::string>()));
        if (const nlohmann::json* bs = array(aj, "bindings", awhere))
            for (size_t bi = 0; bi < bs->size(); ++bi)
                action->bindings_.push_back(
                    binding((*bs)[bi], fmt::format("{}.bindings[{}]", awhere, bi)));
        return action;
    }

    // A binding listed with the map, naming its action.
    void mapBinding(const nlohmann::json& b, const std::string& bwhere, InputActionMap& map) const {
        const std::string actionName = text(b, "action", bwhere, true);
        InputAction* a = map.TryFindAction(actionName);
        if (!a)
            fail(bwhere + ".action",
                 fmt::format("no action \"{}\" in map \"{}\"", actionName, map.name_));
        // Appended after the bindings listed with the action itself. The order counts: the first
        // usable press binding is a button's default, and earlier bindings win ties in current().
        a->bindings_.push_back(binding(b, bwhere));
    }
};

// Builds the whole collection or throws InputDefinitionError; a partly built one is freed on the
// way out.
std::unique_ptr<InputActionCollection> InputActionCollection::FromJson(const std::string& textIn,
                                                                       const std::string& source) {
    std::string error;
    auto json = TemplateStore::ParseJson(textIn, source, error);
    if (!json) throw InputDefinitionError(error);
    InputDefinitionReader r(source);
    const nlohmann::json& def = *json;
    if (!def.is_object()) r.fail("definition", "expected an object");

    std::unique_ptr<InputActionCollection> c(new InputActionCollection());
    c->source_ = source;
    // An absent name falls back to the source, but a name that is present must be readable, hence
    // the required read.
    c->name_ = def.contains("name") ? r.text(def, "name", "definition", true) : source;
    if (const nlohmann::json* schemes = r.array(def, "controlSchemes", "definition"))
        for (size_t i = 0; i < schemes->size(); ++i)
            c->controlSchemes_.push_back(
                r.text((*schemes)[i], "name", fmt::format("controlSchemes[{}]", i), true));

    const nlohmann::json* maps = r.array(def, "maps", "definition");
    if (!maps || maps->empty())
        r.fail("definition", "expected \"maps\": a non-empty array of action maps");
    // Maps are added one by one, so that map() can detect a name already used by an earlier one.
    for (size_t mi = 0; mi < maps->size(); ++mi)
        c->maps_.push_back(r.map((*maps)[mi], fmt::format("maps[{}]", mi), *c));
    return c;
}

}  // namespace engine
