// Tests of the loans: the instalment of the annuity with its interest, the monthly payments and what they take
// from the player, the loans without interest, the available amount, the book's block and the step-state record.
#include "simEmprunt.h"

#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "simCity.h"
#include "simEmpruntManager.h"
#include "simFunction.h"
#include "simPlayer.h"
#include "simPlayerManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Pays a loan to its end; the payments in order.
std::vector<float> PayOut(simEmprunt& loan, simPlayer& player, uint32_t limit = 1000)
{
    std::vector<float> payments;
    // The limit bounds the loop, so a loan that never reports its end yields a wrong payment count
    // instead of a hang.
    for (uint32_t month = 0; month < limit; ++month)
    {
        const float before = player.GetMoney();
        const bool finished = loan.PayInstalment(&player);
        // The payment is measured as the drop in the player's money, which checks what was really
        // taken and not what the loan reports.
        payments.push_back(before - player.GetMoney());
        if (finished)
            break;
    }
    return payments;
}

// Adds in double so that rounding does not pile up over 50 float payments and blur the comparison
// with the expected total.
double Sum(const std::vector<float>& values)
{
    double sum = 0.0;
    for (float value : values)
        sum += double(value);
    return sum;
}

// Both cases have a period rate of 0.01 (0.1 / 10 and 0.12 / 12). The instalment is amount * rate
// / (1 - (1 + rate)^-count): for 100000 over 10 * 5 = 50 instalments that is 1000 / 0.39196 =
// 2551.27, and for 12000 over 12 instalments it is 120 / 0.11255 = 1066.19.
TEST(simEmpruntTest, ALoanRepaysItsAmountWithItsInterestInEqualInstalments)
{
    const struct
    {
        const char* m_What;
        float m_Amount, m_Rate, m_PerYear, m_Years;
        float m_Instalment;
        int32_t m_Count;
        double m_Total;
    } cases[] = {
        {"the defaults", 100000.0f, 0.1f, 10.0f, 5.0f, 2551.27f, 50, 50 * 2551.27},
        {"12 % a year, monthly, one year", 12000.0f, 0.12f, 12.0f, 1.0f, 1066.19f, 12, 12 * 1066.19},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        simEmprunt loan;
        loan.Init(c.m_Amount, c.m_Rate, c.m_PerYear, c.m_Years);
        EXPECT_NEAR(loan.GetInstalment(), c.m_Instalment, 0.01f);
        EXPECT_NEAR(loan.GetYearlyPayment(), c.m_Instalment * c.m_PerYear, 0.1f);
        EXPECT_EQ(loan.GetInstalmentsLeft(), c.m_Count);
        EXPECT_EQ(loan.GetRemaining(), c.m_Amount);
        simPlayer player;
        const std::vector<float> payments = PayOut(loan, player);
        ASSERT_EQ(payments.size(), size_t(c.m_Count)) << "the loan ends with its last instalment";
        for (size_t i = 0; i + 1 < payments.size(); ++i)
            EXPECT_NEAR(payments[i], c.m_Instalment, 0.02f) << "instalment " << i;
        // The last payment clears whatever remains, so it absorbs the rounding of the earlier ones
        // and needs a wider tolerance than they do.
        EXPECT_NEAR(payments.back(), c.m_Instalment, 0.5f) << "the last pays the rest with its interest";
        EXPECT_NEAR(Sum(payments), c.m_Total, 2.0);
        EXPECT_NEAR(player.GetExpense(simEmprunt::EXPENSE_DEBT), c.m_Total, 2.0);
        EXPECT_EQ(loan.GetRemaining(), 0.0f);
        EXPECT_EQ(loan.GetInstalmentsLeft(), 0);
    }
}

