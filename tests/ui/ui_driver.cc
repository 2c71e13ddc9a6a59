// A test driver for the Windows program's GUI tests: runs in the same Wine
// prefix as the program, reads one command per line on standard input and
// answers each with one line, "ok" or "error" followed by its results, all
// separated by tabs. It finds windows by class and caption, reads their
// texts, rectangles and styles, and presses buttons and types through window
// messages, so that a test script can act as a user would and check what the
// user sees.
//
// Texts travel as UTF-8; window handles as hexadecimal numbers.

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <stdexcept>
#include <vector>

namespace {

// How long a cross-process SendMessage may take before the driver gives up.
constexpr UINT kSendTimeoutMs = 5000;
// How often the waiting commands look again.
constexpr DWORD kPollIntervalMs = 20;

using Fields = std::vector<std::string>;

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], length,
                      nullptr, nullptr);
  return utf8;
}

// Tabs, line ends and backslashes escaped, so that any text fits one field.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Hex(uint64_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%llx", static_cast<unsigned long long>(value));
  return buffer;
}

std::string HandleText(HWND window) {
  return Hex(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)));
}

HWND HandleFrom(const std::string& text) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(text, nullptr, 16)));
}

uint64_t NumberFrom(const std::string& text) { return std::stoull(text, nullptr, 0); }

std::string ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return Utf8(name);
}

std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                           &length)) {
    return std::string();
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                      SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied);
  text.resize(copied);
  return Utf8(text);
}

std::string RectText(const RECT& rect) {
  std::ostringstream out;
  out << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom;
  return out.str();
}

// The visible top-level windows of other processes whose class and caption
// match; "*" matches any.
struct TopLevelSearch {
  std::string class_name, caption;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectMatchingWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TopLevelSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  if (search->class_name != "*" && ClassOf(window) != search->class_name) return TRUE;
  if (search->caption != "*" && TextOf(window) != search->caption) return TRUE;
  search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> FindTopLevel(const std::string& class_name, const std::string& caption) {
  TopLevelSearch search{class_name, caption, {}};
  EnumWindows(CollectMatchingWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string HandleList(const std::vector<HWND>& windows) {
  std::string out;
  for (HWND window : windows) {
    if (!out.empty()) out += ' ';
    out += HandleText(window);
  }
  return out;
}

// --- Commands. Each gets the fields after the command's name. ---

// find CLASS CAPTION: the matching windows, possibly none.
std::string Find(const Fields& f) { return HandleList(FindTopLevel(f.at(0), f.at(1))); }

// wait MS COUNT CLASS CAPTION: waits until at least COUNT windows match.
std::string Wait(const Fields& f) {
  const DWORD timeout = static_cast<DWORD>(NumberFrom(f.at(0)));
  const size_t count = static_cast<size_t>(NumberFrom(f.at(1)));
  const DWORD start = GetTickCount();
  for (;;) {
    std::vector<HWND> found = FindTopLevel(f.at(2), f.at(3));
    if (found.size() >= count) return HandleList(found);
    if (GetTickCount() - start > timeout) throw std::runtime_error("timed out");
    Sleep(kPollIntervalMs);
  }
}

// gone MS HWND: waits until the window no longer exists or is hidden.
std::string Gone(const Fields& f) {
  const DWORD timeout = static_cast<DWORD>(NumberFrom(f.at(0)));
  HWND window = HandleFrom(f.at(1));
  const DWORD start = GetTickCount();
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (GetTickCount() - start > timeout) throw std::runtime_error("still there");
    Sleep(kPollIntervalMs);
  }
  return std::string();
}

// info HWND: class, text, style, extended style, identifier, window rect,
// client rect in screen coordinates, visible, enabled.
std::string Info(const Fields& f) {
  HWND window = HandleFrom(f.at(0));
  if (!IsWindow(window)) throw std::runtime_error("no such window");
  RECT outer = {};
  GetWindowRect(window, &outer);
  RECT client = {};
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  OffsetRect(&client, origin.x, origin.y);
  std::ostringstream out;
  out << Escaped(ClassOf(window)) << '\t' << Escaped(TextOf(window)) << '\t'
      << Hex(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE))) << '\t'
      << Hex(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE))) << '\t'
      << GetDlgCtrlID(window) << '\t' << RectText(outer) << '\t' << RectText(client) << '\t'
      << (IsWindowVisible(window) ? 1 : 0) << '\t' << (IsWindowEnabled(window) ? 1 : 0);
  return out.str();
}

// children HWND: every descendant as "handle:identifier:class", in
// creation order.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

std::string Children(const Fields& f) {
  std::vector<HWND> found;
  EnumChildWindows(HandleFrom(f.at(0)), CollectWindow, reinterpret_cast<LPARAM>(&found));
  std::string out;
  for (HWND window : found) {
    if (!out.empty()) out += '\t';
    out += HandleText(window) + ":" + std::to_string(GetDlgCtrlID(window)) + ":" +
           Escaped(ClassOf(window));
  }
  return out;
}

