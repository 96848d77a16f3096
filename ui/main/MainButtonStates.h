// Which of the main window's controls are enabled in which state of the
// connection. A state names only the controls it changes; the others keep
// what they had, so the table is applied on top of the current look.
#pragma once

#include <optional>

enum class MainWindowState {
    AsDesigned, // before the first show
    FirstShow,  // the window has been shown for the first time
    Connecting, // "Połącz" was accepted
    PortOpened,
    PortNotOpened,
    DeviceAnswered,  // the instrument answered its identification
    FullReadRunning, // the full parameter read runs
    ReadEnded,       // the parameter read ended or the editor closed
    Disconnected,    // after PlugOut
};

// nullopt: the control keeps its current state.
struct MainButtonStates
{
    std::optional<bool> plugIn;      // BtnPlugIn
    std::optional<bool> plugOut;     // BtnPlugOut
    std::optional<bool> parameters;  // the parameters button
    std::optional<bool> options;     // BtnOpcjeP
    std::optional<bool> profiles;    // BtnDodaj, BtnEdytuj, BtnUsun
    std::optional<bool> profileList; // CmbDevices
};

MainButtonStates ButtonStatesFor(MainWindowState state);
