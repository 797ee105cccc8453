// What the game runs on: the platform kind (desktop by default; `--platform` overrides it),
// the target frame rate, and the bridge to Android classes.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

enum class PlatformKind { Desktop, Android, IOS };

class PlatformInfo {
  public:
    static PlatformKind Kind();
    static void SetKind(PlatformKind k);
    static bool Parse(const std::string& text, PlatformKind& out);
    static const char* Name(PlatformKind k);

    // -1: the platform's default rate.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static void Reset();
};

// Raised when a class or field cannot be reached, as on a device without the class.
class AndroidBridgeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads static fields of Android classes. On this machine the answers are simulated: on the
// android platform kind "android.os.Build$VERSION".SDK_INT answers `--android-api N`
// (default 30); everywhere else every read fails.
class AndroidBridge {
  public:
    // A handle to a class; released when it goes out of scope, also when a read throws.
    class ClassHandle {
      public:
        explicit ClassHandle(std::string name);
        ~ClassHandle();
        ClassHandle(const ClassHandle&) = delete;
        ClassHandle& operator=(const ClassHandle&) = delete;
        int GetStaticInt(const std::string& field) const;
        const std::string& name() const { return name_; }

      private:
        std::string name_;
    };

    static void SetSimulatedApiLevel(int level);
    static int SimulatedApiLevel();
    // How many class handles are open now (tests check they are released).
    static int OpenHandles();
};

}  // namespace engine
