// A barrier at the framework's dispatch boundary against hardware faults raised inside other
// modules while a message is handled: a system library that a control's window procedure
// calls (Wine's text layout faults on some texts with some fonts) must not take the handling
// frames of this program with it. Internal to the framework.
#pragma once
#include <windows.h>

namespace FaultBarrier {

using Work = LRESULT (*)(void* context);

// Runs work(context) and stores its result. When a hardware fault raised outside this
// program's own code ends the work early, the fault is contained: the frames below are given
// up, false is returned and `result` is left as it was. Faults in this program's own code,
// C++ exceptions and everything else pass on untouched.
bool Run(Work work, void* context, LRESULT& result);

// Faults contained so far on any thread (a figure for tests and diagnostics).
long ContainedCount();

} // namespace FaultBarrier
