// The lines under the measurement panel's "Status" row: how the link is
// connected, from the engine now in use (its transport, port, speed or
// address) and the channel's Modbus address. Already translated.
#pragma once

#include <QStringList>

class TDeviceNet;

// Serial: "Tryb połączenia: Modbus RTU", "Port: COM3" (a Linux port by its
// name, "Port: ttyUSB0"; no port: "Port: COM0"), "Prędkość: 19200 bit/s",
// "Adres MODBUS: 1". UDP and Modbus TCP: "Tryb połączenia: Ethernet",
// "Port UDP: 8081" or "Port TCP: 502", "IP / Nazwa NetBIOS: 10.0.0.5".
QStringList ConnectionStatusLines(const TDeviceNet& link);
