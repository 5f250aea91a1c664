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

void sleepUntilTrueClock(qint64 ms) {
    // A sleep may last a whole scheduler tick (15.6 ms): the few
    // milliseconds go by handing the processor to any other thread.
    while (trueClockMs() < ms)
        SwitchToThread();
}

} // namespace zel::native

namespace zel::native {

// Windows counts its boots in the registry (BootId, since Windows 8). Without
// it, the boot is named after the moment it began on the wall clock, to the
// minute: a wall clock set meanwhile then reads as another boot, and the
// kept countdowns fall back on the wall clock.
QByteArray bootId() {
    DWORD count = 0, size = sizeof count;
    if (RegGetValueW(HKEY_LOCAL_MACHINE,
                     L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management\\"
                     L"PrefetchParameters",
                     L"BootId", RRF_RT_REG_DWORD, nullptr, &count, &size) == ERROR_SUCCESS)
        return QByteArrayLiteral("w-") + QByteArray::number(quint64(count));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const qint64 wallMs = qint64((ULONGLONG(now.dwHighDateTime) << 32 | now.dwLowDateTime) / 10000);
    const qint64 bootMinute = (wallMs - trueClockMs() + 30'000) / 60'000;
    return QByteArrayLiteral("t-") + QByteArray::number(bootMinute);
}

} // namespace zel::native
