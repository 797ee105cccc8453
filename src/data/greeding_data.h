// A row of the greeting table: the say id of a line that can open an interview.
#pragma once

#include <cstdint>
#include <string>

class GreedingData {
  public:
    int32_t Index() const { return _index; }
    void Index(int32_t value) { _index = value; }
    int32_t SayID() const { return _sayID; }
    void SayID(int32_t value) { _sayID = value; }

    // "<Color=green>[Greeding-0] Say: 4</color>"
    std::string ToString() const;

  private:
    int32_t _index = 0;
    int32_t _sayID = 0;
};
