// simEmpruntManager: the loan book of the city: its borrowing parameters, its running loans and their instalments.
#include "simEmpruntManager.h"

#include "qkMem.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "simBlockReader.h"
#include "simCity.h"
#include "simEmprunt.h"
#include "simFunction.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simPropertyTable.h"

#include <memory>

namespace {

// The constructor publishes the instance here and the destructor withdraws it.
simEmpruntManager* s_EmpruntManager = nullptr;

using simEmpruntTable = simPropertyTable<simEmpruntManager>;

// The smallest loan block: its version word alone (a newer version holds nothing this reader takes).
constexpr uint32_t MIN_LOAN_BLOCK = 4;

// Null when there is no player manager or when it returns no player for the index, so callers have
// to handle a missing player.
simPlayer* PlayerOf(uint32_t index)
{
    simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? players->GetPlayer(index) : nullptr;
}

} // namespace

simEmpruntManager::simEmpruntManager()
{
    s_EmpruntManager = this;
}

simEmpruntManager::~simEmpruntManager()
{
    // The list holds raw pointers that the book owns, so its loans have to be deleted before the
    // list goes.
    Clear();
    // A book constructed later has already replaced the pointer, and destroying the older one must
    // not unpublish it.
    if (s_EmpruntManager == this)
        s_EmpruntManager = nullptr;
}

simEmpruntManager* simEmpruntManager::Get()
{
    return s_EmpruntManager;
}

// Only principal counts against the ceiling, not the interest still to come. With a maximum of
// 100000 and loans owing 60000 and 50000, the difference is -10000 and the result is 0.
float simEmpruntManager::GetAvailableAmount() const
{
    float owed = 0.0f;
    for (const simEmprunt* loan : m_Loans)
        owed += loan->GetRemaining();
    const float available = EmpruntMaximun - owed;
    return available > 0.0f ? available : 0.0f;
}

simEmprunt* simEmpruntManager::CreateLoan(float amount) const
{
    simEmprunt* loan = new simEmprunt();
    // Taux is a percentage while Init takes a fraction. With the defaults (10 percent, 10
    // instalments a year, 5 years), a loan of 10000 gets a period rate of 0.01, 50 instalments and
    // an instalment of about 255.13.
    loan->Init(amount, Taux * 0.01f, float(NbEcheance_An), NbAnnee);
    return loan;
}

void simEmpruntManager::AddLoan(simEmprunt* loan)
{
    if (loan != nullptr)
        m_Loans.push_back(loan);
}

// Only the player's side is booked here; the loan itself has to enter the list through CreateLoan
// and AddLoan. An unknown player changes nothing.
void simEmpruntManager::CreditPlayer(uint32_t player, float amount)
{
    simPlayer* record = PlayerOf(player);
    if (record == nullptr)
        return;
    record->AddMoney(amount);
    record->AddIncome(INCOME_LOANS, amount);
}

// Survivors are gathered in a second list, which keeps their order; the step-state record matches
// rates to loans by that order. If the player is not found, the loans still count down and can
// finish, but no money is taken.
void simEmpruntManager::PayInstalments(uint32_t player)
{
    simPlayer* record = PlayerOf(player);
    qkVector<simEmprunt*> running;
    running.reserve(m_Loans.size());
    for (simEmprunt* loan : m_Loans)
    {
        if (loan->PayInstalment(record))
            delete loan;
        else
            running.push_back(loan);
    }
    // Until this swap m_Loans still holds pointers to the loans just deleted, so the callback may
    // run only after it. The callback runs even when no loan finished.
    m_Loans.swap(running);
    if (m_OnChange != nullptr)
        m_OnChange();
}

void simEmpruntManager::Clear()
{
    for (simEmprunt* loan : m_Loans)
        delete loan;
    m_Loans.clear();
}

// Without a city, its functions or any instalments in a year, the entry keeps the period it had.
// With 10 instalments a year it is set to 0.1 years.
void simEmpruntManager::SetInstalmentPeriod()
{
    const simCity* city = simCity::Get();
    simFunction* functions = city != nullptr ? city->GetFunctions() : nullptr;
    if (functions == nullptr || NbEcheance_An == 0)
        return;
    for (uint32_t i = 0; i < functions->GetEntryCount(); ++i)
    {
        simFunctionRef* entry = functions->GetEntry(i);
        if (entry != nullptr && entry->m_Name == "COMPUTE_EMPRUNT")
        {
            entry->SetPeriodYears(1.0f / float(NbEcheance_An));
            return;
        }
    }
}

// The same quotient that Init derives for a new loan, so the defaults give 10 * 0.01 / 10 = 0.01;
// zero instalments a year give 0 instead of a division by zero.
float simEmpruntManager::GetBookPeriodRate() const
{
    return NbEcheance_An != 0 ? Taux * 0.01f / float(NbEcheance_An) : 0.0f;
}

