// simEmpruntManager: the loans of the city, so far their place among the city's objects.
#pragma once

// Keeps the city's loans and their instalments; the loans come with the loan rules. The one instance is published
// through a global pointer while it lives.
class simEmpruntManager
{
public:
    simEmpruntManager();
    ~simEmpruntManager();
    simEmpruntManager(const simEmpruntManager&) = delete;
    simEmpruntManager& operator=(const simEmpruntManager&) = delete;

    // The published instance, or null.
    static simEmpruntManager* Get();
};
