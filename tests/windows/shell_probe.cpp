// SPDX-License-Identifier: MIT
// Tells the Wine test what Windows itself knows of a program, through the Windows API alone:
//
//   shell_probe identity FILE      the version resource's values and the manifest's text
//   shell_probe windows IMAGE      each top-level window of the processes running IMAGE
//   shell_probe taskbar            each button of the shell's taskbar and the window it stands for
//   shell_probe syscommand WINDOW minimize|restore|close
//                                  sends the window a system command, as the taskbar does
//   shell_probe button TEXT        a reference: an active window of no size with that text,
//                                  for a taskbar button of its own, until it is closed
//   shell_probe activate WINDOW    makes the window the foreground one, as the taskbar does
//   shell_probe previews WINDOW    asks the window for its taskbar thumbnail (200 x 120) and its
//                                  live preview, as the desktop window manager does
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
    // A length of -1 converts the terminating null too, so size counts it. "ab" with its line end
    // gives 4 bytes: two letters, the newline and the null. That embedded null is where fputs
    // stops.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, withEnd.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, withEnd.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    std::fputs(bytes.c_str(), stdout);
}

// The digits carry no padding, and a null handle gives 0x0. syscommand, activate and previews
// parse this same form back with base 16, so a handle printed by one run can be passed to the
// next.
std::wstring hex(const void* handle) {
    wchar_t text[32];
    std::swprintf(text, 32, L"0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(handle)));
    return text;
}

// The buffer starts empty so that a window without a title, or one that has gone, yields an empty
// field. Titles longer than 511 characters are cut.
std::wstring windowText(HWND window) {
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

// Gives left, top, width and height, not the four edges: edges 192, 117, 492, 317 become
// "192,117,300,200".
std::wstring rectText(const RECT& rect) {
    return std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L"," +
           std::to_wstring(rect.right - rect.left) + L"," + std::to_wstring(rect.bottom - rect.top);
}

// The file name of a process's program, without its folder.
std::wstring imageOf(DWORD processId) {
    // The limited right is enough for the name query and is granted for more processes than full
    // query access. A process that has ended or refuses access gives an empty name.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return {};
    }
    wchar_t path[MAX_PATH] = L"";
    DWORD size = MAX_PATH;
    const bool found = QueryFullProcessImageNameW(process, 0, path, &size) != 0;
    // Closed before the result is looked at, so that the failing path releases the handle as well.
    CloseHandle(process);
    if (!found) {
        return {};
    }
    const wchar_t* name = std::wcsrchr(path, L'\\');
    return name != nullptr ? name + 1 : path;
}

// Version and manifest are looked up independently, so a file may have either one alone. The
// result is 0 even when both are missing; a caller has to read the "none" lines to learn that.
int identity(const wchar_t* file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    std::vector<BYTE> data(size);
    if (size == 0 || !GetFileVersionInfoW(file, 0, size, data.data())) {
        print(L"version\tnone");
    } else {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        // VerQueryValueW copies nothing: the pointers it hands out, here and below, point into
        // data, which must therefore stay alive and unchanged while they are used.
        if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
            fixed != nullptr) {
            // Each DWORD packs two parts, the more significant in its high word: 0x00010002 and
            // 0x00030004 print as 1.2.3.4.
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
            // The length is in bytes, so 8 means two translations of 4 bytes each. The count has
            // to be taken before the loop, because the string queries inside it overwrite length.
            const UINT count = length / sizeof(Translation);
            for (UINT i = 0; i < count; ++i) {
                wchar_t block[32];
                // The string table's name is the language and then the code page, each as four hex
                // digits: 0x0409 with 0x04b0 gives 040904b0.
                std::swprintf(block, 32, L"%04x%04x", translations[i].language,
                              translations[i].codePage);
                print(std::wstring(L"translation\t") + block);
                for (const wchar_t* name :
                     {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                      L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
                    wchar_t* value = nullptr;
                    const std::wstring path =
                        std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
                    // A string the table lacks prints no line at all, unlike one that is present
                    // but empty, which prints its name and a tab.
                    if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value),
                                       &length) &&
                        value != nullptr) {
                        print(std::wstring(name) + L"\t" + value);
                    }
                }
            }
        }
    }

    // Loading as a data file maps the file for its resources without running its code or loading
    // the modules it imports.
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC resource = module != nullptr ? FindResourceW(module, MAKEINTRESOURCEW(1),
                                                       MAKEINTRESOURCEW(24))  // RT_MANIFEST
                                       : nullptr;
    if (resource == nullptr) {
        print(L"manifest\tnone");
    } else {
        // The resource is a run of bytes inside the mapped module with no terminating null, so its
        // length must come from SizeofResource. The copy has to be made before FreeLibrary unmaps
        // it.
        const char* text = static_cast<const char*>(LockResource(LoadResource(module, resource)));
        const std::string manifest(text, SizeofResource(module, resource));
        // The manifest last, as it spans lines.
        std::fputs("manifest\n", stdout);
        // Written as the bytes stand in the file, past print and its conversion from UTF-16.
        std::fputs(manifest.c_str(), stdout);
        std::fputs("\n", stdout);
    }
    if (module != nullptr) {
        FreeLibrary(module);
    }
    return 0;
}