// parent HWND: the window's parent or owner.
std::string Parent(const Fields& f) {
  return HandleText(reinterpret_cast<HWND>(GetWindowLongPtrW(HandleFrom(f.at(0)),
                                                             GWLP_HWNDPARENT)));
}

// settext HWND TEXT: WM_SETTEXT, as a program would set a control's text.
std::string SetText(const Fields& f) {
  const std::wstring text = Wide(f.at(1));
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(HandleFrom(f.at(0)), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                           kSendTimeoutMs, &result)) {
    throw std::runtime_error("WM_SETTEXT not answered");
  }
  return std::string();
}

// type HWND TEXT: one WM_CHAR per character, as typing would give.
std::string Type(const Fields& f) {
  HWND window = HandleFrom(f.at(0));
  for (wchar_t c : Wide(f.at(1))) PostMessageW(window, WM_CHAR, c, 1);
  return std::string();
}

// post HWND MESSAGE WPARAM LPARAM: posted, so that a message that starts a
// modal loop does not hold up the driver.
std::string Post(const Fields& f) {
  if (!PostMessageW(HandleFrom(f.at(0)), static_cast<UINT>(NumberFrom(f.at(1))),
                    static_cast<WPARAM>(NumberFrom(f.at(2))),
                    static_cast<LPARAM>(NumberFrom(f.at(3))))) {
    throw std::runtime_error("PostMessage failed");
  }
  return std::string();
}

// send HWND MESSAGE WPARAM LPARAM: sent, as another program closing or
// poking a window would; answers with the window's result.
std::string Send(const Fields& f) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(HandleFrom(f.at(0)), static_cast<UINT>(NumberFrom(f.at(1))),
                           static_cast<WPARAM>(NumberFrom(f.at(2))),
                           static_cast<LPARAM>(NumberFrom(f.at(3))), SMTO_ABORTIFHUNG,
                           kSendTimeoutMs, &result)) {
    throw std::runtime_error("not answered");
  }
  return std::to_string(result);
}

// items COMBOBOX: the texts of a combo box's items, one field each.
std::string Items(const Fields& f) {
  HWND box = HandleFrom(f.at(0));
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutW(box, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &count) ||
      count == static_cast<DWORD_PTR>(CB_ERR)) {
    throw std::runtime_error("not a combo box");
  }
  std::string out;
  for (DWORD_PTR i = 0; i < count; ++i) {
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        kSendTimeoutMs, &copied);
    if (i > 0) out += '\t';
    out += Escaped(Utf8(text));
  }
  return out;
}

// listcount LISTVIEW: how many items a list view shows.
std::string ListCount(const Fields& f) {
  constexpr UINT kGetItemCount = 0x1004;  // LVM_GETITEMCOUNT
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutW(HandleFrom(f.at(0)), kGetItemCount, 0, 0, SMTO_ABORTIFHUNG,
                           kSendTimeoutMs, &count)) {
    throw std::runtime_error("not answered");
  }
  return std::to_string(count);
}

// command DIALOG ID CODE: the WM_COMMAND a control with ID would send its
// dialog, with the control's handle when the dialog has it.
std::string Command(const Fields& f) {
  HWND dialog = HandleFrom(f.at(0));
  const int id = static_cast<int>(NumberFrom(f.at(1)));
  const WORD code = static_cast<WORD>(NumberFrom(f.at(2)));
  HWND control = GetDlgItem(dialog, id);
  if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control))) {
    throw std::runtime_error("PostMessage failed");
  }
  return std::string();
}

// move HWND X Y: moves the window's outer top-left corner.
std::string Move(const Fields& f) {
  if (!SetWindowPos(HandleFrom(f.at(0)), nullptr, std::stoi(f.at(1)), std::stoi(f.at(2)), 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
    throw std::runtime_error("SetWindowPos failed");
  }
  return std::string();
}

// activate HWND: brings the window to the foreground.
std::string Activate(const Fields& f) {
  HWND window = HandleFrom(f.at(0));
  SetForegroundWindow(window);
  return std::string();
}

// focus HWND: the active and the focused window of the window's thread.
std::string Focus(const Fields& f) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  const DWORD thread = GetWindowThreadProcessId(HandleFrom(f.at(0)), nullptr);
  if (!GetGUIThreadInfo(thread, &info)) throw std::runtime_error("GetGUIThreadInfo failed");
  return HandleText(info.hwndActive) + "\t" + HandleText(info.hwndFocus);
}

// foreground: the foreground window.
std::string Foreground(const Fields&) { return HandleText(GetForegroundWindow()); }

// A window of the driver's own, on a thread of its own that keeps serving
// it, for taking the activation away from the program.
HWND own_window = nullptr;

