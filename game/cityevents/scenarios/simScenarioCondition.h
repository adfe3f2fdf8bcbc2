// simScenarioCondition: one condition of a scenario group: money, population or jobless citizens against a threshold.
#pragma once

#include <cstdint>

class simPlayer;

// Checked once per game second: with a deadline, pending until that many checks were made, and failed when the
// comparison is still false at the deadline.
class simScenarioCondition
{
public:
    enum Kind : int32_t
    {
        KIND_MONEY = 0,
        KIND_POPULATION = 1,
        KIND_JOBLESS = 2,
    };
    enum Result : int32_t
    {
        RESULT_FAILED = 1,
        RESULT_ACHIEVED = 2,
        RESULT_PENDING = 4,
    };

    // The operator of its text: 0 ">", 1 ">=", 2 "==", 3 "<=", 4 "<", -1 for any other.
    static int32_t ParseOperator(const char* text);
    // The comparison of a measure with a threshold; the operator -1 compares false.
    static bool Compare(double measure, int32_t op, double threshold);

    // One check for that player (null: pending, nothing counted).
    int32_t Check(const simPlayer* player);
    // What the condition measures for the player.
    double Measure(const simPlayer& player) const;

    int32_t m_Deadline = -1;
    int32_t m_Counter = 0;
    float m_Threshold = 0.0f;
    float m_Culture = -1.0f;
    int32_t m_Operator = -1;
    int32_t m_Kind = KIND_MONEY;
};
