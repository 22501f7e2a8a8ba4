// SPDX-License-Identifier: MIT
// Tells the Wine test what Windows itself knows of a program file, through the Windows API
// alone:
//
//   shell_probe identity FILE      the version resource's values and the manifest's text
//
// One line per item, fields separated by tabs.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void print(const std::wstring& line) {
    // UTF-8 on stdout, whatever the console's code page.
    const std::wstring withEnd = line + L"\n";
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, withEnd.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, withEnd.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    std::fputs(bytes.c_str(), stdout);
}

int identity(const wchar_t* file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    std::vector<BYTE> data(size);
    if (size == 0 || !GetFileVersionInfoW(file, 0, size, data.data())) {
        print(L"version\tnone");
    } else {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
            fixed != nullptr) {
            const auto version = [](DWORD high, DWORD low) {
                return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
                       std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
            };
            print(L"fixed FileVersion\t" + version(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
            print(L"fixed ProductVersion\t" +
                  version(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
            print(L"fixed FileType\t" + std::to_wstring(fixed->dwFileType));
        }
        struct Translation {
            WORD language;
            WORD codePage;
        }* translations = nullptr;
        if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                           reinterpret_cast<void**>(&translations), &length)) {
            const UINT count = length / sizeof(Translation);
            for (UINT i = 0; i < count; ++i) {
                wchar_t block[32];
                std::swprintf(block, 32, L"%04x%04x", translations[i].language,
                              translations[i].codePage);
                print(std::wstring(L"translation\t") + block);
                for (const wchar_t* name :
                     {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                      L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
                    wchar_t* value = nullptr;
                    const std::wstring path =
                        std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
                    if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value),
                                       &length) &&
                        value != nullptr) {
                        print(std::wstring(name) + L"\t" + value);
                    }
                }
            }
        }
    }

    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC resource = module != nullptr ? FindResourceW(module, MAKEINTRESOURCEW(1),
                                                       MAKEINTRESOURCEW(24))  // RT_MANIFEST
                                       : nullptr;
    if (resource == nullptr) {
        print(L"manifest\tnone");
    } else {
        const char* text = static_cast<const char*>(LockResource(LoadResource(module, resource)));
        const std::string manifest(text, SizeofResource(module, resource));
        // The manifest last, as it spans lines.
        std::fputs("manifest\n", stdout);
        std::fputs(manifest.c_str(), stdout);
        std::fputs("\n", stdout);
    }
    if (module != nullptr) {
        FreeLibrary(module);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"identity" && argc == 3) {
        return identity(argv[2]);
    }
    std::fputs("usage: shell_probe identity FILE\n", stderr);
    return 2;
}
