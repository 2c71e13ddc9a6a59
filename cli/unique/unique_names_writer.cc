#include "cli/unique/unique_names_writer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "cli/shaping/name_spelling.h"
#include "cli/shaping/run_progress.h"
#include "cli/threads/team_with_room.h"
#include "cli/threads/thread_team.h"
#include "cli/unique/unique_draws.h"
#include "core/fetching_ahead.h"
#include "core/growing_buffer.h"
#include "core/output_buffer.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// A --unique run of fewer names draws and writes on one thread: starting
// others costs more than the work they would take over.
constexpr int64_t kTeamRunNames = 131072;

// The most names a round of a team hands out: a window of plain tries, or a
// band of the clocks with its room to spare.
constexpr size_t kMostNamesARound = size_t{3} << 17;
// The longest record of a name, JSON's field names and quotes around the
// longest line.
constexpr size_t kLongestRecord = kMaxNameLineLength + 48;

// The most memory the records of a run on `members` take: on a team, each
// member's share of a round, whose room doubles as it grows; on one thread,
// a buffer's worth, which the output keeps already.
size_t MostRecordBytes(int members) {
  return members > 1 ? 2 * kMostNamesARound * kLongestRecord : 0;
}

// A FullName, or a PaddedFullName whose texts are copied in fixed steps.
template <typename Name>
void WriteRecord(NameRecordWriter& records, const Name& name, bool sex_field) {
  if (sex_field) {
    records.WriteWithSex(name.first, name.last, name.sex);
  } else {
    records.Write(name.first, name.last);
  }
}

// The records of names handed out on a team of threads: each member makes
// those of its share of the names, while they are in its caches, and the
// calling thread then writes the members' records in order.
class RecordsMadeOnTeam {
 public:
  RecordsMadeOnTeam(const UniqueNameDraws& draws, const ThreadTeam& team, const UniqueRun& run,
                    bool sex_field, OutputBuffer& buffer, RunProgress* progress)
      : draws_(draws),
        run_(run),
        sex_field_(sex_field),
        buffer_(buffer),
        progress_(progress),
        shares_(static_cast<size_t>(team.size())) {}

  // UniqueNameDraws' make: the records of `count` names after
  // `names_before` of the run.
  void Make(int member, const FullNameIds* names, int64_t count, int64_t names_before) {
    GrowingBuffer& share = shares_[static_cast<size_t>(member)].records;
    share.Clear();
    NameRecordWriter records(share, run_.style.format, run_.style.line_end, sex_field_,
                             /*after_records=*/names_before > 0);
    // A name's spellings are seldom in the caches: those of a name a few
    // ahead are fetched while this one is written.
    constexpr int kSpellingsAhead = 16;
    WalkFetchingAhead(
        count,
        [&](int64_t i) { WriteRecord(records, draws_.SpelledPadded(names[i]), sex_field_); },
        FetchAhead{kSpellingsAhead, [&](int64_t i) { draws_.PrefetchSpellings(names[i]); }});
  }
  // UniqueNameDraws' write: false once the output failed.
  bool Write(int64_t names) {
    for (const Share& share : shares_) buffer_.Append(share.records.bytes());
    names_written_ += names;
    if (progress_ != nullptr) progress_->Update(names_written_);
    return buffer_.ok();
  }
  // Makes and writes names handed out on the calling thread.
  bool WriteHere(const FullNameIds* names, int64_t count, int64_t names_before) {
    for (Share& share : shares_) share.records.Clear();
    Make(0, names, count, names_before);
    return Write(count);
  }

  const MakeAndWrite callbacks{
      [this](int member, const FullNameIds* names, int64_t count, int64_t names_before) {
        Make(member, names, count, names_before);
      },
      [this](int64_t names) { return Write(names); }};

 private:
  // Each member's records a cache line apart from the next member's: a
  // buffer's count of bytes changes with every record, and members sharing
  // a line would pass it back and forth between their processors for each
  // one. Padded rather than aligned, since aligned allocation needs a
  // runtime function the oldest Windows the program runs on lacks.
  struct Share {
    GrowingBuffer records;
    char apart[64];
  };

  const UniqueNameDraws& draws_;
  const UniqueRun& run_;
  const bool sex_field_;
  OutputBuffer& buffer_;
  RunProgress* const progress_;
  std::vector<Share> shares_;
  int64_t names_written_ = 0;
};

