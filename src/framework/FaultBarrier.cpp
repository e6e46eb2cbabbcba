#include "FaultBarrier.h"

#include <cstdio>

// The barrier is a frame with a structured exception handler: the system's C scope handler
// with one scope around the call, a filter that decides, and a landing point after the call.
// GCC has no __try/__except, so the frame is written in assembly. Returns 1 after a normal
// return (result stored through r8), 0 when the filter contained a fault.
extern "C" int QcFaultBarrierCall(FaultBarrier::Work work, void* context, LRESULT* result);
extern "C" LONG QcFaultBarrierFilter(EXCEPTION_POINTERS* pointers, void* establisherFrame);

__asm__(".text\n"
        ".globl QcFaultBarrierCall\n"
        ".def QcFaultBarrierCall; .scl 2; .type 32; .endef\n"
        ".seh_proc QcFaultBarrierCall\n"
        "QcFaultBarrierCall:\n"
        "  pushq %rbx\n"
        "  .seh_pushreg %rbx\n"
        "  subq $32, %rsp\n"
        "  .seh_stackalloc 32\n"
        "  .seh_endprologue\n"
        "  movq %r8, %rbx\n"
        "  movq %rcx, %rax\n"
        "  movq %rdx, %rcx\n"
        ".Lqc_barrier_begin:\n"
        "  callq *%rax\n"
        "  movq %rax, (%rbx)\n"
        "  movl $1, %eax\n"
        ".Lqc_barrier_end:\n"
        "  addq $32, %rsp\n"
        "  popq %rbx\n"
        "  retq\n"
        ".Lqc_barrier_landing:\n"
        "  xorl %eax, %eax\n"
        "  addq $32, %rsp\n"
        "  popq %rbx\n"
        "  retq\n"
        "  .seh_handler __C_specific_handler, @except\n"
        "  .seh_handlerdata\n"
        "  .long 1\n"
        "  .rva .Lqc_barrier_begin, .Lqc_barrier_end, QcFaultBarrierFilter, .Lqc_barrier_landing\n"
        "  .text\n"
        ".seh_endproc\n");

namespace {

volatile LONG g_contained = 0;

bool IsHardwareFault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
        return true;
    default:
        return false;
    }
}

HMODULE ModuleOf(const void* address) {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(address), &module);
    return module;
}

// A fault in our own code is our bug and must stay as loud as it was.
bool RaisedOutsideThisProgram(const void* faultAddress) {
    static const HMODULE self = ModuleOf(reinterpret_cast<const void*>(&QcFaultBarrierFilter));
    return ModuleOf(faultAddress) != self;
}

void Report(const EXCEPTION_RECORD& fault) {
    char path[MAX_PATH] = "?";
    if (HMODULE module = ModuleOf(fault.ExceptionAddress))
        ::GetModuleFileNameA(module, path, sizeof path);
    char text[MAX_PATH + 128];
    snprintf(text, sizeof text, "QuaveraControl: contained fault 0x%08lX at %p in %s\n",
             (unsigned long)fault.ExceptionCode, fault.ExceptionAddress, path);
    ::OutputDebugStringA(text);
}

} // namespace

extern "C" LONG QcFaultBarrierFilter(EXCEPTION_POINTERS* pointers, void*) {
    const EXCEPTION_RECORD& fault = *pointers->ExceptionRecord;
    if (!IsHardwareFault(fault.ExceptionCode) || !RaisedOutsideThisProgram(fault.ExceptionAddress))
        return EXCEPTION_CONTINUE_SEARCH;
    ::InterlockedIncrement(&g_contained);
    Report(fault);
    return EXCEPTION_EXECUTE_HANDLER;
}

namespace FaultBarrier {

bool Run(Work work, void* context, LRESULT& result) {
    return QcFaultBarrierCall(work, context, &result) != 0;
}

long ContainedCount() {
    return g_contained;
}

} // namespace FaultBarrier
