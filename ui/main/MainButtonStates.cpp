/*
 * Maps each main-window connection state to enabled flags for its six control groups, in
 * MainButtonStates field order; keep (nullopt) leaves a control as it is. For example, Connecting
 * disables plugIn and profileList, enables plugOut and keeps the other three.
 */
#include "ui/main/MainButtonStates.h"

MainButtonStates ButtonStatesFor(MainWindowState state)
{
    constexpr std::nullopt_t keep = std::nullopt;
    switch (state) {
    case MainWindowState::AsDesigned:
        return {false, false, false, false, true, true};
    case MainWindowState::FirstShow:
        return {true, keep, keep, true, keep, keep};
    case MainWindowState::Connecting:
        return {false, true, keep, keep, keep, false};
    case MainWindowState::PortOpened:
        return {false, true, keep, keep, false, false};
    case MainWindowState::PortNotOpened:
        return {true, false, keep, keep, true, true};
    case MainWindowState::DeviceAnswered:
        return {keep, keep, true, keep, keep, keep};
    case MainWindowState::FullReadRunning:
        return {false, false, false, false, false, keep};
    case MainWindowState::ReadEnded:
        return {false, true, true, true, false, keep};
    case MainWindowState::Disconnected:
        return {true, false, false, true, true, true};
    }
    // Reached only for a value outside the listed states; every field is nullopt, so applying it
    // changes nothing.
    return {};
}