// The names of a run whose plain draws are tried on the team, and the
// clocks' names after them made there too; the few exact draws in between,
// when plain draws stop early, are made on the calling thread. Returns
// the names written: all of them, unless the output failed or the names
// are not kept in a way the team can share (the rest are then the
// caller's to write).
int64_t WriteUniqueNamesOnTeam(UniqueNameDraws& draws, ThreadTeam& team, int64_t name_count,
                               const UniqueRun& run, bool sex_field, OutputBuffer& buffer,
                               RunProgress* progress) {
  RecordsMadeOnTeam on_team(draws, team, run, sex_field, buffer, progress);
  int64_t names_written = draws.GivePlainNamesOnTeam(team, name_count, on_team.callbacks);
  if (names_written == name_count || !buffer.ok() || !draws.plain_draws_stopped()) {
    return names_written;
  }
  const int64_t exact = std::min(name_count, kClockDrawsAfter) - names_written;
  if (exact > 0) {
    std::vector<FullNameIds> names(static_cast<size_t>(exact));
    draws.NextIds(names.data(), exact);
    const bool written = on_team.WriteHere(names.data(), exact, names_written);
    names_written += exact;
    if (!written) return names_written;
  }
  if (names_written < name_count && draws.can_give_clock_names_on_team()) {
    names_written +=
        draws.GiveClockNamesOnTeam(team, name_count - names_written, on_team.callbacks);
  }
  return names_written;
}

}  // namespace

// Names without repeats, streamed: records are collected a buffer's worth
// at a time and written out. A long run gives its names on a team of
// threads (WriteUniqueNamesOnTeam); one whose names the team cannot share
// hands them out one after another, and spells and writes them, on the
// calling thread.
WriteReport WriteUniqueNamesTo(OutputFile& file, const UniqueRun& run,
                               const FirstNameTables& first_names, const NameTable& last_names,
                               RunProgress* progress) {
  const int64_t name_count = run.count;
  const NameSpelling spelling =
      SpellingForTables(SpellingFor(run.style),
                        {first_names.female, first_names.male, &last_names});
  const bool sex_field = first_names.both();
  // A run this long numbers its names, and can spell them on other threads.
  static_assert(kTeamRunNames > kFewNames, "names of a long run are kept by id");
  const bool long_run = run.threads > 1 && name_count >= kTeamRunNames;
  // Declared before the draws, whose clocks may run on it, so that it
  // outlives them.
  std::optional<ThreadTeam> team;
  UniqueNameDraws draws(first_names, last_names, spelling, name_count, run.draws);
  // The memory the run will take is had before its first byte is written:
  // a run short of it runs on fewer threads, or is refused with nothing
  // written, rather than stopped partway.
  MakeTeamWithRoom(
      long_run ? run.threads : 1,
      [&draws](int members) { return draws.most_bytes_to_come(members) + MostRecordBytes(members); },
      team);
  // Null on the calling thread alone.
  ThreadTeam* const threads = team ? &*team : nullptr;
  OutputBuffer buffer(file);
  GrowingBuffer records_made;
  NameRecordWriter(records_made, run.style.format, run.style.line_end, sex_field).Begin();
  buffer.Append(records_made.bytes());
  records_made.Clear();
  int64_t names_written = 0;
  if (threads != nullptr && draws.can_try_plain_draws_on_team()) {
    names_written =
        WriteUniqueNamesOnTeam(draws, *threads, name_count, run, sex_field, buffer, progress);
  }
  NameRecordWriter records(records_made, run.style.format, run.style.line_end, sex_field,
                           /*after_records=*/names_written > 0);
  const auto write_name = [&](const auto& name) {
    WriteRecord(records, name, sex_field);
    ++names_written;
    if (records_made.bytes().size() >= OutputBuffer::kSize) {
      buffer.Append(records_made.bytes());
      records_made.Clear();
      if (progress != nullptr) progress->Update(names_written);
    }
  };
  // The clocks of a run whose names the team could not share may still
  // run on it.
  draws.RunClocksOn(threads);
  while (names_written < name_count && buffer.ok()) write_name(draws.Next());
  records.End();
  buffer.Append(records_made.bytes());
  return FinishWriting(buffer, file);
}

}  // namespace ostrelle
