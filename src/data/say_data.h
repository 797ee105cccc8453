// One line of dialogue from the say table: its text and the like value it earns when the
// player says it. A say id is the line's position in the table, not its "index" column.
#pragma once

#include <cstdint>
#include <string>

class SayData {
  public:
    int32_t Index() const { return _index; }
    void Index(int32_t value) { _index = value; }
    const std::string& Say() const { return _say; }
    void Say(std::string value) { _say = std::move(value); }
    int32_t nLike() const { return _nLike; }
    void nLike(int32_t value) { _nLike = value; }

    // "<Color=green>[Say-3] Say: Hi, Like: -1</color>"
    std::string ToString() const;

  private:
    int32_t _index = 0;
    std::string _say;
    int32_t _nLike = 0;
};