// These inputs would make the annuity formula divide zero by zero or divide by zero periods.
// Without interest the amount is simply split, 1000 / 50 = 20. When the instalment count comes to
// less than one, as in 1 * 0.5, the instalment is the whole amount and one payment of 1000 without
// interest ends the loan.
TEST(simEmpruntTest, ALoanWithoutInterestOrInstalmentsPaysNoNaN)
{
    const struct
    {
        const char* m_What;
        float m_Rate, m_PerYear, m_Years;
        float m_Instalment;
        size_t m_Payments;
    } cases[] = {
        {"Taux 0", 0.0f, 10.0f, 5.0f, 20.0f, 50},
        {"NbEcheance_An 0", 0.1f, 0.0f, 5.0f, 1000.0f, 1},
        {"half an instalment", 0.1f, 1.0f, 0.5f, 1000.0f, 1},
        {"a negative duration", 0.1f, 10.0f, -1.0f, 1000.0f, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        simEmprunt loan;
        loan.Init(1000.0f, c.m_Rate, c.m_PerYear, c.m_Years);
        EXPECT_TRUE(std::isfinite(loan.GetInstalment()));
        EXPECT_TRUE(std::isfinite(loan.GetYearlyPayment()));
        EXPECT_NEAR(loan.GetInstalment(), c.m_Instalment, 0.001f);
        simPlayer player;
        const std::vector<float> payments = PayOut(loan, player);
        EXPECT_EQ(payments.size(), c.m_Payments) << "a loan with no instalment left ends after its next payment";
        EXPECT_NEAR(Sum(payments), 1000.0, 0.01);
    }
}

TEST(simEmpruntTest, ALoanReadsBothBlockVersionsAndRefusesACutOne)
{
    simEmprunt loan;
    loan.Init(5000.0f, 0.1f, 10.0f, 2.0f);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(loan.Serialize(out));
    const Bytes block(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    // The block is 32 bytes: the version in the first four, the count of instalments left in the
    // next four, then the other values.
    ASSERT_EQ(block.size(), 32u);
    EXPECT_EQ(block[0], 1);
    const struct
    {
        const char* m_What;
        Bytes m_Bytes;
        bool m_Read;
        int32_t m_Left;
    } cases[] = {
        {"version 1", block, true, 20},
        {"version 0 has no count",
         [&] {
             // Version 0 is built from the version 1 block by keeping the version field, setting
             // it to 0 and leaving out bytes 4 to 7, which hold the count.
             Bytes v0(block.begin(), block.begin() + 4);
             v0[0] = 0;
             v0.insert(v0.end(), block.begin() + 8, block.end());
             return v0;
         }(),
         true, 0},
        {"cut short", Bytes(block.begin(), block.begin() + 20), false, 7},
        {"a newer version reads nothing more", Bytes{2, 0, 0, 0}, true, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        simEmprunt back;
        // The target starts with 7 * 1 = 7 instalments and an amount of 100, values the block does
        // not hold (20 and 5000), so a 7 afterwards shows that the loan was left untouched.
        back.Init(100.0f, 0.0f, 7.0f, 1.0f);
        qkStreamBin in;
        in.CreateCopy(c.m_Bytes.data(), uint32_t(c.m_Bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        EXPECT_EQ(back.Serialize(in), c.m_Read);
        EXPECT_EQ(back.GetInstalmentsLeft(), c.m_Left);
        // A newer version also reports success, so the result alone does not tell whether values
        // were read; the count of 7 marks the cases that must keep the old amount.
        EXPECT_EQ(back.GetAmount(), c.m_Read && c.m_Left != 7 ? 5000.0f : 100.0f);
    }
}

// Gives each test a city with its loan book and two players. The players are a member of the
// fixture, so they outlive the city, which TearDown destroys before the base class cleans up.
class simEmpruntBookTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_City = std::make_unique<simCity>();
        m_Players.CreatePlayers(2);
        m_Book = m_City->GetLoans();
    }
    void TearDown() override
    {
        m_City.reset();
        fwkFolderTest::TearDown();
    }
    simPlayer& Player() { return *m_Players.GetPlayer(1); }

    static Bytes Save(simEmpruntManager& book)
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(book.Serialize(out));
        return Bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    static bool Load(simEmpruntManager& book, const Bytes& bytes)
    {
        qkStreamBin in;
        // An empty vector may have a null data pointer, so the copy is skipped and the stream
        // simply stays empty.
        if (!bytes.empty())
            in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        return book.Serialize(in);
    }

    simPlayerManager m_Players{nullptr};
    std::unique_ptr<simCity> m_City;
    // Points into the city, which owns the book, so it must not be used once m_City is reset.
    simEmpruntManager* m_Book = nullptr;
};

TEST_F(simEmpruntBookTest, TheBookHasItsDefaultsAndPublishesThemAsProperties)
{
    ASSERT_NE(qpPropertyManager::Start(false), nullptr);
    EXPECT_EQ(simEmpruntManager::Get(), m_Book);
    EXPECT_EQ(m_Book->EmpruntMaximun, 100000.0f);
    // The book holds its rate in percent, while simEmprunt::Init takes a fraction: 10 here
    // corresponds to 0.1 there.
    EXPECT_EQ(m_Book->Taux, 10.0f);
    EXPECT_EQ(m_Book->DetteMaximun, 1000000.0f);
    EXPECT_EQ(m_Book->NbAnnee, 5.0f);
    EXPECT_EQ(m_Book->NbEcheance_An, 10u);
    EXPECT_EQ(m_Book->GetLoanCount(), 0u);
    for (const char* path :
         {"Emprunt/EmpruntMaximun", "Emprunt/Taux", "Emprunt/DetteMaximun", "Emprunt/NbAnnee", "Emprunt/NbEcheance_An"})
    {
        SCOPED_TRACE(path);
        EXPECT_NE(m_Book->FindVariable(path), nullptr);
    }
    qpPropertyManager::Stop();
}

TEST_F(simEmpruntBookTest, TakingALoanCreditsThePlayerAndTheMonthsPayItBack)
{
    Player().SetMoney(0.0f);
    simEmprunt* loan = m_Book->CreateLoan(100000.0f);
    EXPECT_EQ(m_Book->GetLoanCount(), 0u) << "a created loan is not in the book until it is added";
    m_Book->AddLoan(loan);
    // Crediting is a separate step: the balance is exactly 100000 after it, so neither creating
    // nor adding the loan has paid anything out.
    simEmpruntManager::CreditPlayer(1, 100000.0f);
    EXPECT_EQ(Player().GetMoney(), 100000.0f);
    EXPECT_EQ(Player().GetIncome(simEmpruntManager::INCOME_LOANS), 100000.0f);
    static int s_Changes = 0;
    // The counter is static and keeps its value if the test is repeated in the same process, so it
    // is reset by hand.
    s_Changes = 0;
    m_Book->SetChangeCallback([] { ++s_Changes; });
    uint32_t months = 0;
    while (m_Book->GetLoanCount() > 0 && months < 100)
    {
        m_Book->PayInstalments(1);
        ++months;
    }
    // The defaults give 10 * 5 = 50 instalments and each call pays one. The 50th empties the book
    // and ends the loop, and the player is left with 100000 - 127563.5 = -27563.5.
    EXPECT_EQ(months, 50u);
    EXPECT_EQ(s_Changes, 50);
    EXPECT_NEAR(Player().GetMoney(), 100000.0 - 127563.5, 2.0) << "the interest is paid too";
    EXPECT_EQ(m_Players.GetPlayer(0)->GetMoney(), 0.0f) << "player 0 pays nothing";
}

TEST_F(simEmpruntBookTest, TheMonthlyRefreshPaysTheInstalmentsOfPlayerOne)
{
    m_Book->AddLoan(m_Book->CreateLoan(1000.0f));
    Player().SetMoney(500.0f);
    // Goes through the scheduler's monthly refresh instead of calling PayInstalments, so it checks
    // that the two are connected. The instalment is about 25.51, leaving 474.49.
    m_City->GetFunctions()->MonthlyRefresh();
    EXPECT_NEAR(Player().GetMoney(), 500.0f - m_Book->GetLoan(0)->GetInstalment(), 0.01f);
}

TEST_F(simEmpruntBookTest, LoansArePaidInOrderAndFinishedOnesLeaveTheOthersInTheirs)
{
    // 0.1 years at 10 instalments a year is a single instalment, so the first loan ends with the
    // first payment. It stands at the front, so its removal during the pass must neither skip nor
    // reorder the two behind it.
    m_Book->NbAnnee = 0.1f;
    m_Book->AddLoan(m_Book->CreateLoan(300.0f));
    m_Book->NbAnnee = 5.0f;
    m_Book->AddLoan(m_Book->CreateLoan(2000.0f));
    m_Book->AddLoan(m_Book->CreateLoan(1000.0f));
    m_Book->PayInstalments(1);
    ASSERT_EQ(m_Book->GetLoanCount(), 2u);
    EXPECT_EQ(m_Book->GetLoan(0)->GetAmount(), 2000.0f);
    EXPECT_EQ(m_Book->GetLoan(1)->GetAmount(), 1000.0f);
}

TEST_F(simEmpruntBookTest, TheAvailableAmountIsTheMaximumLessWhatIsOwedNeverBelowZero)
{
    for (float amount : {40000.0f, 30000.0f, 20000.0f})
        m_Book->AddLoan(m_Book->CreateLoan(amount));
    // 100000 - 90000 = 10000: only the outstanding amounts count, not the interest still to come.
    // With the maximum lowered to 50000 the difference would be -40000, which is held at 0.
    EXPECT_EQ(m_Book->GetAvailableAmount(), 10000.0f);
    m_Book->EmpruntMaximun = 50000.0f;
    EXPECT_EQ(m_Book->GetAvailableAmount(), 0.0f);
    m_Book->Clear();
    EXPECT_EQ(m_Book->GetAvailableAmount(), 50000.0f);
}

TEST_F(simEmpruntBookTest, ChangingTheParametersChangesOnlyTheLoansTakenAfterwards)
{
    m_Book->AddLoan(m_Book->CreateLoan(10000.0f));
    const float before = m_Book->GetLoan(0)->GetInstalment();
    // A loan takes its terms when it is created, so the new frequency reaches only the second one,
    // which gets 12 * 5 = 60 instalments.
    m_Book->NbEcheance_An = 12;
    m_Book->AddLoan(m_Book->CreateLoan(10000.0f));
    EXPECT_EQ(m_Book->GetLoan(0)->GetInstalment(), before);
    EXPECT_NE(m_Book->GetLoan(1)->GetInstalment(), before);
    EXPECT_EQ(m_Book->GetLoan(1)->GetInstalmentsLeft(), 60);
}

TEST_F(simEmpruntBookTest, TheBlockRoundTripsAndItsLoansReplaceTheHeldOnes)
{
    m_Book->Taux = 6.0f;
    m_Book->NbEcheance_An = 12;
    m_Book->m_Reserved = 3.0f;
    m_Book->AddLoan(m_Book->CreateLoan(10000.0f));
    m_Book->AddLoan(m_Book->CreateLoan(500.0f));
    m_Book->PayInstalments(1);
    const Bytes block = Save(*m_Book);
    // The book's own part is 32 bytes, with the loan count in its last four, and each loan adds
    // its 32-byte block, giving 96 here.
    EXPECT_EQ(block.size(), 32u + 2 * 32u);
    const float rate = m_Book->GetLoan(0)->GetPeriodRate();

    m_Book->Clear();
    // A different loan and rate are put in first, so the load has to replace them; an appended
    // list would hold three loans.
    m_Book->AddLoan(m_Book->CreateLoan(1.0f));
    m_Book->Taux = 1.0f;
    ASSERT_TRUE(Load(*m_Book, block));
    ASSERT_EQ(m_Book->GetLoanCount(), 2u);
    EXPECT_EQ(m_Book->Taux, 6.0f);
    EXPECT_EQ(m_Book->NbEcheance_An, 12u);
    EXPECT_EQ(m_Book->m_Reserved, 3.0f);
    EXPECT_EQ(m_Book->GetLoan(1)->GetAmount(), 500.0f);
    // The loan's block does not carry its rate, so loading derives it from the book's: 6 / 100 /
    // 12 = 0.005. It matches here because both loans were taken at that same rate.
    EXPECT_FLOAT_EQ(m_Book->GetLoan(0)->GetPeriodRate(), rate) << "without its record a loan takes the book's rate";
    EXPECT_EQ(Save(*m_Book), block);
}

TEST_F(simEmpruntBookTest, ADamagedBlockChangesNothingAndANewerOneIsNotRead)
{
    m_Book->AddLoan(m_Book->CreateLoan(10000.0f));
    const Bytes block = Save(*m_Book);
    m_Book->Clear();
    m_Book->AddLoan(m_Book->CreateLoan(777.0f));
    Bytes huge = block;
    const uint32_t count = 100000000;
    // Overwrites the loan count at offset 28. One loan block of 32 bytes follows it, so the count
    // must be checked against the bytes left before it is used.
    std::memcpy(huge.data() + 28, &count, 4);
    Bytes newer = block;
    newer[0] = 3;
    const struct
    {
        const char* m_What;
        Bytes m_Bytes;
        bool m_Read;
    } cases[] = {
        {"cut in the parameters", Bytes(block.begin(), block.begin() + 10), false},
        {"cut in a loan", Bytes(block.begin(), block.end() - 3), false},
        {"a count beyond the bytes left", huge, false},
        {"a newer version", newer, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        EXPECT_EQ(Load(*m_Book, c.m_Bytes), c.m_Read);
        // Each case must leave the 777 loan in place, which is also the starting state the next
        // case relies on.
        ASSERT_EQ(m_Book->GetLoanCount(), 1u);
        EXPECT_EQ(m_Book->GetLoan(0)->GetAmount(), 777.0f);
    }
}

TEST_F(simEmpruntBookTest, TheStepStateRecordKeepsEachLoansRate)
{
    m_Book->Taux = 12.0f;
    m_Book->AddLoan(m_Book->CreateLoan(1000.0f));
    m_Book->Taux = 24.0f;
    m_Book->AddLoan(m_Book->CreateLoan(1000.0f));
    const Bytes block = Save(*m_Book);
    qkStreamBin state;
    state.SetMode(qkSTREAM_MODE_WRITE);
    // The record is written while the loans still hold different rates, 12 / 100 / 10 = 0.012 and
    // 0.024. The book's block keeps just the last Taux, so after loading it both loans have 0.024.
    ASSERT_TRUE(m_City->GetStepState().Write(*m_City, state));
    ASSERT_TRUE(Load(*m_Book, block));
    EXPECT_FLOAT_EQ(m_Book->GetLoan(0)->GetPeriodRate(), 0.024f) << "the book's rate until the record is read";
    // Writing left the position at the end, so the stream goes back to its start before it is
    // read. The record is applied after the block, because the rates belong to loans that must
    // already be in the book.
    state.Seek(0, qkSEEK_SET);
    state.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_City->GetStepState().Read(*m_City, state));
    EXPECT_FLOAT_EQ(m_Book->GetLoan(0)->GetPeriodRate(), 0.012f);
    EXPECT_FLOAT_EQ(m_Book->GetLoan(1)->GetPeriodRate(), 0.024f);
}

TEST_F(simEmpruntBookTest, TheInstalmentPeriodGoesToTheEntryOfThatName)
{
    Write("SimFunctions.ini", "[COMPUTE0]\nfunc=Compute_Land\ntime=0.5\n[COMPUTE1]\nfunc=Compute_Health\ntime=0.5\n");
    simFunction& functions = *m_City->GetFunctions();
    functions.InitFromFile(PathOf("SimFunctions.ini").c_str());
    ASSERT_EQ(functions.GetEntryCount(), 2u);
    m_Book->SetInstalmentPeriod();
    // The default of 10 instalments a year would give a period of 0.1, so an unchanged 0.5 shows
    // that no other entry was touched.
    EXPECT_EQ(functions.GetEntry(1)->GetPeriodYears(), 0.5f) << "no entry of that name: nothing changes";
    functions.GetEntry(1)->m_Name.Assign("compute_emprunt");
    m_Book->NbEcheance_An = 4;
    m_Book->SetInstalmentPeriod();
    EXPECT_EQ(functions.GetEntry(0)->GetPeriodYears(), 0.5f);
    // Four instalments a year make a period of 1 / 4 = 0.25 years, while the entry with another
    // name keeps its 0.5.
    EXPECT_EQ(functions.GetEntry(1)->GetPeriodYears(), 0.25f);
}

} // namespace
