// Fuzzes the input action definition text: any bytes are either a collection or one
// definition error; a collection that builds is enabled and driven by a press and release.
#include "fuzz_support.h"
#include "platform/input/input_action.h"
#include "platform/input/pointer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return -1;
    fuzz::ResetEngine();
    std::unique_ptr<engine::InputActionCollection> actions;
    try {
        actions = engine::InputActionCollection::FromJson(fuzz::Text(data, size), "fuzz.json");
    } catch (const engine::InputDefinitionError&) {
        return 0;
    }
    actions->Enable();
    engine::Pointers::Press(engine::PointerDevice::Touch, {10.0f, 20.0f});
    engine::FrameLoop::Step(1.0f / 60.0f);
    engine::Pointers::Release(engine::PointerDevice::Touch, {10.0f, 20.0f});
    engine::Pointers::Press(engine::PointerDevice::Mouse, {5.0f, 5.0f});
    engine::FrameLoop::Step(1.0f / 60.0f);
    actions->Disable();
    actions.reset();
    fuzz::ResetEngine();
    return 0;
}