DWORD WINAPI ServeOwnWindow(void* ready) {
  own_window = CreateWindowExW(0, L"STATIC", L"Driver window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               600, 500, 200, 100, nullptr, nullptr, nullptr, nullptr);
  SetEvent(static_cast<HANDLE>(ready));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

// ownwindow: shows the driver's window and brings it to the foreground.
std::string OwnWindow(const Fields&) {
  if (own_window == nullptr) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, ServeOwnWindow, ready, 0, nullptr);
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(thread);
    CloseHandle(ready);
  }
  SetForegroundWindow(own_window);
  return HandleText(own_window);
}

// Files held open with no sharing, as another program could hold them.
std::map<std::string, HANDLE> held_files;

// hold PATH: opens the file for reading, shared with no one.
std::string Hold(const Fields& f) {
  HANDLE file = CreateFileW(Wide(f.at(0)).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open");
  held_files[f.at(0)] = file;
  return std::string();
}

// release PATH: closes a held file.
std::string Release(const Fields& f) {
  auto held = held_files.find(f.at(0));
  if (held == held_files.end()) throw std::runtime_error("not held");
  CloseHandle(held->second);
  held_files.erase(held);
  return std::string();
}

// terminate HWND: ends the process that owns the window, exit code 1.
std::string Terminate(const Fields& f) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(HandleFrom(f.at(0)), &process_id);
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process_id);
  if (process == nullptr) throw std::runtime_error("cannot open the process");
  const BOOL ended = TerminateProcess(process, 1) &&
                     WaitForSingleObject(process, kSendTimeoutMs) == WAIT_OBJECT_0;
  CloseHandle(process);
  if (!ended) throw std::runtime_error("the process did not end");
  return std::string();
}

INT_PTR CALLBACK IdleDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// units FACE POINTS WEIGHT LEFT TOP RIGHT BOTTOM: the rectangle in pixels
// that the dialog units give for a dialog whose template names that font,
// from a hidden dialog of the driver's own. Written here independently of
// the program, so that a wrong font in the program's template shows.
std::string Units(const Fields& f) {
  std::vector<WORD> words = {1, 0xFFFF, 0, 0, 0, 0};  // dlgVer, signature, helpID, exStyle
  const DWORD style = WS_POPUP | DS_SETFONT;
  words.push_back(LOWORD(style));
  words.push_back(HIWORD(style));
  // No items, x 0, y 0, cx 100, cy 100, no menu, the system class, no title.
  for (WORD w : std::initializer_list<WORD>{0, 0, 0, 100, 100, 0, 0, 0}) words.push_back(w);
  words.push_back(static_cast<WORD>(std::stoi(f.at(1))));
  words.push_back(static_cast<WORD>(std::stoi(f.at(2))));
  words.push_back(0);  // italic, charset
  for (wchar_t c : Wide(f.at(0))) words.push_back(c);
  words.push_back(0);
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                           reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), nullptr,
                                           IdleDialogProc, 0);
  if (dialog == nullptr) throw std::runtime_error("cannot create the dialog");
  RECT rect = {std::stoi(f.at(3)), std::stoi(f.at(4)), std::stoi(f.at(5)), std::stoi(f.at(6))};
  MapDialogRect(dialog, &rect);
  DestroyWindow(dialog);
  return RectText(rect);
}

// acp: the ANSI code page of the prefix, which the program's texts are in.
std::string Acp(const Fields&) { return std::to_string(GetACP()); }

// osversion: "MAJOR.MINOR PLATFORM" as GetVersionExA tells this process, so
// that a test can see which Windows version the prefix makes a program of
// this name believe it runs on.
std::string OsVersion(const Fields&) {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExA(&version)) throw std::runtime_error("GetVersionExA failed");
  return std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) +
         " " + std::to_string(version.dwPlatformId);
}

// Empty fields count, the last one too: an empty text is a value.
Fields Split(const std::string& line) {
  Fields fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

int main() {
  const std::map<std::string, std::string (*)(const Fields&)> commands = {
      {"find", Find},       {"wait", Wait},         {"gone", Gone},
      {"info", Info},       {"children", Children}, {"parent", Parent},
      {"settext", SetText}, {"type", Type},         {"post", Post},
      {"command", Command}, {"move", Move},         {"activate", Activate},
      {"focus", Focus},     {"foreground", Foreground}, {"ownwindow", OwnWindow},
      {"hold", Hold},       {"release", Release},
      {"units", Units},     {"terminate", Terminate}, {"send", Send},
      {"items", Items},     {"listcount", ListCount}, {"acp", Acp},
      {"osversion", OsVersion},
  };
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Fields fields = Split(line);
    if (fields.empty()) continue;
    const std::string name = fields.front();
    fields.erase(fields.begin());
    auto command = commands.find(name);
    std::string answer;
    if (command == commands.end()) {
      answer = "error\tunknown command " + name;
    } else {
      try {
        answer = "ok\t" + command->second(fields);
      } catch (const std::exception& e) {
        answer = "error\t" + Escaped(e.what());
      }
    }
    std::cout << answer << std::endl;
  }
  return 0;
}
