#include "platform/device/platform_info.h"

#include "platform/device/test_reset.h"

namespace engine {

namespace {
PlatformKind g_kind = PlatformKind::Desktop;
int g_frameRate = -1;
int g_apiLevel = 30;
int g_openHandles = 0;
}  // namespace

PlatformKind PlatformInfo::Kind() {
    return g_kind;
}
void PlatformInfo::SetKind(PlatformKind k) {
    g_kind = k;
}

// On an unknown word `out` keeps its earlier value. Matching is exact, so "Android" returns false.
bool PlatformInfo::Parse(const std::string& text, PlatformKind& out) {
    if (text == "desktop")
        out = PlatformKind::Desktop;
    else if (text == "android")
        out = PlatformKind::Android;
    else if (text == "ios")
        out = PlatformKind::IOS;
    else
        return false;
    return true;
}

const char* PlatformInfo::Name(PlatformKind k) {
    switch (k) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::IOS:
            return "ios";
        default:
            return "desktop";
    }
}

int PlatformInfo::TargetFrameRate() {
    return g_frameRate;
}
void PlatformInfo::SetTargetFrameRate(int fps) {
    g_frameRate = fps;
}

// The open-handle count is left alone: zeroing it with one handle alive would give -1 once that
// handle closes.
void PlatformInfo::Reset() {
    g_kind = PlatformKind::Desktop;
    g_frameRate = -1;
    g_apiLevel = 30;
}

AndroidBridge::ClassHandle::ClassHandle(std::string name) : name_(std::move(name)) {
    if (PlatformInfo::Kind() != PlatformKind::Android)
        throw AndroidBridgeError("no Android runtime: cannot find class " + name_);
    // Counted after the check: a constructor that throws gets no destructor call, so a failed open
    // leaves the count balanced.
    ++g_openHandles;
}

AndroidBridge::ClassHandle::~ClassHandle() {
    --g_openHandles;
}

int AndroidBridge::ClassHandle::GetStaticInt(const std::string& field) const {
    if (name_ == "android.os.Build$VERSION" && field == "SDK_INT") return g_apiLevel;
    throw AndroidBridgeError("no static int field " + field + " in " + name_);
}

void AndroidBridge::SetSimulatedApiLevel(int level) {
    g_apiLevel = level;
}
int AndroidBridge::SimulatedApiLevel() {
    return g_apiLevel;
}
int AndroidBridge::OpenHandles() {
    return g_openHandles;
}

TALKISLE_TEST_RESET(PlatformInfo, Services, PlatformInfo::Reset);

}  // namespace engine
