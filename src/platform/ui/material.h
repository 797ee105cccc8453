// Material: named float parameters that a renderer's shader reads, such as the screen wipe's
// "Radius", "Center_X" and "Center_Y". Setting one writes a `param` trace event
// {"material", "name", "value"}; callers that set a value every frame can leave the trace out
// for the in-between frames.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Material {
  public:
    std::string name;

    void SetFloat(std::string_view param, float value, bool trace = true);
    // The parameter's value, or `fallback` when it was never set.
    float GetFloat(std::string_view param, float fallback = 0.0f) const;
    bool HasFloat(std::string_view param) const;
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

  private:
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
