// libmodbus as an independent Modbus slave for the engines, each in its own
// thread: a Modbus TCP server on loopback and an RTU slave on the master end
// of a pseudo-terminal. Input registers (function 4) hold a known pattern;
// writes (function 6) land in the holding registers.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

class LibmodbusPeer
{
public:
    static constexpr int kRegisterCount = 1000;
    // The word libmodbus holds in input register `address`.
    static uint16_t InputPattern(int address) { return uint16_t(0x1000 + 7 * address); }

    virtual ~LibmodbusPeer();
    LibmodbusPeer(const LibmodbusPeer&) = delete;
    LibmodbusPeer& operator=(const LibmodbusPeer&) = delete;

    uint16_t holdingRegister(int address) const;
    // Requests answered so far.
    int replies() const { return answered.load(); }

protected:
    LibmodbusPeer();
    // Answers one request already received; false when it was not answered.
    bool reply(_modbus* ctx, const uint8_t* query, int length);
    void startThread(void (LibmodbusPeer::*serve)());
    void stopThread();

    std::atomic<bool> stopping{false};

private:
    _modbus_mapping_t* mapping;
    mutable std::mutex mappingLock;
    std::atomic<int> answered{0};
    std::thread thread;
};

class LibmodbusTcpServer : public LibmodbusPeer
{
public:
    // Listens on 127.0.0.1 at a free port; serves one connection at a time.
    LibmodbusTcpServer();
    ~LibmodbusTcpServer() override;

    bool isListening() const { return listenFd >= 0; }
    int port() const { return listenPort; }

private:
    void serve();

    _modbus* ctx = nullptr;
    int listenFd = -1;
    int listenPort = 0;
};

class LibmodbusRtuSlave : public LibmodbusPeer
{
public:
    // Answers as slave `slaveId` on an open pseudo-terminal master (not owned).
    LibmodbusRtuSlave(int masterFd, int slaveId);
    ~LibmodbusRtuSlave() override;

private:
    void serve();

    _modbus* ctx = nullptr;
};
