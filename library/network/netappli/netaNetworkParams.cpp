// netaNetworkParams: the start parameters of the network, built by the network module and copied by its controller.
#include "netaNetworkParams.h"

void netaNetworkParams::MakePortText()
{
    m_PortText.Sprintf(":%d", static_cast<int>(m_Port));
}
