// A stand-in for the multiplayer server of direct-IP play, on loopback.
// It speaks what the phones expect of it: datagrams behind a 20-byte header
// (payload size, package index, two clock values, flags), the team-choice
// message of a host with both player records and, behind the declared
// payload, the receiver's 32-bit index, and the state-change message.
// Every datagram it receives is checked against that format.
#pragma once

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "src/Wireless/MPM3State.h"

class DirectRelay {
public:
    DirectRelay()
    {
        m_nSocket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(m_nSocket, (sockaddr*)&a, sizeof(a));
        socklen_t len = sizeof(a);
        getsockname(m_nSocket, (sockaddr*)&a, &len);
        m_nPort = ntohs(a.sin_port);
    }
    ~DirectRelay() { close(m_nSocket); }
    int Port() const { return m_nPort; }

    // Reads every waiting datagram; a phone is known by its address.
    void Poll()
    {
        uint8_t buf[4096];
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof(from);
            const ssize_t n = recvfrom(m_nSocket, buf, sizeof(buf), MSG_DONTWAIT, (sockaddr*)&from, &len);
            if (n < 0)
                return;
            ++received;
            const int declared = (int)MsgU32(buf, 0);
            // The flags word is the key index numbered (package index % 2).
            if (n < 20 || declared < 0 || declared != n - 20 || declared > 2032)
                formatErrors.push_back("datagram of " + std::to_string(n) + " bytes declaring " + std::to_string(declared));
            int k = Find(from);
            if (k < 0) {
                m_Phones.push_back(from);
                k = (int)m_Phones.size() - 1;
            }
            if (n >= 22)
                lastType.resize(m_Phones.size()), lastType[k] = MsgU16(buf, 20);
        }
    }
    int Phones() const { return (int)m_Phones.size(); }

    // The host's team-choice message to phone k, records and its index
    // (k unless given) behind.
    void SendTeamChoice(int k, int index = -1)
    {
        std::vector<uint8_t> m(530 + 4, 0);
        PutU16(m.data(), 0, 10);
        PutU16(m.data(), 2, 12);
        PutU16(m.data(), 4, 14);
        for (int r = 0; r < 2; ++r) {
            uint8_t* rec = m.data() + 12 + 259 * r;
            rec[0] = (uint8_t)(r < Phones() ? 1 : 0);
            std::snprintf((char*)rec + 1, 256, "Phone%d", r + 1);
            rec[257] = (uint8_t)r;
            rec[258] = 0xFF;
        }
        PutU32(m.data(), 530, (uint32_t)(index < 0 ? k : index));
        Send(k, m, 530);
    }
    void SendStateChange(int k, int state)
    {
        std::vector<uint8_t> m(10, 0);
        PutU16(m.data(), 0, 1);
        PutU16(m.data(), 2, state);
        Send(k, m, 10);
    }

    std::vector<std::string> formatErrors;
    std::vector<int> lastType;
    int received = 0;

private:
    int Find(const sockaddr_in& a) const
    {
        for (size_t i = 0; i < m_Phones.size(); ++i)
            if (m_Phones[i].sin_addr.s_addr == a.sin_addr.s_addr && m_Phones[i].sin_port == a.sin_port)
                return (int)i;
        return -1;
    }
    void Send(int k, const std::vector<uint8_t>& payload, int declared)
    {
        std::vector<uint8_t> d(20 + payload.size());
        PutU32(d.data(), 0, (uint32_t)declared);
        PutU32(d.data(), 4, ++m_uIndex);
        std::memcpy(d.data() + 20, payload.data(), payload.size());
        sendto(m_nSocket, d.data(), d.size(), 0, (const sockaddr*)&m_Phones[(size_t)k], sizeof(sockaddr_in));
    }

    int m_nSocket = -1;
    int m_nPort = 0;
    uint32_t m_uIndex = 0;
    std::vector<sockaddr_in> m_Phones;
};
