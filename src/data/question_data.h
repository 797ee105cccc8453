// A row of the question table, at the say id of an answer line: the say ids of the three lines
// the player may say next, of which the picker offers two.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QuestionData {
  public:
    int32_t Index() const { return _index; }
    void Index(int32_t value) { _index = value; }
    int32_t Q1() const { return _q1; }
    void Q1(int32_t value) { _q1 = value; }
    int32_t Q2() const { return _q2; }
    void Q2(int32_t value) { _q2 = value; }
    int32_t Q3() const { return _q3; }
    void Q3(int32_t value) { _q3 = value; }

    // One of Q1, Q2, Q3, each with probability 1/3.
    int32_t RndQuestion() const;
    // Two different ones of Q1, Q2, Q3 (by position), in row order; each pair with
    // probability 1/3.
    std::array<int32_t, 2> ChooseQuestion() const;

    // "<Color=green>[Question-0] Q1: 1 Q2: 2 Q3: 3</color>"
    std::string ToString() const;

  private:
    // Selection sampling: numRequired distinct entries of `question`, kept in input order.
    // With fewer entries than required, only the last result positions are filled.
    static std::vector<int32_t> ChooseSet(int numRequired, std::span<const int32_t> question);

    int32_t _index = 0;
    int32_t _q1 = 0;
    int32_t _q2 = 0;
    int32_t _q3 = 0;
};
