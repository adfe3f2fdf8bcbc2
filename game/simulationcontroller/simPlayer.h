// simPlayer: one player of the game, as far as the controller and the cheats need it so far.
#pragma once

// A player of the game, owned by the player manager. So far it holds its money; its records, history and
// statistics come with the player records.
class simPlayer
{
public:
    simPlayer() = default;
    simPlayer(const simPlayer&) = delete;
    simPlayer& operator=(const simPlayer&) = delete;

    float GetMoney() const { return m_Money; }
    void SetMoney(float money) { m_Money = money; }
    void AddMoney(float amount) { m_Money += amount; }

private:
    float m_Money = 0.0f;
};
