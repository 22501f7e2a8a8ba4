// SPDX-License-Identifier: MIT
#include "TaskbarEntry.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <windows.h>

namespace lifetime {
namespace {

constexpr wchar_t kClassName[] = L"KlikoraApplication";
// Posted to the application window: hand the activation on once it has settled.
constexpr UINT kActivateMainWindow = WM_APP;

}  // namespace

// The application window: visible for the taskbar and the window switcher, but of no size,
// so nothing of it shows. It owns the main window, so the main window gets no button of its
// own. Qt knows nothing of it: the main window's messages pass a filter that keeps the two
// in step.
struct TaskbarEntry::Native : QAbstractNativeEventFilter {
    explicit Native(QWidget& window) : window(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    static LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam);
    void own() const;

    QWidget& window;
    HWND application = nullptr;
    HWND main = nullptr;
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

bool TaskbarEntry::Native::nativeEventFilter(const QByteArray&, void* message, qintptr* result) {
    auto* msg = static_cast<MSG*>(message);
    if (msg->hwnd != main) {
        return false;
    }
    switch (msg->message) {
        case WM_SHOWWINDOW:
            if (msg->wParam != 0) {
                // Qt gives the window back its own idea of an owner each time it shows it:
                // owned again before it is visible, it never gets a button of its own.
                own();
                if (!IsWindowVisible(application)) {
                    ShowWindow(application, SW_SHOWNA);
                }
            } else if (msg->lParam == 0 && !IsIconic(application)) {
                // Hidden or closed by the program, not by a minimised application.
                ShowWindow(application, SW_HIDE);
            }
            break;
        case WM_WINDOWPOSCHANGING:
            // A minimised application shows none of its windows, however they are shown.
            if (IsIconic(application)) {
                reinterpret_cast<WINDOWPOS*>(msg->lParam)->flags &= ~SWP_SHOWWINDOW;
            }
            break;
        case WM_SYSCOMMAND:
            // The main window's minimise box minimises the application.
            if ((msg->wParam & 0xFFF0) == SC_MINIMIZE) {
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
    QCoreApplication::instance()->installNativeEventFilter(native_.get());
}

TaskbarEntry::~TaskbarEntry() {
    if (native_->application == nullptr) {
        return;
    }
    QCoreApplication::instance()->removeNativeEventFilter(native_.get());
    // Windows destroys owned windows with their owner; the main window is Qt's to destroy.
    if (IsWindow(native_->main)) {
        SetWindowLongPtrW(native_->main, GWLP_HWNDPARENT, 0);
    }
    DestroyWindow(native_->application);
}

void TaskbarEntry::show(StartupShow how) {
    if (native_->application != nullptr && how == StartupShow::MinimizedWithoutActivation) {
        // The application starts minimised; the main window, shown, stays hidden until it
        // is restored.
        ShowWindow(native_->application, SW_SHOWMINNOACTIVE);
        native_->window.setAttribute(Qt::WA_ShowWithoutActivating);
        native_->window.show();
        return;
    }
    showMainWindow(native_->window, how);
}

}  // namespace lifetime
