// The program's dark look: Fusion with a dark palette.
#pragma once

class QApplication;

// False when the Fusion style is not available; the system look stays then.
bool ApplyDarkStyle(QApplication& app);
