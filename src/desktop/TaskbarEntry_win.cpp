// SPDX-License-Identifier: MIT
#include "TaskbarEntry.h"

#include <QWidget>

#include <windows.h>

namespace desktop {
namespace {

constexpr wchar_t kClassName[] = L"KlikoraApplication";
// Posted to the application window: hand the activation on once it has settled.
constexpr UINT kActivateMainWindow = WM_APP;

}  // namespace

// The application window: visible for the taskbar and the window switcher, but of no size,
// so nothing of it shows. It owns the main window, so the main window gets no button of its
// own. Qt knows nothing of it: the main window's messages pass a procedure of ours first,
// which keeps the two in step. (Qt's native event filters would not do: Qt counts
// WM_SYSCOMMAND as input and passes it to them only when it was posted, never when the
// minimise box sends it.)
struct TaskbarEntry::Native {
    explicit Native(QWidget& window) : window(window) {}

    static LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam);
    static LRESULT CALLBACK mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // True when the message is handled here, with its result.
    bool mainMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) const;
    void own() const;

    QWidget& window;
    HWND application = nullptr;
    HWND main = nullptr;
    WNDPROC qtProcedure = nullptr;
};

void TaskbarEntry::Native::own() const {
    if (GetWindow(main, GW_OWNER) != application) {
        SetWindowLongPtrW(main, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(application));
    }
}

LRESULT CALLBACK TaskbarEntry::Native::applicationProcedure(HWND window, UINT message,
                                                            WPARAM wParam, LPARAM lParam) {
    const auto* self = reinterpret_cast<const Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        switch (message) {
            case WM_SIZE:
                // Windows hides a minimised owner's windows itself; Wine does not hide
                // overlapped ones. Restored, the main window comes back, active if the
                // application is.
                if (wParam == SIZE_MINIMIZED) {
                    ShowWindow(self->main, SW_HIDE);
                } else if (wParam == SIZE_RESTORED && !IsWindowVisible(self->main)) {
                    ShowWindow(self->main, SW_SHOWNA);
                    PostMessageW(window, kActivateMainWindow, 0, 0);
                }
                break;
            case WM_ACTIVATE:
                // Chosen in the taskbar or the window switcher: the main window takes over.
                if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
                    PostMessageW(window, kActivateMainWindow, 0, 0);
                    return 0;
                }
                break;
            case kActivateMainWindow:
                // The main window, or the error box it shows.
                if (GetActiveWindow() == window && IsWindowVisible(self->main)) {
                    SetActiveWindow(GetLastActivePopup(self->main));
                }
                return 0;
            case WM_CLOSE:
                // Closed from the taskbar: the main window closes, and the program ends.
                PostMessageW(self->main, WM_CLOSE, 0, 0);
                return 0;
            default:
                break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool TaskbarEntry::Native::mainMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT* result) const {
    switch (message) {
        case WM_SHOWWINDOW:
            if (wParam != 0) {
                // Qt gives the window back its own idea of an owner each time it shows it:
                // owned again before it is visible, it never gets a button of its own.
                own();
                if (!IsWindowVisible(application)) {
                    ShowWindow(application, SW_SHOWNA);
                }
            } else if (lParam == 0 && !IsIconic(application)) {
                // Hidden or closed by the program, not by a minimised application.
                ShowWindow(application, SW_HIDE);
            }
            break;
        case WM_WINDOWPOSCHANGING:
            // A minimised application shows none of its windows, however they are shown.
            if (IsIconic(application)) {
                reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
            }
            break;
        case WM_SYSCOMMAND:
            // The main window's minimise box, or its menu's Minimize, minimises the
            // application.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                ShowWindow(application, SW_MINIMIZE);
                *result = 0;
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

LRESULT CALLBACK TaskbarEntry::Native::mainProcedure(HWND window, UINT message, WPARAM wParam,
                                                     LPARAM lParam) {
    const auto* self = static_cast<const Native*>(GetPropW(window, kClassName));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->mainMessage(message, wParam, lParam, &result)) {
        return result;
    }
    return CallWindowProcW(self->qtProcedure, window, message, wParam, lParam);
}

TaskbarEntry::TaskbarEntry(QWidget& mainWindow, const QString& applicationTitle)
    : native_(std::make_unique<Native>(mainWindow)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Native::applicationProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    // The application's icon, for the taskbar and the window switcher.
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    RegisterClassExW(&windowClass);
    // A pop-up with a caption and no sizing frame may have no size at all; the system menu
    // and the minimise box give the taskbar's menu its commands. At the screen's centre, as
    // classic programs placed it: Wine maps it there as one undecorated pixel, below the
    // window it owns.
    native_->application =
        CreateWindowExW(0, kClassName, reinterpret_cast<const wchar_t*>(applicationTitle.utf16()),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                        nullptr, nullptr, instance, nullptr);
    if (native_->application == nullptr) {
        // No application window: the main window keeps a button of its own.
        return;
    }
    SetWindowLongPtrW(native_->application, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(native_.get()));
    native_->main = reinterpret_cast<HWND>(mainWindow.winId());
    native_->own();
    SetPropW(native_->main, kClassName, native_.get());
    native_->qtProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        native_->main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Native::mainProcedure)));
}

TaskbarEntry::~TaskbarEntry() {
    if (native_->application == nullptr) {
        return;
    }
    // Windows destroys owned windows with their owner; the main window is Qt's to destroy.
    if (IsWindow(native_->main)) {
        SetWindowLongPtrW(native_->main, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(native_->qtProcedure));
        RemovePropW(native_->main, kClassName);
        SetWindowLongPtrW(native_->main, GWLP_HWNDPARENT, 0);
    }
    DestroyWindow(native_->application);
}

bool TaskbarEntry::startMinimized() {
    if (native_->application == nullptr) {
        return false;
    }
    // The main window, shown, stays hidden until the application is restored.
    ShowWindow(native_->application, SW_SHOWMINNOACTIVE);
    return true;
}

}  // namespace desktop
