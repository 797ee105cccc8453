// What the game cannot play without, checked before it starts and by `check-data`: the five
// dialogue tables (there, readable, every column the game reads in the header, at least one
// row), the scenes and core templates (there, parsing, nested no deeper than the loader keeps),
// the character animation, and every level with its spawn points. A game started without one
// of these could never progress. Each problem is one line naming the file relative to the data
// root: "templates/Level/Level 2.json: no person spawn points (NpcPos has no children)".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace talkisle::app {

std::vector<std::string> PlayableProblems(const std::filesystem::path& root);
// The same without the tables (which `check-data` checks in detail).
std::vector<std::string> CoreFileProblems(const std::filesystem::path& root);

// Every template and scene file under the root: parses, is nested within the depth limit, and
// names template keys and animation controllers that stay inside the root.
std::vector<std::string> TemplateProblems(const std::filesystem::path& root);

}  // namespace talkisle::app
