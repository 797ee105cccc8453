// A row of the answer table, at the say id of a player line: the say ids of the three lines
// the person may answer it with.
#pragma once

#include <cstdint>
#include <string>

class AnswerData {
  public:
    int32_t Index() const { return _index; }
    void Index(int32_t value) { _index = value; }
    int32_t A1() const { return _a1; }
    void A1(int32_t value) { _a1 = value; }
    int32_t A2() const { return _a2; }
    void A2(int32_t value) { _a2 = value; }
    int32_t A3() const { return _a3; }
    void A3(int32_t value) { _a3 = value; }

    // One of A1, A2, A3, each with probability 1/3.
    int32_t RndAnswer() const;

    // "<Color=green>[Answer-0] A1: 1 A2: 2 A3: 3</color>"
    std::string ToString() const;

  private:
    int32_t _index = 0;
    int32_t _a1 = 0;
    int32_t _a2 = 0;
    int32_t _a3 = 0;
};
