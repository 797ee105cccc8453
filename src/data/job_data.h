// A row of the job table: what a person who likes the player names as their job.
#pragma once

#include <cstdint>
#include <string>

class JobData {
  public:
    int32_t Index() const { return _index; }
    void Index(int32_t value) { _index = value; }
    const std::string& stJob() const { return _stJob; }
    void stJob(std::string value) { _stJob = std::move(value); }

    // "<Color=green>[Job-0] Say: I keep the lighthouse.</color>"
    std::string ToString() const;

  private:
    int32_t _index = 0;
    std::string _stJob;
};
