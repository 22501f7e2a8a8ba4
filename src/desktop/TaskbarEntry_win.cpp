// SPDX-License-Identifier: MIT
#include "TaskbarEntry.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>
#include <dwmapi.h>

#include <cstdio>

#include "TaskbarPreview.h"

namespace desktop {
namespace {

constexpr wchar_t kClassName[] = L"KlikoraApplication";
// Posted to the application window: hand the activation on once it has settled.
constexpr UINT kActivateMainWindow = WM_APP;
constexpr UINT_PTR kSubclassId = 1;

// One line on standard error: what failed, and that the main window keeps a button of its own.
void reportFallback(const char* step, DWORD error) {
    std::fprintf(stderr,
                 "klikora: %s failed (Windows error %lu): the main window keeps a taskbar button "
                 "of its own\n",
                 step, static_cast<unsigned long>(error));
    std::fflush(stderr);
}

}  // namespace

// The application window: visible for the taskbar and the window switcher, but of no size, so
// nothing of it shows. It owns the main window, so the main window gets no button of its own.
// The main window's messages pass a subclass procedure of ours first (Qt's native event
// filters would not do: Qt counts WM_SYSCOMMAND as input and passes it to them only when it was
// posted, never when the minimise box sends it). Where any step fails, the entry is undone and
// the main window keeps its own button.
struct TaskbarEntry::Native : QObject {
    explicit Native(QWidget& window) : window(window) {}
    ~Native() override { detach(); }

    static LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam);
    static LRESULT CALLBACK mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR self);
    // True when the message is handled here, with its result.
    bool mainMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) const;
    bool applicationMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

    // Subclasses the main window's current native window and gives it the application window as
    // its owner; false, with the failed step reported and nothing left behind, where that failed.
    bool attach();
    void detach();
    bool own() const;
    // Qt may create the native window anew: the entry follows it.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget& window;
    HWND application = nullptr;
    HWND main = nullptr;
};

bool TaskbarEntry::Native::own() const {
    if (GetWindow(main, GW_OWNER) == application) {
        return true;
    }
    SetLastError(ERROR_SUCCESS);
    SetWindowLongPtrW(main, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(application));
    return GetLastError() == ERROR_SUCCESS && GetWindow(main, GW_OWNER) == application;
}

bool TaskbarEntry::Native::attach() {
    main = reinterpret_cast<HWND>(window.winId());
    if (main == nullptr ||
        !SetWindowSubclass(main, mainProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        reportFallback("SetWindowSubclass", GetLastError());
        main = nullptr;
        detach();
        return false;
    }
    if (!own()) {
        reportFallback("Setting the main window's owner", GetLastError());
        detach();
        return false;
    }
    return true;
}

void TaskbarEntry::Native::detach() {
    if (main != nullptr && IsWindow(main)) {
        RemoveWindowSubclass(main, mainProcedure, kSubclassId);
        if (GetWindow(main, GW_OWNER) == application) {
            SetWindowLongPtrW(main, GWLP_HWNDPARENT, 0);
        }
    }
    main = nullptr;
    if (application != nullptr) {
        // Windows destroys owned windows with their owner; the main window is Qt's to destroy.
        DestroyWindow(application);
        application = nullptr;
    }
    window.removeEventFilter(this);
}

bool TaskbarEntry::Native::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window && event->type() == QEvent::WinIdChange && application != nullptr &&
        reinterpret_cast<HWND>(window.internalWinId()) != main && window.internalWinId() != 0) {
        // The old native window took our subclass with it when it was destroyed.
        if (main != nullptr && IsWindow(main)) {
            RemoveWindowSubclass(main, mainProcedure, kSubclassId);
        }
        attach();
    }
    return QObject::eventFilter(watched, event);
}

bool TaskbarEntry::Native::applicationMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    switch (message) {
        case WM_SIZE:
            // Windows hides a minimised owner's windows itself; Wine does not hide overlapped
            // ones. Restored, the main window comes back, active if the application is.
            if (wParam == SIZE_MINIMIZED) {
                ShowWindow(main, SW_HIDE);
            } else if (wParam == SIZE_RESTORED && !IsWindowVisible(main)) {
                ShowWindow(main, SW_SHOWNA);
                PostMessageW(application, kActivateMainWindow, 0, 0);
            }
            return false;
        case WM_ACTIVATE:
            // Chosen in the taskbar or the window switcher: the main window takes over.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
                PostMessageW(application, kActivateMainWindow, 0, 0);
                return true;
            }
            return false;
        case kActivateMainWindow:
            // The main window, or the error box it shows.
            if (GetActiveWindow() == application && IsWindowVisible(main)) {
                SetActiveWindow(GetLastActivePopup(main));
            }
            return true;
        case WM_CLOSE:
            // Closed from the taskbar: the main window closes, and the program ends.
            PostMessageW(main, WM_CLOSE, 0, 0);
            return true;
        case WM_DWMSENDICONICTHUMBNAIL:
            // The taskbar's thumbnail: the main window, fitted into the size asked for.
            if (HBITMAP picture = thumbnailBitmap(window, QSize(HIWORD(lParam), LOWORD(lParam)))) {
                DwmSetIconicThumbnail(application, picture, 0);
                DeleteObject(picture);
            }
            return true;
        case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
            // The preview while the pointer rests on the thumbnail: the main window in its place,
            // its frame drawn around its client area.
            if (HBITMAP picture = livePreviewBitmap(window)) {
                RECT frame{};
                POINT client{0, 0};
                GetWindowRect(main, &frame);
                ClientToScreen(main, &client);
                POINT offset{client.x - frame.left, client.y - frame.top};
                DwmSetIconicLivePreviewBitmap(application, picture, &offset, DWM_SIT_DISPLAYFRAME);
                DeleteObject(picture);
            }
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK TaskbarEntry::Native::applicationProcedure(HWND window, UINT message,
                                                            WPARAM wParam, LPARAM lParam) {
    const auto* self = reinterpret_cast<const Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && self->main != nullptr &&
        self->applicationMessage(message, wParam, lParam)) {
        return 0;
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
                                                     LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<Native*>(data);
    if (message == WM_NCDESTROY) {
        // The native window goes; a new one, if Qt makes it, is attached when it comes.
        RemoveWindowSubclass(window, mainProcedure, kSubclassId);
        if (self->main == window) {
            self->main = nullptr;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->application != nullptr && self->mainMessage(message, wParam, lParam, &result)) {
        return result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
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
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        reportFallback("RegisterClassEx", GetLastError());
        return;
    }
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
        reportFallback("CreateWindowEx", GetLastError());
        return;
    }
    SetWindowLongPtrW(native_->application, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(native_.get()));
    // Windows 7 and later draw a taskbar button's thumbnail and preview from its window, here
    // one of no size: it asks for pictures, which the main window provides. Without the
    // desktop window manager this fails, and nothing else depends on it.
    const BOOL on = TRUE;
    DwmSetWindowAttribute(native_->application, DWMWA_FORCE_ICONIC_REPRESENTATION, &on, sizeof on);
    DwmSetWindowAttribute(native_->application, DWMWA_HAS_ICONIC_BITMAP, &on, sizeof on);
    if (native_->attach()) {
        mainWindow.installEventFilter(native_.get());
    }
}

TaskbarEntry::~TaskbarEntry() = default;

bool TaskbarEntry::startMinimized() {
    if (native_->application == nullptr) {
        return false;
    }
    // The main window, shown, stays hidden until the application is restored.
    ShowWindow(native_->application, SW_SHOWMINNOACTIVE);
    return true;
}

}  // namespace desktop
