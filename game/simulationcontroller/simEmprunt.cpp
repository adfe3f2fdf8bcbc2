// simEmprunt: one loan of the city, repaid in equal instalments that carry its interest.
#include "simEmprunt.h"

#include "qkStreamIO.h"
#include "simBlockReader.h"
#include "simPlayer.h"

#include <cmath>

void simEmprunt::Init(float amount, float rate, float perYear, float years)
{
    m_Amount = amount;
    m_Remaining = amount;
    m_Reserved = 0.0f;
    m_Years = years;
    const float periods = perYear * years;
    m_InstalmentsLeft = simFloatToInt(std::trunc(periods));
    // The annuity needs a rate, instalments in a year and at least one instalment; otherwise the amount is
    // shared out over the instalments (at least one) without interest.
    float instalment = 0.0f;
    bool annuity = rate != 0.0f && perYear != 0.0f && m_InstalmentsLeft >= 1;
    if (annuity)
    {
        const float periodRate = rate / perYear;
        const float q = std::pow(1.0f + periodRate, -periods);
        instalment = amount * rate / ((1.0f - q) * perYear);
        annuity = std::isfinite(instalment) && std::isfinite(periodRate);
        m_PeriodRate = annuity ? periodRate : 0.0f;
    }
    if (!annuity)
    {
        const int32_t count = m_InstalmentsLeft > 1 ? m_InstalmentsLeft : 1;
        instalment = amount / float(count);
        m_PeriodRate = 0.0f;
    }
    m_Instalment = instalment;
    m_YearlyPayment = instalment * perYear;
}

void simEmprunt::SetPeriodRate(float rate)
{
    m_PeriodRate = std::isfinite(rate) ? rate : 0.0f;
}

bool simEmprunt::PayInstalment(simPlayer* player)
{
    m_InstalmentsLeft = m_InstalmentsLeft > INT32_MIN ? m_InstalmentsLeft - 1 : m_InstalmentsLeft;
    // The period's interest joins the principal; the instalment pays it off, the last one pays all that is due.
    const float due = m_Remaining + m_Remaining * m_PeriodRate;
    float payment = 0.0f;
    if (m_InstalmentsLeft >= 1 && due > m_Instalment)
    {
        payment = m_Instalment;
        m_Remaining = due - m_Instalment;
    }
    else
    {
        payment = due > 0.0f ? due : 0.0f;
        m_Remaining = 0.0f;
    }
    if (player != nullptr)
    {
        const float money = player->GetMoney();
        player->AddToBudget(EXPENSE_DEBT, payment);
        player->SetMoney(money - payment);
    }
    if (m_InstalmentsLeft < 1 || !(m_Remaining > 0.0f))
    {
        m_InstalmentsLeft = 0;
        return true;
    }
    return false;
}

bool simEmprunt::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
    {
        simBlockWriter out(stream);
        out.U32(BLOCK_VERSION);
        out.I32(m_InstalmentsLeft);
        out.F32(m_Amount);
        out.F32(m_Remaining);
        out.F32(m_Reserved);
        out.F32(m_Years);
        out.F32(m_YearlyPayment);
        out.F32(m_Instalment);
        return out.Ok();
    }
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    if (!in.Ok())
        return false;
    if (version > BLOCK_VERSION)
        return true;
    const int32_t left = version >= 1 ? in.I32() : 0;
    float fields[6];
    for (float& field : fields)
        field = in.F32();
    if (!in.Ok())
        return false;
    m_InstalmentsLeft = left;
    m_Amount = fields[0];
    m_Remaining = fields[1];
    m_Reserved = fields[2];
    m_Years = fields[3];
    m_YearlyPayment = fields[4];
    m_Instalment = fields[5];
    return true;
}
