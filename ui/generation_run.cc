#include "ui/generation_run.h"

#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "core/name_count.h"
#include "core/name_list_loader.h"
#include "core/name_table.h"
#include "core/name_writer.h"
#include "core/random_draws.h"
#include "core/ansi_text_windows.h"
#include "ui/count_prompt.h"
#include "ui/message_box.h"
#include "ui/program_texts.h"
#include "ui/run_messages.h"
#include "ui/save_prompt.h"

namespace ostrelle {

int16_t NameCount = 0;

namespace {

constexpr char kDefaultCount[] = "10";
constexpr int kCountPromptX = 60;
constexpr int kCountPromptY = 60;

constexpr char kSaveInitialFolder[] = "c:\\";
constexpr char kSaveFilter[] = "TEXT\0*.TXT\0";
constexpr char kSaveDefaultExtension[] = "TXT";
constexpr int kSaveDialogX = 100;
constexpr int kSaveDialogY = 100;

void ShowSharedCursor(LPCWSTR cursor_id) {
  HANDLE cursor = LoadImageW(nullptr, cursor_id, IMAGE_CURSOR, 0, 0,
                             LR_SHARED | LR_DEFAULTSIZE | LR_LOADMAP3DCOLORS);
  SetCursor(static_cast<HCURSOR>(cursor));
}

std::string CurrentFolder() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return std::string();
  std::wstring folder(length, L'\0');
  const DWORD written = GetCurrentDirectoryW(length, &folder[0]);
  folder.resize(written);
  return AnsiFromWide(folder);
}

std::vector<UnusableNameList> UnusableLists(const NameListLoad& last_names,
                                            const NameListLoad& first_names) {
  std::vector<UnusableNameList> unusable;
  if (auto problem = FindNameListProblem(kLastNamesFileName, last_names)) {
    unusable.push_back(*problem);
  }
  if (auto problem = FindNameListProblem(kFirstNamesFileName, first_names)) {
    unusable.push_back(*problem);
  }
  return unusable;
}

// The save dialog comes back until the user chooses a file: there is no way
// out of a run short of writing one.
std::string AskForOutputPath() {
  const std::string filter(kSaveFilter, sizeof(kSaveFilter) - 1);
  for (;;) {
    std::string path = PromptForSavePath(kSaveCaption, kSaveInitialFolder, filter, "",
                                         kSaveDefaultExtension, kSaveDialogX, kSaveDialogY);
    if (!path.empty()) return path;
    ShowMessage(kNoFileChosenMessage);
  }
}

void ReleaseTables(NameListLoad& first_names, NameListLoad& last_names) {
  ReleaseNameTable(first_names.table);
  ReleaseNameTable(last_names.table);
}

void RunGenerationSteps() {
  ShowSharedCursor(IDC_WAIT);
  NameListLoad last_names = LoadNameTable(kLastNamesFileName, kLastNameCapacity);
  NameListLoad first_names = LoadNameTable(kFirstNamesFileName, kFirstNameCapacity);
  // The seed records the moment loading ended, never the user's answering.
  SeedNameDraws();

  const std::vector<UnusableNameList> unusable = UnusableLists(last_names, first_names);
  if (!unusable.empty()) {
    ShowSharedCursor(IDC_ARROW);
    ShowMessage(UnusableNameListsMessage(unusable, CurrentFolder()));
    ReleaseTables(first_names, last_names);
    return;
  }

  const std::string count_text =
      PromptForText(kCountPrompt, kCountCaption, kDefaultCount, kCountPromptX, kCountPromptY);
  NameCount = NameCountFromText(count_text);

  const std::string output_path = AskForOutputPath();
  // NameCount is read only now: a run nested in the save dialog may have
  // changed it, and its count is the one that holds.
  const WriteReport report =
      WriteRandomNames(output_path, NameCount, first_names.table, last_names.table);

  ShowSharedCursor(IDC_ARROW);
  ShowMessage(ClosingMessage(output_path, report));
  ReleaseTables(first_names, last_names);
}

}  // namespace

void RunGeneration() {
  try {
    RunGenerationSteps();
  } catch (const std::bad_alloc&) {
    // Leaving the steps has released the tables and texts the run held. The
    // run ends here, with the dialog still working; it must not go on to say
    // that a file was written.
    ShowSharedCursor(IDC_ARROW);
    ShowFixedMessage(kOutOfMemoryMessage);
  }
}

}  // namespace ostrelle
