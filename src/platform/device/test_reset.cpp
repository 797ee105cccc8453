#include "platform/device/test_reset.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

namespace {
struct Step {
    TestReset::Stage stage;
    std::string name;
    std::function<void()> run;
};
std::vector<Step>& steps() {
    static std::vector<Step> s;
    return s;
}
}  // namespace

bool TestReset::Add(Stage stage, const char* name, std::function<void()> step) {
    auto& list = steps();
    list.push_back({stage, name, std::move(step)});
    std::stable_sort(list.begin(), list.end(), [](const Step& a, const Step& b) {
        return std::tie(a.stage, a.name) < std::tie(b.stage, b.name);
    });
    return true;
}

void TestReset::All() {
    for (const Step& s : steps()) s.run();
}

}  // namespace engine