// Carries the wanted image name through the LPARAM of EnumWindows. The enumeration finishes before
// EnumWindows returns, so a local object in wmain lives long enough.
struct Search {
    std::wstring image;
};

BOOL CALLBACK listWindow(HWND window, LPARAM parameter) {
    const auto* search = reinterpret_cast<const Search*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Compares the whole file name, extension included, without regard to case. TRUE keeps the
    // enumeration going; FALSE would end it at the first window of another program.
    if (lstrcmpiW(imageOf(processId).c_str(), search->image.c_str()) != 0) {
        return TRUE;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // Visible and iconic are separate fields because a minimized window still counts as visible.
    // An owner of 0x0 means the window has none.
    print(L"window\t" + hex(window) + L"\ttitle=" + windowText(window) + L"\towner=" +
          hex(GetWindow(window, GW_OWNER)) + L"\tvisible=" +
          std::to_wstring(IsWindowVisible(window) ? 1 : 0) + L"\ticonic=" +
          std::to_wstring(IsIconic(window) ? 1 : 0) + L"\tforeground=" +
          std::to_wstring(GetForegroundWindow() == window ? 1 : 0) + L"\tappwindow=" +
          std::to_wstring((exStyle & WS_EX_APPWINDOW) != 0 ? 1 : 0) + L"\ttoolwindow=" +
          std::to_wstring((exStyle & WS_EX_TOOLWINDOW) != 0 ? 1 : 0) + L"\trect=" + rectText(rect));
    return TRUE;
}

BOOL CALLBACK listButton(HWND button, LPARAM) {
    // Wine's taskbar keeps, as each button's identifier, the window the button stands for.
    HWND window = reinterpret_cast<HWND>(GetWindowLongPtrW(button, GWLP_ID));
    // EnumChildWindows walks all descendants of the taskbar, not just its task buttons. A child
    // whose identifier is no live window handle is passed over here, as is a hidden button.
    if (window == nullptr || !IsWindow(window) || !IsWindowVisible(button)) {
        return TRUE;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    RECT rect{};
    GetWindowRect(button, &rect);
    // Handle, text and image belong to the window the button stands for; only the rectangle is the
    // button's own.
    print(L"button\t" + hex(window) + L"\ttext=" + windowText(window) + L"\timage=" +
          imageOf(processId) + L"\trect=" + rectText(rect));
    return TRUE;
}

// Returns 0 once the window has processed the message, 1 if sending failed or took over ten
// seconds, and 2 for a bad handle or command word.
int syscommand(const wchar_t* windowText, const wchar_t* command) {
    HWND window = reinterpret_cast<HWND>(std::wcstoull(windowText, nullptr, 16));
    WPARAM code = 0;
    if (std::wcscmp(command, L"minimize") == 0) {
        code = SC_MINIMIZE;
    } else if (std::wcscmp(command, L"restore") == 0) {
        code = SC_RESTORE;
    } else if (std::wcscmp(command, L"close") == 0) {
        code = SC_CLOSE;
    }
    // Zero marks an unknown word, as none of the three commands has that value. Text that is no
    // hex number parses to a null handle, which IsWindow rejects.
    if (code == 0 || !IsWindow(window)) {
        std::fputs("syscommand: no such window or command\n", stderr);
        return 2;
    }
    DWORD_PTR ignored = 0;
    // Success says only that the window procedure returned, not that the window changed state. The
    // timeout keeps a hung program from blocking the probe for good.
    return SendMessageTimeoutW(window, WM_SYSCOMMAND, code, 0, SMTO_NORMAL, 10000, &ignored) != 0
               ? 0
               : 1;
}

// Windows may refuse a change of foreground window, and that gives 1 just as an invalid handle
// does.
int activate(const wchar_t* windowText) {
    HWND window = reinterpret_cast<HWND>(std::wcstoull(windowText, nullptr, 16));
    return IsWindow(window) && SetForegroundWindow(window) ? 0 : 1;
}

int previews(const wchar_t* windowText) {
    HWND window = reinterpret_cast<HWND>(std::wcstoull(windowText, nullptr, 16));
    if (!IsWindow(window)) {
        std::fputs("previews: no such window\n", stderr);
        return 2;
    }
    // WM_DWMSENDICONICTHUMBNAIL: the largest size, width in the high word.
    constexpr UINT kThumbnail = 0x0323;
    constexpr UINT kLivePreview = 0x0326;
    DWORD_PTR ignored = 0;
    // MAKELPARAM takes the low word first, so 120 is the height and 200 the width. The second
    // request is sent only if the first was processed, and each has its own ten seconds.
    const bool answered =
        SendMessageTimeoutW(window, kThumbnail, 0, MAKELPARAM(120, 200), SMTO_NORMAL, 10000,
                            &ignored) != 0 &&
        SendMessageTimeoutW(window, kLivePreview, 0, 0, SMTO_NORMAL, 10000, &ignored) != 0;
    return answered ? 0 : 1;
}

// Closing the window runs through DefWindowProcW, which destroys it on WM_CLOSE. The WM_DESTROY
// that follows posts the quit message that ends the loop in button.
LRESULT CALLBACK referenceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int button(const wchar_t* text) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = referenceProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ShellProbeButton";
    RegisterClassW(&windowClass);
    // Having no owner and no tool window style is what entitles the window to a taskbar button,
    // even at zero size.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, text,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    // Active, as a program's button is while one of its windows is.
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    // Printed after the window is shown, so a reader of this line can rely on the handle. The
    // flush is needed because the process now stays in its message loop, and piped output would
    // otherwise sit in the buffer.
    print(L"ready\t" + hex(window));
    std::fflush(stdout);
    MSG message;
    // GetMessageW returns 0 for the quit message and -1 for an error; comparing with > 0 ends the
    // loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

// Each command also requires its exact argument count, so a known word with too few or too many
// arguments falls through to the usage text and 2.
int wmain(int argc, wchar_t* argv[]) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"identity" && argc == 3) {
        return identity(argv[2]);
    }
    if (command == L"windows" && argc == 3) {
        Search search{argv[2]};
        EnumWindows(listWindow, reinterpret_cast<LPARAM>(&search));
        return 0;
    }
    if (command == L"taskbar" && argc == 2) {
        // The check matters because EnumChildWindows with a null parent would list the desktop's
        // top-level windows instead. Without a taskbar nothing is printed and the result is still
        // 0.
        if (HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr)) {
            EnumChildWindows(tray, listButton, 0);
        }
        return 0;
    }
    if (command == L"button" && argc == 3) {
        return button(argv[2]);
    }
    if (command == L"syscommand" && argc == 4) {
        return syscommand(argv[2], argv[3]);
    }
    if (command == L"activate" && argc == 3) {
        return activate(argv[2]);
    }
    if (command == L"previews" && argc == 3) {
        return previews(argv[2]);
    }
    std::fputs(
        "usage: shell_probe identity FILE | windows IMAGE | taskbar | "
        "syscommand WINDOW minimize|restore|close | button TEXT | activate WINDOW | "
        "previews WINDOW\n",
        stderr);
    return 2;
}
