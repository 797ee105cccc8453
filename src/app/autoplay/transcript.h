// The readable account of a run on standard output, written from what the player sees:
//
//   level 1 opened (people: 3)
//   you: Hello there!
//   them: Oh, hi.
//   result: 4 likes (total 12)
//
// It only watches the game (the open level, new speech bubbles, the result window); it never
// acts on it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/scene/ref.h"

class GameManager;
class InterviewResult;
class Level;
class Talking;

namespace talkisle::app {

class Transcript {
  public:
    explicit Transcript(std::ostream& out) : out_(out) {}

    // Call once per frame: writes a line for each thing that appeared since the last call.
    void Observe();
    void Reset();
    // How many lines the transcript has written: each is something that happened in the game.
    long long written() const { return written_; }

  private:
    void ObserveLevel(GameManager& game);
    void ObserveBubbles();
    void ObserveResult(GameManager& game);
    void Line(const std::string& text);

    std::ostream& out_;
    long long written_ = 0;
    engine::Ref<Level> level_;
    std::vector<engine::Ref<Talking>> bubblesSeen_;
    engine::Ref<InterviewResult> result_;
    int resultLikes_ = 0;
    bool resultPending_ = false;
};

}  // namespace talkisle::app
