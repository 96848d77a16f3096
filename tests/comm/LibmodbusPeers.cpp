/*
 * Modbus peers built on libmodbus for the engine tests. Each peer shares one register mapping,
 * with input registers filled from InputPattern, and a serving thread that answers through reply
 * under a mutex so holdingRegister can read at the same time. The TCP server listens on a free
 * loopback port and serves one client at a time until that client leaves. The RTU slave answers on
 * a descriptor it is given. A 50 ms indication timeout lets both loops notice the stop flag, and
 * each destructor joins the thread before freeing its context.
 */
#include "LibmodbusPeers.h"

#include <modbus/modbus.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// How often a serving thread looks at its stop flag.
constexpr uint32_t kPollMicroseconds = 50'000;
} // namespace

// The mapping holds no coils or discrete inputs, only kRegisterCount holding and input registers.
LibmodbusPeer::LibmodbusPeer() : mapping(modbus_mapping_new(0, 0, kRegisterCount, kRegisterCount))
{
    for (int address = 0; address < kRegisterCount; ++address)
        mapping->tab_input_registers[address] = InputPattern(address);
}

LibmodbusPeer::~LibmodbusPeer()
{
    modbus_mapping_free(mapping);
}

uint16_t LibmodbusPeer::holdingRegister(int address) const
{
    const std::lock_guard lock(mappingLock);
    return mapping->tab_registers[address];
}

bool LibmodbusPeer::reply(modbus_t* ctx, const uint8_t* query, int length)
{
    const std::lock_guard lock(mappingLock);
    // Only replies that libmodbus managed to send are counted in answered.
    if (modbus_reply(ctx, query, length, mapping) < 0)
        return false;
    ++answered;
    return true;
}

void LibmodbusPeer::startThread(void (LibmodbusPeer::*serve)())
{
    thread = std::thread(serve, this);
}

void LibmodbusPeer::stopThread()
{
    // The flag is set before joining; a serving loop sees it within one 50 ms poll.
    stopping = true;
    if (thread.joinable())
        thread.join();
}

// Port 0 lets the kernel choose; getsockname then reads the port actually bound.
LibmodbusTcpServer::LibmodbusTcpServer() : ctx(modbus_new_tcp("127.0.0.1", 0))
{
    listenFd = modbus_tcp_listen(ctx, 1);
    // If listening fails, no thread is started and listenPort is left unset.
    if (listenFd < 0)
        return;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    listenPort = ntohs(address.sin_port);
    modbus_set_indication_timeout(ctx, 0, kPollMicroseconds);
    startThread(static_cast<void (LibmodbusPeer::*)()>(&LibmodbusTcpServer::serve));
}

LibmodbusTcpServer::~LibmodbusTcpServer()
{
    stopThread();
    if (listenFd >= 0)
        close(listenFd);
    modbus_close(ctx);
    modbus_free(ctx);
}

void LibmodbusTcpServer::serve()
{
    uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    while (!stopping) {
        pollfd waiting{listenFd, POLLIN, 0};
        // The poll waits at most 50 ms, then checks the stop flag again.
        if (poll(&waiting, 1, int(kPollMicroseconds / 1000)) <= 0)
            continue;
        int acceptOn = listenFd;
        if (modbus_tcp_accept(ctx, &acceptOn) < 0)
            continue;
        while (!stopping) {
            const int length = modbus_receive(ctx, query);
            if (length > 0)
                reply(ctx, query, length);
            else if (length < 0 && errno != ETIMEDOUT)
                break; // the client went away
        }
        // The client's socket is closed and cleared so the next accept starts fresh.
        close(modbus_get_socket(ctx));
        modbus_set_socket(ctx, -1);
    }
}

LibmodbusRtuSlave::LibmodbusRtuSlave(int masterFd, int slaveId)
    : ctx(modbus_new_rtu("/dev/null", 9600, 'N', 8, 1))
{
    // libmodbus opens RTU devices by path; the master end has none, so the
    // context is handed the open descriptor instead of being connected.
    modbus_set_slave(ctx, slaveId);
    // The descriptor belongs to the caller; the destructor detaches it before freeing the context.
    modbus_set_socket(ctx, masterFd);
    modbus_set_indication_timeout(ctx, 0, kPollMicroseconds);
    startThread(static_cast<void (LibmodbusPeer::*)()>(&LibmodbusRtuSlave::serve));
}

LibmodbusRtuSlave::~LibmodbusRtuSlave()
{
    stopThread();
    modbus_set_socket(ctx, -1);
    modbus_free(ctx);
}

void LibmodbusRtuSlave::serve()
{
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stopping) {
        const int length = modbus_receive(ctx, query);
        if (length > 0)
            reply(ctx, query, length);
    }
}
