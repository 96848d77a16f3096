#include "sim/LineSpeed.h"

// termios2 (with the speed as a number, whatever the rate) lives in the
// kernel's header, which cannot be included beside <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

std::optional<int> LineSpeedOf(int fd)
{
    struct termios2 settings
    {
    };
    if (fd < 0 || ::ioctl(fd, TCGETS2, &settings) != 0)
        return std::nullopt;
    return int(settings.c_ospeed);
}
