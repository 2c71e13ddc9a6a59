#include "ui/generation_run.h"

#include <windows.h>

#include <new>
#include <string>

#include "core/ansi_text_windows.h"
#include "core/name_count.h"
#include "core/name_list_loader.h"
#include "core/name_lists.h"
#include "core/name_table.h"
#include "core/name_writer.h"
#include "core/random_draws.h"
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

// Both lists from the current folder, surnames first.
NameLists LoadBothLists() {
  return LoadNameLists({{kLastNamesFileName, kLastNamesFileName, kLastNameCapacity},
                        {kFirstNamesFileName, kFirstNamesFileName, kFirstNameCapacity}},
                       ReadSharing::kNone);
}

// First names, then surnames: the reverse of the order they were loaded in.
void ReleaseTables(NameLists& lists) {
  for (auto load = lists.loads.rbegin(); load != lists.loads.rend(); ++load) {
    ReleaseNameTable(load->table);
  }
}

void RunGenerationSteps() {
  ShowSharedCursor(IDC_WAIT);
  NameLists lists = LoadBothLists();
  // The seed records the moment loading ended, never the user's answering.
  SeedNameDraws();

  if (!lists.Usable()) {
    ShowSharedCursor(IDC_ARROW);
    ShowMessage(UnusableNameListsMessage(lists.unusable, CurrentFolder()));
    ReleaseTables(lists);
    return;
  }
  const NameTable& last_names = lists.loads[0].table;
  const NameTable& first_names = lists.loads[1].table;

  const std::string count_text =
      PromptForText(kCountPrompt, kCountCaption, kDefaultCount, kCountPromptX, kCountPromptY);
  NameCount = NameCountFromText(count_text);

  const std::string output_path = AskForOutputPath();
  // NameCount is read only now: a run nested in the save dialog may have
  // changed it, and its count is the one that holds.
  const WriteReport report =
      WriteRandomNames(output_path, NameCount, first_names, last_names);

  ShowSharedCursor(IDC_ARROW);
  ShowMessage(ClosingMessage(output_path, report));
  ReleaseTables(lists);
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
