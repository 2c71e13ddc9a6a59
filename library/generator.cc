// Generator: a run's names pulled a block at a time. A plain run's lines
// each come from their own place in the seed's sequence, so a block is
// drawn when it is asked for; a --unique run's names depend on every name
// before them, so its writer runs on a thread of its own and hands its bytes
// over as they are taken (BytesHandoff).

#include <algorithm>
#include <utility>

#include "cli/plain/plain_names.h"
#include "library/api_runs.h"
#include "library/bytes_handoff.h"
#include "library/memory_output.h"

namespace ostrelle {
namespace {

// How the generator has names written: txt lines of UTF-8 names, each
// ending in '\n', which is the text it gives.
WriteOptions NamesText() {
  WriteOptions text;
  text.format = WriteOptions::Format::kTxt;
  text.encoding = WriteOptions::Encoding::kUtf8;
  text.line_end = WriteOptions::LineEnd::kLf;
  return text;
}

// Appends the complete lines of `lines` to `text`; returns how many bytes
// that took (an incomplete last line is left).
size_t AppendCompleteLines(std::string_view lines, std::string& text) {
  const size_t complete = lines.rfind('\n') + 1;  // 0 when there is no line end
  text.append(lines.data(), complete);
  return complete;
}

}  // namespace

class Generator::Run {
 public:
  Run(const NameRun& run, const RunTables& tables, std::shared_ptr<const Lists::Loaded> keep)
      : keep_(std::move(keep)), run_(run), tables_(tables) {
    const LineRange lines = LinesOfPart(run.count, run.part, run.parts);
    next_line_ = lines.begin;
    remaining_ = lines.size();
    if (run_.unique) {
      handoff_ = std::make_unique<BytesHandoff>([this](OutputFile& file) {
        return WriteNameRunTo(file, run_, tables_, nullptr);
      });
    }
  }

  float seed() const { return run_.seed; }
  int64_t remaining() const { return remaining_; }

  // The next `most` names at most, as text; with `ahead`, a plain run
  // draws that many names at least while it draws, for callers that take
  // a name at a time.
  std::string_view NextText(size_t most, int64_t ahead) {
    text_.clear();
    const int64_t names =
        std::min<int64_t>(remaining_, static_cast<int64_t>(std::min<size_t>(most, INT64_MAX)));
    if (names <= 0) return text_;
    if (pending_lines_ < names) {
      const int64_t wanted = std::min(remaining_, std::max(names, ahead)) - pending_lines_;
      if (run_.unique) {
        TakeUniqueNames(wanted);
      } else {
        DrawPlainNames(wanted);
      }
    }
    size_t end = pending_begin_;
    for (int64_t i = 0; i < names; ++i) end = pending_.find('\n', end) + 1;
    text_.assign(pending_, pending_begin_, end - pending_begin_);
    pending_begin_ = end;
    pending_lines_ -= names;
    remaining_ -= names;
    return text_;
  }

 private:
  // Drops the names already given from pending_, before more are added.
  void DropGiven() {
    pending_.erase(0, pending_begin_);
    pending_begin_ = 0;
  }

  void DrawPlainNames(int64_t names) {
    NameRun block = run_;
    block.count = names;
    block.part = 1;
    block.parts = 1;
    block.skipped_lines = next_line_;
    // A plain block's lines are whole: they go straight behind the names
    // still pending.
    DropGiven();
    StringOutputFile file(pending_);
    const WriteReport report = WriteNameRunTo(file, block, tables_, nullptr);
    if (!report.complete) throw WriteError("the names could not be drawn: " + report.failure);
    pending_lines_ += names;
    next_line_ += names;
  }

  // Names come from the writer's chunks, whose ends fall anywhere in a
  // line: the part of a line at a chunk's end waits in raw_ for the next.
  void TakeUniqueNames(int64_t names) {
    DropGiven();
    int64_t taken = 0;
    while (taken < names) {
      if (!handoff_->Take(raw_)) {
        throw WriteError("the names could not be drawn: " + handoff_->failure());
      }
      const size_t from = pending_.size();
      raw_.erase(0, AppendCompleteLines(raw_, pending_));
      taken += static_cast<int64_t>(std::count(pending_.begin() + static_cast<ptrdiff_t>(from),
                                               pending_.end(), '\n'));
    }
    pending_lines_ += taken;
  }

  std::shared_ptr<const Lists::Loaded> keep_;  // the tables stay while the run does
  NameRun run_;
  RunTables tables_;
  int64_t next_line_ = 0;
  int64_t remaining_ = 0;
  std::string raw_;            // a --unique run's bytes not yet in whole lines
  std::string pending_;        // names drawn but not yet given, from pending_begin_
  size_t pending_begin_ = 0;
  int64_t pending_lines_ = 0;  // the names pending_ holds from there
  std::string text_;           // what NextText gave last
  std::unique_ptr<BytesHandoff> handoff_;
};

Generator::Generator(const Lists& lists, const Options& options) {
  const NameRun run = RunOfOptions(*lists.loaded_, options, NamesText());
  run_ = std::make_unique<Run>(run, TablesOfSex(*lists.loaded_, options.sex), lists.loaded_);
}

Generator::~Generator() = default;
Generator::Generator(Generator&&) noexcept = default;
Generator& Generator::operator=(Generator&&) noexcept = default;

float Generator::seed() const { return run_->seed(); }
int64_t Generator::remaining() const { return run_->remaining(); }

std::string_view Generator::NextText(size_t most) { return run_->NextText(most, 0); }

size_t Generator::NextBlock(size_t most, std::vector<std::string>& names) {
  std::string_view text = NextText(most);
  size_t given = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    names.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
    ++given;
  }
  return given;
}

std::optional<std::string> Generator::Next() {
  // Drawn a block ahead: a plain block costs about as much for one name as
  // for thousands.
  constexpr int64_t kNamesAhead = 4096;
  const std::string_view text = run_->NextText(1, kNamesAhead);
  if (text.empty()) return std::nullopt;
  return std::string(text.substr(0, text.size() - 1));
}

}  // namespace ostrelle
