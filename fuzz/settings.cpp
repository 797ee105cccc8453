// Fuzzes the stored-settings file: any bytes as prefs.json, read, changed and flushed again.
// A file that does not parse must be set aside and the game must start from defaults; a file
// that parses must come back from a flush with the same values.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/device/stored_settings.h"

namespace {
std::filesystem::path Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("talkisle-fuzz-settings-" + std::to_string(::getpid()));
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return -1;
    fuzz::ResetEngine();
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    const auto file = Folder() / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    engine::StoredSettings::Reset();
    engine::StoredSettings::SetPath(file);
    const int level = engine::StoredSettings::GetInt("usr_level", 1);
    const int raised = level == INT32_MAX ? level : level + 1;
    const std::string haptic = engine::StoredSettings::GetString("usr_haptic", "True");
    engine::StoredSettings::SetInt("usr_level", raised);
    if (!engine::StoredSettings::Flush()) std::abort();

    // Read back what was written: the raised level and the untouched text must survive.
    engine::StoredSettings::Reset();
    engine::StoredSettings::SetPath(file);
    if (engine::StoredSettings::GetInt("usr_level", 1) != raised) std::abort();
    if (engine::StoredSettings::HasKey("usr_haptic") &&
        engine::StoredSettings::GetString("usr_haptic", "True") != haptic)
        std::abort();
    engine::StoredSettings::Reset();
    return 0;
}
