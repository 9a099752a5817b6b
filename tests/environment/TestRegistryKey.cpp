#include "TestRegistryKey.h"

#include "platform/LoadedModule.h"

#include <stdexcept>

namespace appatlas {

TestRegistryKey::TestRegistryKey()
{
    static LONG counter = 0;
    path_ = L"SOFTWARE\\AppAtlasTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
        std::to_wstring(InterlockedIncrement(&counter));
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kModuleRegistryView,
                        nullptr, key_.Receive(), nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a test registry key");
}

TestRegistryKey::~TestRegistryKey()
{
    RegDeleteValueW(key_.Get(), L"DataPath");
    key_.Reset();
    // Deleted through its parent in the same view: RegDeleteKeyW by full
    // path would look in this process's own view.
    UniqueRegKey software;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, DELETE | KEY_ENUMERATE_SUB_KEYS | kModuleRegistryView,
                      software.Receive()) == ERROR_SUCCESS)
        RegDeleteKeyW(software.Get(), path_.substr(9).c_str());
}

namespace {

struct CountedName {
    USHORT Length;
    USHORT MaximumLength;
    const wchar_t* Buffer;
};
typedef LONG(WINAPI* NtSetValueKeyFn)(HANDLE, CountedName*, ULONG, ULONG, const void*, ULONG);

}  // namespace

void TestRegistryKey::SetRaw(DWORD type, const void* data, DWORD bytes, const wchar_t* value)
{
    // Below RegSetValueExW, which on Wine adds a terminator to strings that
    // lack one: the value must hold exactly these bytes.
    static const NtSetValueKeyFn setValue = ExportOf<NtSetValueKeyFn>(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey");
    const std::wstring name = value;
    CountedName counted = {USHORT(name.size() * sizeof(wchar_t)), USHORT(name.size() * sizeof(wchar_t)), name.c_str()};
    if (setValue == nullptr || setValue(key_.Get(), &counted, 0, type, data, bytes) != 0)
        throw std::runtime_error("cannot write a test registry value");
}

void TestRegistryKey::SetString(const std::wstring& text, DWORD type)
{
    SetRaw(type, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
}

}  // namespace appatlas
