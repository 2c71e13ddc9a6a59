// The program's main routine and the module handle it runs with.

#ifndef OSTRELLE_UI_PROGRAM_MAIN_H_
#define OSTRELLE_UI_PROGRAM_MAIN_H_

#include <windows.h>

#include <cstdint>

namespace ostrelle {

// The module handle the dialogs and the button are created with; set once
// by the process start-up, before ProgramMain.
HINSTANCE ProgramInstance();
void SetProgramInstance(HINSTANCE instance);

// Initialises the common controls and runs the main dialog until the user
// closes it. Returns the process's exit code, always 0.
int32_t ProgramMain();

}  // namespace ostrelle

#endif  // OSTRELLE_UI_PROGRAM_MAIN_H_
