// Debug texts and random choices of the dialogue records.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "data/answer_data.h"
#include "data/greeding_data.h"
#include "data/job_data.h"
#include "data/question_data.h"
#include "data/say_data.h"
#include "platform/device/random.h"

std::string SayData::ToString() const {
    return fmt::format("<Color=green>[Say-{0}] Say: {1}, Like: {2}</color>", _index, _say, _nLike);
}

std::string GreedingData::ToString() const {
    return fmt::format("<Color=green>[Greeding-{0}] Say: {1}</color>", _index, _sayID);
}

std::string AnswerData::ToString() const {
    return fmt::format("<Color=green>[Answer-{0}] A1: {1} A2: {2} A3: {3}</color>", _index, _a1,
                       _a2, _a3);
}

std::string QuestionData::ToString() const {
    return fmt::format("<Color=green>[Question-{0}] Q1: {1} Q2: {2} Q3: {3}</color>", _index, _q1,
                       _q2, _q3);
}

std::string JobData::ToString() const {
    return fmt::format("<Color=green>[Job-{0}] Say: {1}</color>", _index, _stJob);
}

int32_t AnswerData::RndAnswer() const {
    const std::array<int32_t, 3> answers{_a1, _a2, _a3};
    return answers.at(static_cast<size_t>(engine::Random::Range(0, 3)));
}

int32_t QuestionData::RndQuestion() const {
    const std::array<int32_t, 3> questions{_q1, _q2, _q3};
    return questions.at(static_cast<size_t>(engine::Random::Range(0, 3)));
}

std::array<int32_t, 2> QuestionData::ChooseQuestion() const {
    const std::array<int32_t, 3> questions{_q1, _q2, _q3};
    const std::vector<int32_t> chosen = ChooseSet(2, questions);
    return {chosen[0], chosen[1]};
}

std::vector<int32_t> QuestionData::ChooseSet(int numRequired, std::span<const int32_t> question) {
    std::vector<int32_t> result(static_cast<size_t>(std::max(numRequired, 0)), 0);
    // Walk the input from its end; the chance of taking an element is what is still needed
    // over what is left, so the result fills from its end and keeps the input order.
    for (size_t numLeft = question.size(); numLeft >= 1 && numRequired > 0; --numLeft) {
        const float r = engine::Random::Value();
        if (r <= static_cast<float>(numRequired) / static_cast<float>(numLeft)) {
            --numRequired;
            result[static_cast<size_t>(numRequired)] = question[numLeft - 1];
        }
    }
    return result;
}