bool simEmpruntManager::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
    {
        simBlockWriter out(stream);
        out.U32(BLOCK_VERSION);
        out.F32(m_Reserved);
        out.F32(EmpruntMaximun);
        out.F32(Taux);
        out.F32(DetteMaximun);
        out.F32(NbAnnee);
        out.U32(NbEcheance_An);
        out.U32(uint32_t(m_Loans.size()));
        bool ok = out.Ok();
        // The loan's call stands before "&& ok" so that every loan is still written after an
        // earlier failure.
        for (simEmprunt* loan : m_Loans)
            ok = loan->Serialize(stream) && ok;
        return ok;
    }
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    if (!in.Ok())
        return false;
    if (version > BLOCK_VERSION)
        return true;
    // The present values serve as defaults for what older blocks lack: version 0 holds no
    // parameters, and version 1 lacks only the reserved value.
    float reserved = m_Reserved;
    float fields[4] = {EmpruntMaximun, Taux, DetteMaximun, NbAnnee};
    uint32_t perYear = NbEcheance_An;
    if (version >= 2)
        reserved = in.F32();
    if (version >= 1)
    {
        for (float& field : fields)
            field = in.F32();
        perYear = in.U32();
    }
    const uint32_t count = in.Count(MIN_LOAN_BLOCK);
    if (!in.Ok())
        return false;
    // Loans are read into owning pointers first, so an early return frees them and leaves the book
    // as it was.
    qkVector<std::unique_ptr<simEmprunt>> loans;
    for (uint32_t i = 0; i < count; ++i)
    {
        loans.push_back(std::make_unique<simEmprunt>());
        if (!loans.back()->Serialize(stream))
            return false;
    }
    // Everything has been read by now, and nothing below can refuse the block, so the old loans
    // and parameters may be replaced.
    Clear();
    m_Reserved = reserved;
    EmpruntMaximun = fields[0];
    Taux = fields[1];
    DetteMaximun = fields[2];
    NbAnnee = fields[3];
    NbEcheance_An = perYear;
    const float rate = GetBookPeriodRate();
    for (std::unique_ptr<simEmprunt>& loan : loans)
    {
        // The loan's block has no period rate, so without this the loan would run on at rate 0.
        // LoadStepState can replace the value afterwards.
        loan->SetPeriodRate(rate);
        m_Loans.push_back(loan.release());
    }
    // The stored number of instalments a year may differ from the one the scheduler was set up
    // with.
    SetInstalmentPeriod();
    return true;
}

// Without a loan book the record is still written, with a count of 0.
bool simEmpruntManager::SaveStepState(simCity& city, qkStreamIO& out)
{
    const simEmpruntManager* book = city.GetLoans();
    simBlockWriter writer(out);
    writer.U32(STEP_STATE_VERSION);
    writer.U32(book != nullptr ? book->GetLoanCount() : 0);
    if (book != nullptr)
        for (const simEmprunt* loan : book->m_Loans)
            writer.F32(loan->GetPeriodRate());
    return writer.Ok();
}

// Has to run after Serialize has rebuilt the list, because rates are matched to loans by position
// alone.
bool simEmpruntManager::LoadStepState(simCity& city, qkStreamIO& in)
{
    simEmpruntManager* book = city.GetLoans();
    // Taken before anything is read, so it covers the version and count words too: a record for 3
    // loans must be exactly 8 + 4 * 3 = 20 bytes. The 64-bit product in the check keeps a huge
    // count from wrapping round to a matching length.
    const uint32_t length = in.GetRemaining();
    simBlockReader reader(in);
    const uint32_t version = reader.U32();
    const uint32_t count = reader.U32();
    // A record that does not match the loans read keeps the book's rate on every loan.
    if (!reader.Ok() || version != STEP_STATE_VERSION || book == nullptr || count != book->GetLoanCount() ||
        length != 8 + 4 * uint64_t(count))
        return false;
    // All rates are read before the first is applied, so a failed read cannot leave the loans with
    // a mix of old and new rates.
    qkVector<float> rates(count, 0.0f);
    for (float& rate : rates)
        rate = reader.F32();
    if (!reader.Ok())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        book->m_Loans[i]->SetPeriodRate(rates[i]);
    return true;
}

void simEmpruntManager::StepStateAbsent(simCity&)
{
    // The loans keep the book's rate that the read gave them.
}

// Builds the table when no current one exists; without a property manager it gives null, and a
// later call tries again.
qpPropertySet<simEmpruntManager>* simEmpruntManager::GetPropertyTable()
{
    if (qpPropertySet<simEmpruntManager>* current = simEmpruntTable::Current())
        return current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    simEmpruntTable* table = qkNEW(qkMEM_CAT_PROPERTIES, simEmpruntTable);
    if (table == nullptr)
        return nullptr;
    using C = simEmpruntManager;
    table->CreateRootProperty();
    table->AddProperty("Emprunt/EmpruntMaximun", &C::EmpruntMaximun);
    table->AddProperty("Emprunt/Taux", &C::Taux);
    table->AddProperty("Emprunt/DetteMaximun", &C::DetteMaximun);
    table->AddProperty("Emprunt/NbAnnee", &C::NbAnnee);
    table->AddProperty("Emprunt/NbEcheance_An", &C::NbEcheance_An);
    // Registered last, so the manager receives a table that already has its root and all its
    // properties.
    manager->RegisterClass(table);
    return table;
}

qpIterator simEmpruntManager::GetPropertySet()
{
    qpPropertySet<simEmpruntManager>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

// Null when the table is unavailable or the path is not in it; otherwise the variable is bound to
// this instance.
qpVariable* simEmpruntManager::FindVariable(const char* path)
{
    qpPropertySet<simEmpruntManager>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}
