// Tests that run the main dialog and a generation run in this process and
// look at them from inside: what another process cannot see (the button's
// font object, the thread's cursor, SavedFocusWindow) or should not depend on.
// They need a display: the GUI tests run this program in their Wine prefix.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "core/ansi_text_windows.h"
#include "ui/generation_run.h"
#include "ui/main_dialog.h"
#include "ui/main_dialog_layout.h"
#include "ui/program_main.h"
#include "ui/program_texts.h"

namespace ostrelle {
namespace {

constexpr DWORD kWaitMs = 20000;
constexpr DWORD kPollMs = 20;
constexpr int kSaveNameBoxId = 1148;

// CreateThread needs a WINAPI function, which a lambda is not on 32-bit x86,
// so a thread's body travels as a std::function. REQUIRES: *body outlives
// the thread.
DWORD WINAPI RunThreadBody(void* body) {
  return (*static_cast<std::function<DWORD()>*>(body))();
}

HANDLE StartThread(std::function<DWORD()>* body) {
  return CreateThread(nullptr, 0, RunThreadBody, body, 0, nullptr);
}

struct WindowSearch {
  std::wstring caption;  // for top-level windows
  int id;                // for child windows
  HWND found;
};

// Enumeration callbacks are CALLBACK functions, which a lambda is not on
// 32-bit x86.
BOOL CALLBACK MatchVisibleCaption(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  if (!IsWindowVisible(window) || search->caption != text) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK MatchControlId(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  if (GetDlgCtrlID(window) != search->id) return TRUE;
  search->found = window;
  return FALSE;
}

// The visible top-level window of `thread` with `caption`, or null.
HWND FindThreadWindow(DWORD thread, const std::wstring& caption) {
  WindowSearch search{caption, 0, nullptr};
  EnumThreadWindows(thread, MatchVisibleCaption, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForThreadWindow(DWORD thread, const std::wstring& caption) {
  for (DWORD waited = 0; waited < kWaitMs; waited += kPollMs) {
    if (HWND window = FindThreadWindow(thread, caption)) return window;
    Sleep(kPollMs);
  }
  return nullptr;
}

HWND FindDescendant(HWND parent, int id) {
  WindowSearch search{std::wstring(), id, nullptr};
  EnumChildWindows(parent, MatchControlId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Calls `inspect` with the main dialog once its modal run has started, in
// the dialog's own thread, then closes it with the system close command.
// Returns what ShowMainDialog returned.
std::function<void(HWND)> pending_inspection;

void CALLBACK InspectRunningDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND dialog = FindThreadWindow(GetCurrentThreadId(), WideFromAnsi(kMainDialogCaption));
  ASSERT_NE(dialog, nullptr);
  pending_inspection(dialog);
  SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

int32_t ShowMainDialogAndInspect(std::function<void(HWND)> inspect) {
  SetProgramInstance(GetModuleHandleW(nullptr));
  pending_inspection = std::move(inspect);
  SetTimer(nullptr, 0, 50, InspectRunningDialog);
  return ShowMainDialog(nullptr);
}

TEST(MainDialogInProcessTest, ButtonDrawsWithBoldComicSansSizedForTheDisplay) {
  LOGFONTW font = {};
  int pixels_per_inch = 0;
  const int32_t result = ShowMainDialogAndInspect([&](HWND dialog) {
    HWND button = GetDlgItem(dialog, IDC_GIVE_NAMES);
    ASSERT_NE(button, nullptr);
    HDC device = GetDC(button);
    pixels_per_inch = GetDeviceCaps(device, LOGPIXELSY);
    ReleaseDC(button, device);
    auto handle = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(GetObjectW(handle, sizeof(font), &font), static_cast<int>(sizeof(font)));
  });
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(font.lfFaceName, L"Comic Sans MS");
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  // 16 points at the display's pixels per inch, rounded to the nearest pixel.
  EXPECT_EQ(font.lfHeight, -((pixels_per_inch * 16 + 36) / 72)) << pixels_per_inch << " dpi";
  if (pixels_per_inch == 96) {
    EXPECT_EQ(font.lfHeight, -21);
  }
  EXPECT_EQ(font.lfItalic, 0);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
}

// Task managers and automation tools close a window with a message sent
// from another thread; the system handles it inside the loop's PeekMessageA.
TEST(MainDialogInProcessTest, CloseSentFromAnotherThreadEndsTheModalRun) {
  SetProgramInstance(GetModuleHandleW(nullptr));
  const DWORD dialog_thread = GetCurrentThreadId();
  HANDLE returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> found{false}, stuck{false};
  struct Closer {
    DWORD dialog_thread;
    HANDLE returned;
    std::atomic<bool>* found;
    std::atomic<bool>* stuck;
  } closer{dialog_thread, returned, &found, &stuck};
  std::function<DWORD()> close_from_another_thread = [&closer]() -> DWORD {
        Closer* c = &closer;
        HWND dialog = WaitForThreadWindow(c->dialog_thread, WideFromAnsi(kMainDialogCaption));
        *c->found = dialog != nullptr;
        if (dialog != nullptr) SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (WaitForSingleObject(c->returned, 5000) != WAIT_OBJECT_0) {
          // Still in the loop without a window: a posted message lets the
          // test end and report it.
          *c->stuck = true;
          PostThreadMessageW(c->dialog_thread, WM_NULL, 0, 0);
        }
        return 0;
      };
  HANDLE thread = StartThread(&close_from_another_thread);
  const int32_t result = ShowMainDialog(nullptr);
  SetEvent(returned);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(returned);
  EXPECT_TRUE(found);
  EXPECT_FALSE(stuck) << "ShowMainDialog kept running after its dialog was destroyed";
  EXPECT_EQ(result, 0);
}

// What an owner window of the main dialog is sent while the dialog runs.
struct OwnerMessages {
  int cancel_modes = 0;
  WPARAM first_cancel_mode_wparam = 0;
  int idle_notes = 0;
  WPARAM idle_wparam = 0;
  LPARAM idle_lparam = 0;
};
OwnerMessages owner_messages;

LRESULT CALLBACK RecordOwnerMessages(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CANCELMODE) {
    if (owner_messages.cancel_modes++ == 0) owner_messages.first_cancel_mode_wparam = wparam;
  } else if (message == WM_ENTERIDLE) {
    ++owner_messages.idle_notes;
    owner_messages.idle_wparam = wparam;
    owner_messages.idle_lparam = lparam;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

struct OwnedRun {
  HWND owner = nullptr;
  HWND dialog = nullptr;
  bool owner_enabled = true;
  OwnerMessages seen;
  int ticks = 0;
};
OwnedRun owned_run;

// Looks once the loop has waited for input (or after a few seconds), then
// closes the dialog.
void CALLBACK InspectOwnedRun(HWND, UINT, UINT_PTR timer, DWORD) {
  if (owner_messages.idle_notes == 0 && ++owned_run.ticks < 100) return;
  KillTimer(nullptr, timer);
  owned_run.dialog = FindThreadWindow(GetCurrentThreadId(), WideFromAnsi(kMainDialogCaption));
  owned_run.owner_enabled = IsWindowEnabled(owned_run.owner) != FALSE;
  owned_run.seen = owner_messages;
  if (owned_run.dialog != nullptr) SendMessageW(owned_run.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Run with an owner, the dialog is modal to it as a system dialog box is:
// the owner is disabled while it runs, told whenever the dialog waits for
// input, and has the focus back afterwards.
TEST(MainDialogInProcessTest, AnOwnerIsDisabledWhileTheDialogRunsAndToldWhenItIdles) {
  SetProgramInstance(GetModuleHandleW(nullptr));
  WNDCLASSW owner_class = {};
  owner_class.lpfnWndProc = RecordOwnerMessages;
  owner_class.hInstance = GetModuleHandleW(nullptr);
  owner_class.lpszClassName = L"OstrelleTestOwner";
  RegisterClassW(&owner_class);
  owned_run = OwnedRun();
  owned_run.owner =
      CreateWindowExW(0, L"OstrelleTestOwner", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                      200, 100, nullptr, nullptr, owner_class.hInstance, nullptr);
  ASSERT_NE(owned_run.owner, nullptr);
  owner_messages = OwnerMessages();
  SetTimer(nullptr, 0, 50, InspectOwnedRun);
  ShowMainDialog(owned_run.owner);

  ASSERT_NE(owned_run.dialog, nullptr);
  EXPECT_FALSE(owned_run.owner_enabled);
  // One from the dialog as it starts; the system sends the other as it
  // disables the owner.
  EXPECT_EQ(owned_run.seen.cancel_modes, 2);
  EXPECT_EQ(owned_run.seen.first_cancel_mode_wparam, 0u);
  EXPECT_GE(owned_run.seen.idle_notes, 1) << "no WM_ENTERIDLE while the dialog waited";
  EXPECT_EQ(owned_run.seen.idle_wparam, static_cast<WPARAM>(MSGF_DIALOGBOX));
  EXPECT_EQ(reinterpret_cast<HWND>(owned_run.seen.idle_lparam), owned_run.dialog);
  EXPECT_TRUE(IsWindowEnabled(owned_run.owner));
  EXPECT_EQ(GetFocus(), owned_run.owner);
  DestroyWindow(owned_run.owner);
}

// What happens around the main dialog's activation, in order.
std::vector<std::string> activation_events;
HWND watched_dialog = nullptr;
HWND watched_button = nullptr;

LRESULT CALLBACK RecordSentMessages(int code, WPARAM wparam, LPARAM lparam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
  if (code == HC_ACTION && sent->hwnd == watched_dialog) {
    if (sent->message == WM_NCACTIVATE) {
      activation_events.push_back(sent->wParam ? "activating" : "deactivating");
    } else if (sent->message == WM_ACTIVATE) {
      activation_events.push_back("WM_ACTIVATE");
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK RecordFocusChanges(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_SETFOCUS && reinterpret_cast<HWND>(wparam) == watched_button) {
    activation_events.push_back("focus to the button");
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The system's dialog handling also gives the focus back on WM_ACTIVATE, so
// the focus ending on the button shows little; what the dialog does itself
// shows in SavedFocusWindow and in a focus change before WM_ACTIVATE.
TEST(MainDialogInProcessTest, FocusIsSavedOnDeactivationAndGivenBackOnActivation) {
  HWND saved_while_away = nullptr, saved_after = nullptr, focus_after = nullptr;
  HWND button = nullptr;
  ShowMainDialogAndInspect([&](HWND dialog) {
    button = GetDlgItem(dialog, IDC_GIVE_NAMES);
    SetActiveWindow(dialog);
    SetFocus(button);
    HWND other = CreateWindowExW(0, L"STATIC", L"Another window", WS_POPUP | WS_VISIBLE, 600,
                                 500, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetActiveWindow(other);
    saved_while_away = SavedFocusWindow;
    SetFocus(other);
    watched_dialog = dialog;
    watched_button = button;
    activation_events.clear();
    HHOOK sent_hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordSentMessages, nullptr,
                                        GetCurrentThreadId());
    HHOOK focus_hook = SetWindowsHookExW(WH_CBT, RecordFocusChanges, nullptr,
                                         GetCurrentThreadId());
    SetActiveWindow(dialog);
    UnhookWindowsHookEx(focus_hook);
    UnhookWindowsHookEx(sent_hook);
    saved_after = SavedFocusWindow;
    focus_after = GetFocus();
    DestroyWindow(other);
  });
  EXPECT_EQ(saved_while_away, button);
  EXPECT_EQ(saved_after, nullptr);
  EXPECT_EQ(focus_after, button);
  // The dialog's own handling of WM_NCACTIVATE gives the focus back.
  const std::vector<std::string> expected_start = {"activating", "focus to the button"};
  ASSERT_GE(activation_events.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(activation_events.begin(), activation_events.begin() + 2),
            expected_start);
}

// A whole run, answered by another thread as a user would answer it; the
// run's thread records its cursor as each window is shown.
HCURSOR cursor_at_count_prompt = nullptr;
HCURSOR cursor_at_closing_message = nullptr;

LRESULT CALLBACK RecordCursorAtActivation(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) {
    wchar_t text[256] = {};
    GetWindowTextW(reinterpret_cast<HWND>(wparam), text, 256);
    const std::wstring caption = text;
    if (caption == WideFromAnsi(kCountCaption) && cursor_at_count_prompt == nullptr) {
      cursor_at_count_prompt = GetCursor();
    }
    if (caption == WideFromAnsi(kMessageCaption) && cursor_at_closing_message == nullptr) {
      cursor_at_closing_message = GetCursor();
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::wstring MakeRunFolder() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"ostrelle_cursor_test";
  CreateDirectoryW(folder.c_str(), nullptr);
  constexpr char kList[] = "ADAM          40.000  0.000      1\r\n";
  for (const wchar_t* name : {L"\\FIRSTNAMES.TXT", L"\\LASTNAMES.TXT"}) {
    HANDLE file = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, kList, sizeof(kList) - 1, &written, nullptr);
    CloseHandle(file);
  }
  return folder;
}

TEST(GenerationRunInProcessTest, ArrowCursorIsBackBeforeTheClosingMessage) {
  SetProgramInstance(GetModuleHandleW(nullptr));
  const std::wstring folder = MakeRunFolder();
  wchar_t former_folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, former_folder);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
  // No window of the run under the mouse: none of them sets a cursor.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

  struct Answers {
    DWORD run_thread;
    std::wstring output;
    bool answered;
  } answers{GetCurrentThreadId(), folder + L"\\names.TXT", false};
  DeleteFileW(answers.output.c_str());
  std::function<DWORD()> answer_the_run = [&answers]() -> DWORD {
        Answers* a = &answers;
        HWND prompt = WaitForThreadWindow(a->run_thread, WideFromAnsi(kCountCaption));
        if (prompt == nullptr) return 1;
        PostMessageW(prompt, WM_COMMAND, IDOK, 0);
        HWND save = nullptr;
        for (DWORD waited = 0; waited < kWaitMs && save == nullptr; waited += kPollMs) {
          HWND candidate = FindThreadWindow(a->run_thread, WideFromAnsi(kSaveCaption));
          if (candidate != nullptr && FindDescendant(candidate, kSaveNameBoxId)) save = candidate;
          Sleep(kPollMs);
        }
        if (save == nullptr) return 1;
        SendMessageW(FindDescendant(save, kSaveNameBoxId), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(a->output.c_str()));
        PostMessageW(save, WM_COMMAND, IDOK, 0);
        HWND message = WaitForThreadWindow(a->run_thread, WideFromAnsi(kMessageCaption));
        if (message == nullptr) return 1;
        PostMessageW(message, WM_COMMAND, IDOK, 0);
        a->answered = true;
        return 0;
      };
  HANDLE thread = StartThread(&answer_the_run);
  HHOOK hook = SetWindowsHookExW(WH_CBT, RecordCursorAtActivation, nullptr, GetCurrentThreadId());
  RunGeneration();
  UnhookWindowsHookEx(hook);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  SetCurrentDirectoryW(former_folder);

  ASSERT_TRUE(answers.answered);
  const UINT shared = LR_SHARED | LR_DEFAULTSIZE | LR_LOADMAP3DCOLORS;
  const HANDLE wait = LoadImageW(nullptr, IDC_WAIT, IMAGE_CURSOR, 0, 0, shared);
  const HANDLE arrow = LoadImageW(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, shared);
  ASSERT_NE(wait, arrow);
  // The wait cursor from the run's start is still there when the prompt
  // opens, which shows the cursor is seen as the run leaves it.
  EXPECT_EQ(cursor_at_count_prompt, wait) << "arrow " << arrow;
  EXPECT_EQ(cursor_at_closing_message, arrow) << "wait " << wait;
}

}  // namespace
}  // namespace ostrelle
