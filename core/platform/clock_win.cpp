// The true clock on Windows: the interrupt time, which counts the time spent
// in sleep and hibernation (the "unbiased" interrupt time does not).
// QueryInterruptTimePrecise (Windows 10) is looked up at run time, so that
// every toolchain links; GetTickCount64 counts sleep too, at a coarser step.
#include "native.h"

#include <windows.h>

namespace zel::native {

namespace {

using QueryTime = VOID(WINAPI*)(PULONGLONG);

QueryTime precise() {
    static const QueryTime query = [] {
        HMODULE kernel = GetModuleHandleW(L"KernelBase.dll");
        if (!kernel) kernel = GetModuleHandleW(L"kernel32.dll");
        return kernel ? reinterpret_cast<QueryTime>(reinterpret_cast<void*>(
                            GetProcAddress(kernel, "QueryInterruptTimePrecise")))
                      : nullptr;
    }();
    return query;
}

} // namespace

qint64 trueClockMs() {
    if (const QueryTime query = precise()) {
        ULONGLONG hundredNs = 0;
        query(&hundredNs);
        return qint64(hundredNs / 10000);
    }
    return qint64(GetTickCount64());
}

} // namespace zel::native
